#pragma once

// One key that went down (not a repeat), with whether Shift was held at that
// moment: what a typist meant, kept in order however long the frame.
struct KeKeyStroke {
    int scancode = 0;
    bool shift = false;
};
