#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvLine.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvMenuScreen.h"
#include "Core/BvScreenPointer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class BvGameLinks;
class BvLevelBrowser;
class BvMenuManager;
class KeButton;
class KeButtonStyle;
class KeCheckbox;
class KeCheckboxStyle;
class KeForm;
class KeFormElement;
class KeText;
class KeTextInput;
class KeTextStyle;
class OvEnvironmentManager;

// The settings of the environment's current tour (its name and its locked,
// editable and auto-add flags) and the commands that create, reorder and
// delete tours. Every change goes to the tour files at once, and the level
// browser's tour index follows every change of tour made here.
//
// The focus is a row: 0 the tour banner, 1 the name, 2 to 4 the three boxes,
// 5 the buttons. A row whose widget is disabled is passed over in the
// direction of the move, so a locked tour's keys go from the banner straight
// to the buttons and back.
class BvTourEditor : public BvMenuScreen {
public:
    enum Row : int32_t { RowBanner = 0, RowName = 1, RowLocked = 2, RowEditable = 3, RowAutoAdd = 4, RowMenu = 5 };
    static constexpr int32_t kMaxTours = 100;
    static constexpr int32_t kTourNameLength = 20;
    static constexpr const char* kSaveDialog = "SAVE_LOCKED_OR_EDITABLE";
    static constexpr const char* kDeleteDialog = "DELETE_TOUR_WITH_LEVELS_AND_SCORES";

    BvTourEditor(BvMenuManager* owner, const BvMenuDevices& devices);
    BvTourEditor(const BvTourEditor&) = delete;
    BvTourEditor& operator=(const BvTourEditor&) = delete;
    ~BvTourEditor();

    void Init();
    // One frame while BvScreenTourEditor is current: a pending notice, the screen over
    // the dimmed background, the popup, then the input.
    void Run() override;
    void HandleInput();
    // The current tour into the widgets; the level browser calls it just
    // before it opens this screen.
    void RefreshWidgets();
    // The title by game mode.
    void RefreshTitle();
    // The confirmed commands.
    void SaveTour();
    void DeleteTour();

    BvActionMenu& Menu() { return m_menu; }
    int32_t FocusRow() const { return m_focusRow; }
    KeTextInput& NameInput() const { return *m_nameInput; }
    KeCheckbox& LockedBox() const { return *m_boxes[0]; }
    KeCheckbox& EditableBox() const { return *m_boxes[1]; }
    KeCheckbox& AutoAddBox() const { return *m_boxes[2]; }
    KeButton* SaveButton() const { return m_saveButton; }
    KeButton* DeleteButton() const { return m_deleteButton; }
    KeButton* NewButton() const { return m_newButton; }
    const KeText& Title() const { return *m_title; }

private:
    // A label in white, and in grey for a disabled widget.
    struct Label {
        std::unique_ptr<KeText> white;
        std::unique_ptr<KeText> grey;
    };

    void BuildMenu();
    void BuildForm();
    Label MakeLabel(BvLine line) const;
    void DrawBannerFrame() const;
    void DrawLabels() const;

    // Input, in the order of a frame.
    void HandlePopup();
    bool HandleKeys(bool& movedUp);
    bool HandleBannerRow();
    void MoveTour(bool up);
    void ShowTour(int32_t index);
    void ChooseButton();
    void AskToDelete();
    void AskToSave();
    void NewTour();
    void HandlePointer();
    void DeriveFocus(bool movedUp);
    KeFormElement* RowWidget(int32_t row) const;
    void TakeFormFocus();
    void TogglePadBox();

    void Leave();
    BvLevelBrowser& Browser() const;
    OvEnvironmentManager& Environment() const;

    BvActionMenu m_menu;
    std::unique_ptr<KeTextStyle> m_buttonTextStyle;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    std::unique_ptr<KeText> m_subtitle;
    std::unique_ptr<KeText> m_title;
    std::unique_ptr<KeForm> m_form;
    std::unique_ptr<KeTextInput> m_nameInput;
    // Locked, editable, auto-add.
    std::array<std::unique_ptr<KeCheckbox>, 3> m_boxes;
    std::unique_ptr<KeTextStyle> m_nameStyle;
    std::unique_ptr<KeTextStyle> m_markStyle;
    std::unique_ptr<KeCheckboxStyle> m_checkboxStyle;
    // Name, locked, editable, auto-add.
    std::array<Label, 4> m_labels;
    // By the fixed flag: the fixed and the movable note.
    std::array<std::unique_ptr<KeText>, 2> m_notes;
    int32_t m_focusRow = RowName;
    BvScreenPointer m_pointer;
    KeButton* m_saveButton = nullptr;
    KeButton* m_deleteButton = nullptr;
    KeButton* m_newButton = nullptr;
    bool m_savedNotice = false;
    bool m_deletedNotice = false;
    // What could not be done: the map store's error line of a tour file
    // that could not be saved, or a tour that could not be deleted.
    std::string m_failedNotice;
    BvMenuManager* m_owner;
    // The game its menu manager runs; not owned.
    BvGameLinks& m_game;
    BvMenuDevices m_devices;
};
