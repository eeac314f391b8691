#pragma once

#include <chrono>
#include <functional>

namespace boundedwait {

// Long enough for any correct wait in these tests, short enough that a hang
// fails the run well inside CTest's own time-out.
inline constexpr std::chrono::milliseconds kHang{10000};

// Runs work on a thread of its own and waits at most timeout for it to return.
// A call that does not return in time is a hang: the failure is printed and the
// test program ends at once, because the stuck thread still uses the test's objects.
void FinishesWithin(std::chrono::milliseconds timeout, const char* what, const std::function<void()>& work);

// FinishesWithin kHang, and how long the work took: for a test that judges
// that time against a limit of its own (testenv::LoadProbe stretches it on a
// loaded machine), apart from the hang.
std::chrono::milliseconds TimeToFinish(const char* what, const std::function<void()>& work);

// Polls condition until it holds; false when timeout passes first.
bool BecomesTrue(std::chrono::milliseconds timeout, const std::function<bool()>& condition);

// Gives other threads a moment to reach a blocking call; correctness never
// depends on its length, only how often a race is exercised.
void LetOthersRun();

} // namespace boundedwait
