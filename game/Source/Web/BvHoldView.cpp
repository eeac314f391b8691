#include "Web/BvHoldView.h"

#include "Screen/KeScreen.h"

void PresentHold(const BvHoldView& hold, float share)
{
    KeScreen* screen = hold.screen;
    if (screen == nullptr) {
        return;
    }
    // Held inside a frame (the update, started from a popup), that frame
    // still presents once the hold is over.
    const bool inFrame = screen->IsFramePrepared();
    if (!inFrame) {
        screen->PrepareFrame();
    }
    if (hold.draw) {
        hold.draw(*screen);
    }
    if (hold.bar) {
        hold.bar(*screen, share);
    }
    screen->RedrawAtNextPresent();
    screen->Present(hold.frameTime);
    if (inFrame) {
        screen->PrepareFrame();
    }
}
