#pragma once

#include <memory>
#include <string>

class KeAudioManager;
class KeButtonList;
class KeInput;

// The owner of a screen's button list, asked each frame whether the button
// of a translated label was chosen: by a click, by Space, Return or keypad
// Enter on the selected button of an active list, or by a new press of the
// pad's A on it. One A press chooses once in the whole program: after a
// choice by pad, A chooses nothing more until all pad input has been let go,
// so an A held across a screen change does not choose on the next screen.
class BvActionMenu {
public:
    // Reads the application's input and plays through its audio manager.
    BvActionMenu();
    // A given input and audio manager; either may be none (nothing is chosen
    // by key or click without an input, nothing sounds without audio).
    BvActionMenu(KeInput* input, KeAudioManager* audio);
    BvActionMenu(const BvActionMenu&) = delete;
    BvActionMenu& operator=(const BvActionMenu&) = delete;
    ~BvActionMenu();

    KeButtonList* List() const { return m_list.get(); }
    // Takes the list, deleting the one held before with its buttons.
    void SetList(std::unique_ptr<KeButtonList> list);

    // True when the first button of that label was chosen in this frame; then
    // "Select" plays. A click on a disabled button plays "Disabled" and gives
    // false, as does a label that no button carries. Labels are matched in
    // upper case, as the buttons store them.
    bool WasItemChosen(const std::string& label);

    KeInput* Input() const { return m_input; }
    KeAudioManager* Audio() const { return m_audio; }

private:
    bool ChosenByPad(const std::string& label);
    void Play(const char* sound) const;

    std::unique_ptr<KeButtonList> m_list;
    KeInput* m_input;
    KeAudioManager* m_audio;
};
