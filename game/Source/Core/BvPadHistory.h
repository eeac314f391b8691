#pragma once

// The pad inputs as they were down at the last capture of an input-action
// object; all clear until then.
struct BvPadHistory {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    bool a = false;
    bool b = false;
    bool x = false;
    bool y = false;
    bool start = false;
};
