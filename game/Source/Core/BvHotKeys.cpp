/*
 * Finds which hot key was pressed this frame and rewrites the options stored as "1" or "0" that
 * such keys switch.
 */
#include "Core/BvHotKeys.h"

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

bool IsOn(BvOptions& options, const char* key)
{
    return options.Get(key) == "1";
}
} // namespace

BvHotKey BvHotKeys::Find(const KeInput& input, const KeyInUse& screenUsesKey)
{
    // The first match in table order wins, so F8 beats F10 in one frame. A key the screen uses is
    // passed over and the search goes on.
    for (const Line& line : kTable) {
        if ((line.withCtrl && !input.IsCtrlHeld()) || !input.WasPressed(line.key)) {
            continue;
        }
        if (screenUsesKey && screenUsesKey(line.key)) {
            continue;
        }
        return line.hotKey;
    }
    return BvHotKey::None;
}

void BvHotKeys::Toggle(BvOptions& options, const char* key)
{
    options.Set(key, IsOn(options, key) ? "0" : "1");
}

void BvHotKeys::PressF8(BvOptions& options)
{
    if (options.Get("VSYNC") == "0") {
        options.Set("FPS", "1");
    } else {
        Toggle(options, "FPS");
    }
    options.Set("VSYNC", "1");
}

// From VSYNC "1", FPS becomes "1" and VSYNC "0"; the next press toggles FPS to "0", which brings
// VSYNC back to "1".
void BvHotKeys::PressF10(BvOptions& options)
{
    if (IsOn(options, "VSYNC")) {
        options.Set("FPS", "1");
    } else {
        Toggle(options, "FPS");
    }
    options.Set("VSYNC", IsOn(options, "FPS") ? "0" : "1");
}
