// The tour editor's widgets, its frame and its commands; its input is in
// BvTourEditorInput.cpp.
#include "Menus/BvTourEditor.h"

#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvPopup.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Forms/KeCheckbox.h"
#include "Forms/KeCheckboxStyle.h"
#include "Forms/KeForm.h"
#include "Forms/KeTextInput.h"
#include "Menus/BvGameModeTitle.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

namespace {
// The order is shared by m_labels, the two position tables below and the widget array in
// DrawLabels; a new label has to go into all of them at the same place.
constexpr BvLine kLabelLines[] = {BvLine::TourNameLabel, BvLine::LockedLabel, BvLine::EditableLabel,
                                  BvLine::AutoAddLabel};
// Where the name's and the boxes' labels stand, in the order of kLabelLines.
constexpr int32_t kLabelX[] = {102, 130, 130, 130};
constexpr int32_t kLabelY[] = {180, 255, 305, 355};
constexpr int32_t kNoteX = 102;
constexpr int32_t kNoteY = 405;
constexpr float kFlagBoxX = 100.0f;
// Each box stands 5 pixels above its label's y: 250 against 255, 300 against 305, 350 against 355.
constexpr float kBoxY[] = {250.0f, 300.0f, 350.0f};

// The cast drops the fraction, so 124.6 becomes 124.
int32_t Px(float value)
{
    return static_cast<int32_t>(value);
}
} // namespace

// Builds no widgets; Init does, and it has to run before Run or any command.
BvTourEditor::BvTourEditor(BvMenuManager* owner, const BvMenuDevices& devices)
    : m_menu(devices.input, devices.audio), m_owner(owner), m_game(owner->RunningGame()), m_devices(devices)
{
}

// Defined here, where the widget and style types held by the members are included in full.
BvTourEditor::~BvTourEditor() = default;

// Leaves the name and the boxes without a tour's values. RefreshWidgets fills them, as ShowTour
// does after a tour is selected.
void BvTourEditor::Init()
{
    BuildMenu();
    m_subtitle = std::make_unique<KeText>(kWhite, KeTextLook{.size = 4, .weight = 2}, LineText(BvLine::TourSettings));
    BuildForm();
    for (size_t i = 0; i < m_labels.size(); ++i) {
        m_labels[i] = MakeLabel(kLabelLines[i]);
    }
    // Index 0 is the note for a fixed tour and 1 the one for a movable tour; DrawLabels picks by
    // that.
    m_notes[0] = std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .weight = 2, .letterSpacing = 2},
                                          "* " + LineText(BvLine::TourFixedNote));
    m_notes[1] = std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .weight = 2, .letterSpacing = 2},
                                          "* " + LineText(BvLine::TourMovableNote));
    RefreshTitle();
}

void BvTourEditor::BuildMenu()
{
    m_buttonTextStyle = MakeWhiteTextStyle(3, 2, 1);
    m_buttonStyle = MakeMenuButtonStyle(150, 60, -10.0f);
    // RefreshWidgets switches Save, Delete and New off by tour, and these colours make that
    // visible.
    m_buttonStyle->SetDisabledBackground(kPaleGrey);
    m_buttonStyle->SetDisabledLabelColour(kDarkGrey);
    m_menu.SetList(MakeAccountMenu(
        m_devices.target, m_buttonStyle.get(), m_buttonTextStyle.get(),
        {LineText(BvLine::Back), LineText(BvLine::Save), LineText(BvLine::Delete), LineText(BvLine::New)}));
    // The buttons belong to the list; the pointers kept here hold only as long as this list does,
    // so a new list means looking them up again.
    const KeButtonList& list = *m_menu.List();
    m_saveButton = list.FindByLabel(LineText(BvLine::Save));
    m_deleteButton = list.FindByLabel(LineText(BvLine::Delete));
    m_newButton = list.FindByLabel(LineText(BvLine::New));
}

// The styles are made before the widgets that point to them. The editor owns the widgets and the
// form gets plain pointers, in the order name, locked, editable, auto-add.
void BvTourEditor::BuildForm()
{
    m_nameStyle = std::make_unique<KeTextStyle>();
    m_nameStyle->Size(2);
    m_nameStyle->Colour(kBlack);
    m_markStyle = std::make_unique<KeTextStyle>();
    m_markStyle->Size(3);
    m_markStyle->Weight(2);
    m_checkboxStyle = std::make_unique<KeCheckboxStyle>();
    m_checkboxStyle->SetMarkTextStyle(m_markStyle.get());

    m_form = std::make_unique<KeForm>();
    m_nameInput = std::make_unique<KeTextInput>(m_devices.input, m_nameStyle.get(),
                                                KeTextInputOptions{.x = 100.0f,
                                                                   .y = 200.0f,
                                                                   .width = 200,
                                                                   .marginX = 5.0f,
                                                                   .marginY = 3.0f,
                                                                   .backgroundColour = kWhite,
                                                                   .maxLength = kTourNameLength,
                                                                   .repeatDelayMs = 300,
                                                                   .repeatIntervalMs = 25,
                                                                   .initialText = ""});
    // SaveTour looks the typed name up in the form's values under this key, so the two strings
    // have to match.
    m_nameInput->SetName("ipt_name");
    m_nameInput->SetBorderColour(kRed);
    m_nameInput->SetFocusBorderColour(kRed);
    m_form->Add(m_nameInput.get());
    constexpr const char* kBoxNames[] = {"ipt_locked", "ipt_editable", "ipt_autoadd"};
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i] = std::make_unique<KeCheckbox>(m_checkboxStyle.get(), kFlagBoxX, kBoxY[i]);
        m_boxes[i]->SetName(kBoxNames[i]);
        m_form->Add(m_boxes[i].get());
    }
    // Started only once all four elements have been added.
    m_form->Start();
}

