#pragma once

#include <string>

class KeInput;

namespace keyburst {

// Pushes the keys of text onto SDL's event queue as X delivers a quick
// typist's burst, each key down and up in order: a capital with Shift held
// around it, "\n" Return. Letters, digits and spaces only.
void Push(const std::string& text);
// One key down and up, by scancode.
void PushKey(int scancode);
// Lets the input's event pump drain what was pushed, so that the next update
// of the input (a test's frame) carries all of it at once.
void Drain(KeInput& input);

// Push, then Drain.
void IntoNextFrame(KeInput& input, const std::string& text);

} // namespace keyburst
