#pragma once

// A screen of the front end as the menu manager runs it. When it is made, and
// whether a later visit opens it again, is the menu manager's business (one
// row of its table per screen id); the screen itself only knows how to start
// a visit and how to run a frame.
class BvMenuScreen {
public:
    BvMenuScreen() = default;
    BvMenuScreen(const BvMenuScreen&) = delete;
    BvMenuScreen& operator=(const BvMenuScreen&) = delete;
    virtual ~BvMenuScreen() = default;

    // A later visit of a screen that is kept: back to how a new one starts.
    virtual void Open() {}
    // The frame while its id is current: draws the screen (and the popup when
    // it is active) and handles its input; it leaves by writing another id.
    virtual void Run() = 0;
};