// Each label is drawn over a black copy one weight heavier and one spacing
// narrower: both advance 12 pixels a character, so the black shows as an outline.
BvTourEditor::Label BvTourEditor::MakeLabel(BvLine line) const
{
    // Both colours are made once, so that DrawLabels only chooses between them when a widget is
    // switched on or off.
    Label label;
    label.white =
        std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .weight = 2, .letterSpacing = 2}, LineText(line));
    label.grey =
        std::make_unique<KeText>(kDarkGrey, KeTextLook{.size = 2, .weight = 2, .letterSpacing = 2}, LineText(line));
    return label;
}

// The title is a finished text made from the session's mode, so it has to be made again when that
// mode changes.
void BvTourEditor::RefreshTitle()
{
    m_title = std::make_unique<KeText>(kWhite, KeTextLook{.size = 6, .weight = 4, .letterSpacing = 2},
                                       GameModeTitle(m_game.Session()));
}

// Brings the form and the buttons in line with the environment's current tour. What was typed but
// not saved is overwritten.
void BvTourEditor::RefreshWidgets()
{
    const OvEnvironmentManager& environment = Environment();
    const int32_t tours = environment.TourCount();
    // Everything is switched on first and then off by rule; otherwise a tour shown after a locked
    // one would keep its disabled fields.
    for (KeFormElement* element : m_form->Elements()) {
        element->SetEnabled(true);
    }
    m_saveButton->SetEnabled(true);
    m_deleteButton->SetEnabled(true);
    // New is open only below the limit: with kMaxTours tours already there it is disabled.
    m_newButton->SetEnabled(tours < kMaxTours);
    const BvTourEntry tour = environment.GetTour(environment.CurrentTour());
    m_nameInput->SetText(tour.name);
    LockedBox().SetChecked(tour.locked);
    EditableBox().SetChecked(tour.editable);
    AutoAddBox().SetChecked(tour.autoAdd);
    // The settings of a locked or non-editable tour are final.
    if (tour.locked || !tour.editable) {
        for (KeFormElement* element : m_form->Elements()) {
            element->SetEnabled(false);
        }
        // Locking does not cover Delete: a locked tour that is not fixed, one of three, has Save
        // disabled and Delete enabled.
        m_saveButton->SetEnabled(false);
    }
    // The last tour stays: with no tour at all the next start could not go on.
    if (tour.fixed || tours <= 1) {
        m_deleteButton->SetEnabled(false);
    }
    KeButtonList& list = *m_menu.List();
    const std::vector<KeButton*> buttons = list.GetButtons();
    // The first button is Back, which no rule here disables. Selecting it keeps the selection off
    // a button that was just switched off.
    if (!buttons.empty() && buttons.front()->IsEnabled()) {
        list.Select(0);
    }
}

// ---- The frame

void BvTourEditor::Run()
{
    // The editor lives as long as the menus; each visit opens under a
    // pointer that has not moved on it yet, wherever it rests.
    m_pointer.ForgetAtANewVisit();
    m_pointer.TakeRebase(m_devices.input);
    // The over mark is cleared at the start of the frame, and the arrows and the button list each
    // set it again when the pointer is on them.
    m_pointer.ClearOver();
    // The commands only leave a flag or a line behind, and the popup opens here in a later frame.
    // One notice is shown at a time and is cleared as it is shown, so it does not come back.
    if (m_savedNotice) {
        ThePopup()->Show(BvPopup::Notice, false, 0, "", LineText(BvLine::TourSaved), LineText(BvLine::Notice));
        m_savedNotice = false;
    } else if (m_deletedNotice) {
        ThePopup()->Show(BvPopup::Notice, false, 0, "", LineText(BvLine::TourDeleted), LineText(BvLine::Notice));
        m_deletedNotice = false;
    } else if (!m_failedNotice.empty()) {
        ThePopup()->Show(BvPopup::Notice, false, 0, "", m_failedNotice, LineText(BvLine::Notice));
        m_failedNotice.clear();
    }
    KeSurface& target = *m_devices.target;
    // The background is darkened before anything of the editor is drawn over it.
    target.MultiplyAll(0.15f);
    BlitCentred(target, *m_title, 30, true);
    BlitCentred(target, *m_subtitle, 70, true);
    if (m_focusRow == RowBanner) {
        DrawBannerFrame();
    }
    const int32_t tour = Environment().CurrentTour();
    m_owner->DrawTourBanner(tour);
    bool hover = false;
    // An arrow that acted takes the focus to the banner row, and the frame round the banner
    // follows in the next frame, as it was drawn above.
    if (m_owner->RunTourArrows(tour, m_focusRow == RowBanner, *m_menu.List(), m_pointer.MouseMode(), hover)) {
        m_focusRow = RowBanner;
    }
    if (hover) {
        m_pointer.SetOver();
    }
    m_form->Draw(target);
    DrawLabels();
    if (m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, true)) {
        m_pointer.SetOver();
    }
    // Drawn last, so the popup lies over the form and the buttons.
    if (ThePopup()->IsActive()) {
        ThePopup()->Draw();
    }
    HandleInput();
}

