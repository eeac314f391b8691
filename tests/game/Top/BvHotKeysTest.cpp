/*
 * Checks which hot key the keys of one frame give and how the toggles and frame rate keys change
 * the options. HotKeyFor feeds a single array of key states to a KeInput and passes it to
 * BvHotKeys::Find, with an optional predicate that takes keys away from the hot keys. The last
 * test works on one BvOptions throughout, so its steps depend on their order.
 */
#include "Top/BvHotKeys.h"

#include "Core/BvOptions.h"
#include "Input/KeInput.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {
constexpr KeKey kF = KeKey::F, kH = KeKey::H, kM = KeKey::M, kU = KeKey::U, kF8 = KeKey::F8, kF10 = KeKey::F10,
                kLeftCtrl = KeKey::LeftCtrl, kRightCtrl = KeKey::RightCtrl;

// The hot key of one frame in which exactly these keys went down.
BvHotKey HotKeyFor(std::initializer_list<KeKey> down, const BvHotKeys::KeyInUse& inUse = {})
{
    // A new input for each call, so that no key is carried over from an earlier case.
    KeInput input(nullptr);
    std::vector<uint8_t> keys(KeInput::KeyCount, 0);
    for (const KeKey key : down) {
        keys[static_cast<size_t>(key)] = 1;
    }
    input.UpdateKeys(keys.data());
    return BvHotKeys::Find(input, inUse);
}
} // namespace

TEST(BvHotKeys, OnlyTheFirstMatchingLineActs)
{
    struct Case {
        std::initializer_list<KeKey> keys;
        BvHotKey key;
    };
    // Rows with two candidates fix the order: Ctrl+F wins over F8, Ctrl+M over Ctrl+H, Ctrl+U over
    // F10, and F8 over F10. The letters need a Ctrl key, left or right, while F10 also acts with
    // Ctrl held.
    const Case cases[] = {
        {{kLeftCtrl, kF, kF8}, BvHotKey::Fullscreen},
        {{kRightCtrl, kM, kH}, BvHotKey::Music},
        {{kLeftCtrl, kH}, BvHotKey::Hud},
        {{kRightCtrl, kU, kF10}, BvHotKey::Ui},
        {{kF8, kF10}, BvHotKey::F8},
        {{kLeftCtrl, kF10}, BvHotKey::F10},
        {{kF, kH, kM, kU}, BvHotKey::None},
        {{kLeftCtrl}, BvHotKey::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HotKeyFor(c.keys), c.key) << static_cast<int>(c.key);
    }
}

TEST(BvHotKeys, AKeyTheScreenActsOnIsNoHotKeyInThatFrame)
{
    const auto browserPastes = [](KeKey key) { return key == kH; };
    EXPECT_EQ(HotKeyFor({kLeftCtrl, kH}, browserPastes), BvHotKey::None);
    // The next line may still act.
    EXPECT_EQ(HotKeyFor({kLeftCtrl, kH, kU}, browserPastes), BvHotKey::Ui);
    EXPECT_EQ(HotKeyFor({kLeftCtrl, kF}, browserPastes), BvHotKey::Fullscreen);
}

TEST(BvHotKeys, TogglesAndTheFrameRateKeys)
{
    BvOptions options;
    options.Toggle(BvOptions::Flag::ShowHud);
    EXPECT_TRUE(options.ShowHud());
    options.Toggle(BvOptions::Flag::ShowHud);
    EXPECT_FALSE(options.ShowHud());
    // The text "yes" does not count as on: a single toggle after it turns the UI on.
    options.Set("UI", "yes");
    options.Toggle(BvOptions::Flag::ShowUi);
    EXPECT_TRUE(options.ShowUi());

    struct Step {
        bool f10;
        bool fps;
        bool vsync;
    };
    // From the defaults: F8 switches the overlay with VSYNC kept on; F10
    // alternates between the overlay without VSYNC and no overlay with it.
    const Step steps[] = {
        {false, true, true}, {false, false, true}, {true, true, false},  {true, false, true},
        {true, true, false}, {false, true, true},  {false, false, true},
    };
    // The sixth step shows the keys mixed: F10 has left the overlay on without VSYNC, and F8 then
    // keeps the overlay and brings VSYNC back.
    options.SetOn(BvOptions::Flag::ShowFps, false);
    options.SetOn(BvOptions::Flag::Vsync, true);
    for (const Step& step : steps) {
        step.f10 ? BvHotKeys::PressF10(options) : BvHotKeys::PressF8(options);
        EXPECT_EQ(options.ShowFps(), step.fps);
        EXPECT_EQ(options.Vsync(), step.vsync);
    }
}
