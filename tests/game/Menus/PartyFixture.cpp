#include "PartyFixture.h"

#include "App/KeRandom.h"
#include "Core/BvCharacterTables.h"
#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"

#include <SDL_scancode.h>

namespace partytest {

PartyFixture::PartyFixture()
{
    KeSeedRandom(11);
    m_world.FillCharacterTables();
    // Two more faces, so that the row of pictures has somewhere to go; the fixture deletes them.
    for (const char* path : {"Assets/Characters/Eye.png", "Assets/Characters/Default.png"}) {
        PlayerImageTable[64].push_back(new KeImage(nullptr, 0, 0, nullptr, path));
    }
}

void PartyFixture::OpenParty()
{
    MenuFrame();
    Menus().Menu().List()->Select(2);
    PressAndRun({SDL_SCANCODE_RETURN});
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenParty);
    MenuFrame();
}

void PartyFixture::Type(const std::string& text)
{
    for (const char c : text) {
        PressAndRun({SDL_SCANCODE_A + (c - 'a')});
    }
    // The screen takes up what was typed in the frame after.
    MenuFrame();
}

void PartyFixture::ClickAt(int x, int y)
{
    // The first position a screen sees is no movement.
    m_frames.MoveMouse(1, 1);
    MenuFrame();
    m_frames.MoveMouse(x, y);
    MenuFrame();
    m_frames.ClickAt(x, y);
    MenuFrame();
}

std::vector<BvLine> PartyFixture::Labels(const BvActionMenu& row)
{
    std::vector<BvLine> lines;
    // The party's own buttons first: StartMarathon and StartParty may read alike.
    const BvLine candidates[] = {BvLine::Back,     BvLine::Menu,   BvLine::AddPlayer, BvLine::StartParty,
                                 BvLine::Previous, BvLine::Delete, BvLine::Next,      BvLine::StartMarathon};
    for (const KeButton* button : row.List()->GetButtons()) {
        for (const BvLine line : candidates) {
            if (button->LabelText() == KeText::UpperCase(LineText(line))) {
                lines.push_back(line);
                break;
            }
        }
    }
    return lines;
}

std::string PartyFixture::SelectedLabel(const BvActionMenu& row) const
{
    return row.List()->SelectedLabel();
}

std::vector<std::string> PartyFixture::Names()
{
    std::vector<std::string> names;
    for (const BvPartyPlayer& player : Party().Players()) {
        names.push_back(player.name);
    }
    return names;
}

void PartyFixture::EnterPlayers(std::initializer_list<const char*> names)
{
    bool first = true;
    for (const char* name : names) {
        if (!first) {
            Choose(PlayersScreen().BottomMenu(), BvLine::AddPlayer);
        }
        first = false;
        Type(name);
    }
}

void PartyFixture::StartWith(std::initializer_list<const char*> names)
{
    EnterPlayers(names);
    Choose(PlayersScreen().BottomMenu(), BvLine::StartParty);
    ASSERT_EQ(Party().View(), BvPartyView::ModeChoice);
}

void PartyFixture::Choose(BvActionMenu& row, BvLine line)
{
    KeButtonList& list = *row.List();
    // Down to the bottom row (or the player row above it) as a player would.
    const bool bottom = &row == &PlayersScreen().BottomMenu();
    for (int i = 0; i < 3 && !(bottom ? PlayersScreen().FocusRow() == 3 : list.IsActive()); ++i) {
        Key(KeKey::Down);
    }
    list.SelectByLabel(LineText(line));
    Key(KeKey::Return);
}

} // namespace partytest