// Two nested red rectangles make a border two pixels thick. On a 1280 by 720 target the inner one
// starts at 315, 124 and measures 650 by 31; the outer one starts at 314, 123 and measures 652 by
// 33.
void BvTourEditor::DrawBannerFrame() const
{
    KeSurface& target = *m_devices.target;
    const auto w = static_cast<float>(target.Width());
    const auto h = static_cast<float>(target.Height());
    for (const int32_t grow : {5, 6}) {
        const auto g = static_cast<float>(grow);
        target.Rect(Px(0.25f * w - g), Px(0.18f * h - g), Px(0.5f * w + 2.0f * g), 21 + 2 * grow, kRed, false, false,
                    1.0f);
    }
}

void BvTourEditor::DrawLabels() const
{
    KeSurface& target = *m_devices.target;
    // Same order as kLabelLines, so each label turns grey with its own widget.
    const std::array<const KeFormElement*, 4> widgets = {m_nameInput.get(), m_boxes[0].get(), m_boxes[1].get(),
                                                         m_boxes[2].get()};
    for (size_t i = 0; i < m_labels.size(); ++i) {
        const Label& label = m_labels[i];
        DrawOutlinedLabel(target, widgets[i]->IsEnabled() ? *label.white : *label.grey, kLabelX[i], kLabelY[i]);
    }
    const bool fixed = Environment().GetTour(Environment().CurrentTour()).fixed;
    DrawOutlinedLabel(target, *m_notes[fixed ? 0 : 1], kNoteX, kNoteY);
}

// ---- The commands

void BvTourEditor::SaveTour()
{
    OvEnvironmentManager& environment = Environment();
    const int32_t current = environment.CurrentTour();
    // The edit starts from the stored entry, so what the form does not offer, such as the fixed
    // mark, keeps its value.
    BvTourEntry tour = environment.GetTour(current);
    // Has to come before the reads below, which take the committed values and not the ones on
    // display.
    m_form->CommitValues();
    tour.name = m_form->GetValues()["ipt_name"];
    tour.locked = LockedBox().IsCommittedChecked();
    tour.editable = EditableBox().IsCommittedChecked();
    tour.autoAdd = AutoAddBox().IsCommittedChecked();
    // Settings that were not written are not called saved, and are not kept:
    // the tour shows what its files hold.
    if (environment.ChangeTour(current, tour)) {
        m_savedNotice = true;
    } else {
        m_failedNotice = environment.WriteErrorLine();
    }
    // A tour locked here takes no new level from the browser either.
    Browser().RefreshNewLevelItem();
    // Reads the entry back from the environment. If the locked box was saved as checked, the
    // fields and Save are disabled from here on.
    RefreshWidgets();
}

void BvTourEditor::DeleteTour()
{
    OvEnvironmentManager& environment = Environment();
    const int32_t current = environment.CurrentTour();
    // Repeats the rule of the disabled Delete button, so the last tour also stays when the command
    // is called another way.
    if (environment.TourCount() <= 1) {
        return;
    }
    // A tour whose folder stays is still listed, and shown as it was.
    if (!environment.DeleteTour(current)) {
        m_failedNotice = LineText(BvLine::TourNotDeleted);
        return;
    }
    // The tour that took its place, or the one before when it was the last.
    ShowTour(current < environment.TourCount() ? current : environment.TourCount() - 1);
    // Set only after the folder is gone and another tour is on show. With tours 0 to 2, deleting 2
    // leaves a count of 2 and shows 1, while deleting 0 shows the new 0.
    m_deletedNotice = true;
}

// The browser gets the index before it is told to select, and the widgets come last because they
// read the environment's current tour.
void BvTourEditor::ShowTour(int32_t index)
{
    BvLevelBrowser& browser = Browser();
    browser.SetTourIndex(index);
    browser.SelectTour();
    RefreshWidgets();
}

// ---- Helpers

BvLevelBrowser& BvTourEditor::Browser() const
{
    // Fetched from the owner at each call and not kept, so no pointer here can outlive a browser
    // the owner replaces.
    return *m_owner->LevelBrowser();
}

OvEnvironmentManager& BvTourEditor::Environment() const
{
    return *m_game.Environment();
}
