/*
 * Picks at most one hot key per frame by walking a fixed table in order, and turns F8 and F10 into
 * changes of the two options they share, ShowFps and Vsync.
 */
#include "Top/BvHotKeys.h"

#include "Core/BvOptions.h"
#include "Input/KeInput.h"

namespace {
struct Line {
    KeKey key;
    bool withCtrl;
    BvHotKey hotKey;
};

constexpr Line kTable[] = {
    {KeKey::F, true, BvHotKey::Fullscreen}, {KeKey::M, true, BvHotKey::Music}, {KeKey::H, true, BvHotKey::Hud},
    {KeKey::U, true, BvHotKey::Ui},         {KeKey::F8, false, BvHotKey::F8},  {KeKey::F10, false, BvHotKey::F10},
};
} // namespace

BvHotKey BvHotKeys::Find(const KeInput& input, const KeyInUse& screenUsesKey)
{
    for (const Line& line : kTable) {
        if ((line.withCtrl && !input.IsCtrlHeld()) || !input.WasPressed(line.key)) {
            continue;
        }
        // A key the screen claims skips only its own line, so a later line can still match.
        if (screenUsesKey && screenUsesKey(line.key)) {
            continue;
        }
        return line.hotKey;
    }
    return BvHotKey::None;
}

void BvHotKeys::PressF8(BvOptions& options)
{
    // With Vsync off, the first press shows the overlay even if it was already on.
    if (!options.Vsync()) {
        options.SetOn(BvOptions::Flag::ShowFps, true);
    } else {
        options.Toggle(BvOptions::Flag::ShowFps);
    }
    options.SetOn(BvOptions::Flag::Vsync, true);
}

void BvHotKeys::PressF10(BvOptions& options)
{
    if (options.Vsync()) {
        options.SetOn(BvOptions::Flag::ShowFps, true);
    } else {
        options.Toggle(BvOptions::Flag::ShowFps);
    }
    // Reads ShowFps after the change above, so the two end up opposite: overlay off with Vsync on
    // becomes overlay on with Vsync off, and the next press reverses it.
    options.SetOn(BvOptions::Flag::Vsync, !options.ShowFps());
}
