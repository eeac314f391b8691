/*
 * Asks a menu, once per simulated frame, whether the button with a given label was chosen, and
 * checks the answer for mouse, keyboard and pad together with the sound it starts. A test sets the
 * input state first and then puts its question inside Frame. Pad presses carry over from one frame
 * and one menu to the next, so the order of presses, releases and questions matters.
 */
#include "Core/BvActionMenu.h"

#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Screen/Surface/KeSurface.h"
#include "game/Menus/MenuTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Menus of a row of 100 x 30 buttons, centred on a 640 x 480 surface.
class BvActionMenuTest : public MenuTestFixture {
protected:
    // Two buttons and the gap make a row of 100 + 10 + 100 = 210 pixels, so it starts at (640 -
    // 210) / 2 = 215 and the second button at 215 + 110 = 325. The top is (480 - 30) / 2 = 225.
    std::unique_ptr<BvActionMenu> MakeMenu(std::initializer_list<const char*> labels)
    {
        auto list = std::make_unique<KeButtonList>(&m_target, &m_style, nullptr);
        list->SetVertical(false);
        list->SetSpacing(10);
        for (const char* label : labels) {
            list->AddButton(nullptr, nullptr, label);
        }
        list->Finalize();
        auto menu = std::make_unique<BvActionMenu>(&m_frames.input, m_audio.get());
        menu->SetList(std::move(list));
        return menu;
    }

    KeSurface m_target{640, 480};
    KeButtonStyle m_style{100, 30};
};

} // namespace

// "Play" lies at x 215..315, "Quit" at 325..425, y 225..255.
TEST_F(BvActionMenuTest, ChoosesByClickOrKeyWithTheSoundsOfTheAnswer)
{
    auto menu = MakeMenu({"Play", "Quit"});
    menu->List()->GetButtons()[1]->SetEnabled(false);

    m_frames.ClickAt(250, 240);
    Frame([&] {
        EXPECT_TRUE(menu->WasItemChosen("Play")) << "the translated text, in any case";
        EXPECT_FALSE(menu->WasItemChosen("Nowhere"));
    });
    EXPECT_EQ(Started("Select"), 1);
    EXPECT_EQ(Started("Disabled"), 0);

    m_frames.ClickAt(350, 240);
    Frame([&] { EXPECT_FALSE(menu->WasItemChosen("Quit")); });
    EXPECT_EQ(Started("Disabled"), 1);
    // The count starts over with each reading: the first click gave 1 for this sound, and the
    // refused click adds none.
    EXPECT_EQ(Started("Select"), 0);

    // Return acts on the selected button, which is the first one in a new menu.
    m_frames.Hold({KeKey::Return});
    Frame([&] { EXPECT_TRUE(menu->WasItemChosen("PLAY")); });
    m_frames.Hold({KeKey::Return}, false);
    EXPECT_EQ(Started("Select"), 1);
}

TEST_F(BvActionMenuTest, OnePadPressChoosesOnceAcrossScreens)
{
    auto first = MakeMenu({"Play", "Quit"});
    auto second = MakeMenu({"Go"});
    m_pad.state.a = true;
    Frame([&] {
        EXPECT_TRUE(first->WasItemChosen("Play"));
        // The first menu has used up the press, so a menu shown in reply to it is not answered by
        // the same press.
        EXPECT_FALSE(second->WasItemChosen("Go")) << "the next screen in the same frame";
    });
    for (int i = 0; i < 3; ++i) {
        Frame([&] { EXPECT_FALSE(second->WasItemChosen("Go")) << "A still held, frame " << i; });
    }
    // Letting go of A is not enough while another pad input is down.
    m_pad.state.a = false;
    m_pad.state.dpadLeft = true;
    // The answer does not matter here; the question lets the menu see the pad with A up and
    // another input down.
    Frame([&] { second->WasItemChosen("Go"); });
    m_pad.state.dpadLeft = false;
    m_pad.state.a = true;
    Frame([&] { EXPECT_FALSE(second->WasItemChosen("Go")); });

    m_pad.state.a = false;
    Frame([&] { EXPECT_FALSE(second->WasItemChosen("Go")); }); // all let go: re-armed
    m_pad.state.a = true;
    Frame([&] { EXPECT_TRUE(second->WasItemChosen("Go")); });
    EXPECT_EQ(Started("Select"), 2);
}

TEST_F(BvActionMenuTest, APadPressNeedsTheSelectedEnabledButtonOfAnActiveList)
{
    auto menu = MakeMenu({"Play", "Quit"});
    // Presses A for one frame and lets go for one more. Without the second frame the next press
    // would count as A still held. The label asked for there belongs to no button, so nothing can
    // be chosen.
    const auto press = [&](const char* label) {
        bool chosen = false;
        m_pad.state.a = true;
        Frame([&] { chosen = menu->WasItemChosen(label); });
        m_pad.state.a = false;
        Frame([&] { menu->WasItemChosen("Nowhere"); });
        return chosen;
    };
    EXPECT_FALSE(press("Quit")) << "not the selected button";
    menu->List()->SetActive(false);
    EXPECT_FALSE(press("Play")) << "an inactive list";
    menu->List()->SetActive(true);
    menu->List()->GetButtons()[0]->SetEnabled(false);
    EXPECT_FALSE(press("Play")) << "selected but disabled";
    m_frames.Hold({KeKey::Space});
    Frame([&] { EXPECT_FALSE(menu->WasItemChosen("Play")) << "nor by key"; });
    menu->List()->GetButtons()[0]->SetEnabled(true);
    // The same press succeeds once the list is active and the button enabled, so the refusals
    // above came from those two states.
    EXPECT_TRUE(press("Play"));
}
