/*
 * Wires one keyboard and one injected pad to both the race and the menus, and steps either by
 * hand. NewRace fixes the time origin, FrameAt sets the clock to an offset from it and steps the
 * race, and Frame goes on from the last offset. MenusFrame and Press run the menus without setting
 * the clock.
 */
#include "game/Gameplay/RaceScreenFixture.h"

#include "App/KeUtilities.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvOptions.h"
#include "Menus/BvUiContainer.h"
#include "Online/BvOnlineScreens.h"
#include "Top/BvCoordinator.h"

#include <cmath>
#include <memory>

namespace racetest {

std::vector<rendertest::Cell> StartAndFinish()
{
    std::vector<rendertest::Cell> cells = Floor();
    cells.push_back({1, 8, BvTile::Start});
    cells.push_back({8, 8, BvTile::Finish});
    return cells;
}

RaceScreenTest::RaceScreenTest(const std::vector<rendertest::Cell>& cells) : world(cells)
{
    platform::InjectGamePad(&pad);
    pad.state.connected = true;
    BvMenuDevices devices;
    devices.target = &world.Screen();
    devices.input = &frames.input;
    ui = new BvUiContainer(world.Coordinator(), devices, OnlineScreenMakers());
    world.Coordinator().SetUiContainerForTests(ui);
    world.Coordinator().SetInputActionsForTests(&actions);
    world.Options().SetOn(BvOptions::Flag::ShowHud, true);
    world.Options().SetOn(BvOptions::Flag::ShowUi, true);
    NewRace();
}

RaceScreenTest::~RaceScreenTest()
{
    // The coordinator has to let go of both first: ui is deleted just below, and actions, a
    // member, is destroyed after this body.
    world.Coordinator().SetInputActionsForTests(nullptr);
    world.Coordinator().SetUiContainerForTests(nullptr);
    delete ui;
    platform::InjectGamePad(nullptr);
}

void RaceScreenTest::NewRace(bool startRace)
{
    world.NewRace();
    world.sounds.clear();
    start = GetMilliseconds();
    m_now = 0;
    if (startRace) {
        Race().StartRace(false, true);
    }
}

void RaceScreenTest::FrameAt(int64_t ms, std::initializer_list<KeKey> down)
{
    testinput::ScreenFrame(frames, down, [this, ms] {
        world.Clock().Set(start + static_cast<uint64_t>(ms));
        m_now = ms;
        RaceStep(world.Coordinator());
    });
}

void RaceScreenTest::Frame(std::initializer_list<KeKey> down)
{
    // Rounded to whole milliseconds with nothing carried over: at 1/60 s, 16.67 becomes 17 in each
    // frame, so the clock gains a little on the frame time.
    const auto step = static_cast<int64_t>(std::lround(world.App().FrameTime() * 1000.0f));
    FrameAt(m_now + step, down);
}

void RaceScreenTest::MenusFrame(std::initializer_list<KeKey> down)
{
    testinput::ScreenFrame(frames, down, [this] {
        world.Coordinator().RunMenus(world.App().AppState());
        actions.CapturePadHistory();
    });
}

void RaceScreenTest::Press(KeKey key)
{
    testinput::PressInFrames([this](std::initializer_list<KeKey> down) { MenusFrame(down); }, key);
}

} // namespace racetest
