#include "Core/BvHotKeys.h"

#include "Core/BvOptions.h"
#include "Input/KeInput.h"

namespace {
struct Line {
    int32_t scancode;
    bool withCtrl;
    BvHotKey key;
};

constexpr Line kTable[] = {
    {9, true, BvHotKey::Fullscreen}, // F
    {16, true, BvHotKey::Music},     // M
    {11, true, BvHotKey::Hud},       // H
    {24, true, BvHotKey::Ui},        // U
    {65, false, BvHotKey::F8},
    {67, false, BvHotKey::F10},
};

bool IsOn(BvOptions& options, const char* key)
{
    return options.Get(key) == "1";
}
} // namespace

BvHotKey BvHotKeys::Find(const KeInput& input, const KeyInUse& screenUsesKey)
{
    for (const Line& line : kTable) {
        if ((line.withCtrl && !input.IsCtrlHeld()) || !input.WasPressed(line.scancode)) {
            continue;
        }
        if (screenUsesKey && screenUsesKey(line.scancode)) {
            continue;
        }
        return line.key;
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

void BvHotKeys::PressF10(BvOptions& options)
{
    if (IsOn(options, "VSYNC")) {
        options.Set("FPS", "1");
    } else {
        Toggle(options, "FPS");
    }
    options.Set("VSYNC", IsOn(options, "FPS") ? "0" : "1");
}
