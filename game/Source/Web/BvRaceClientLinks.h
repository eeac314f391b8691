#pragma once

#include <cstdint>

class KeInput;

// The race client's calls into the race and the coordinator, one line each.
// The running game's answer is BvGameRaceClientLinks, which the top hands
// the client it holds; tests put a recording holder in its place. As it
// stands (what every client starts with), each does what it does without a
// race: nothing, or none.
class BvRaceClientLinks {
public:
    BvRaceClientLinks() = default;
    BvRaceClientLinks(const BvRaceClientLinks&) = delete;
    BvRaceClientLinks& operator=(const BvRaceClientLinks&) = delete;
    virtual ~BvRaceClientLinks() = default;

    // The players in the race's list.
    virtual int32_t PlayerCount() const { return 0; }
    virtual void SetPlayerPosition(int32_t /*index*/, int32_t /*x*/, int32_t /*y*/) {}
    virtual void StartRace(bool /*intro*/, bool /*countdown*/) {}
    // The coordinator's reset of the race and the editor.
    virtual void ResetGame() {}
    // The keyboard whose held keys end the reported presses; none reads as all up.
    virtual const KeInput* Input() const { return nullptr; }
};
