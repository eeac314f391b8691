#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KeAudioManager;
class KeButton;
class KeButtonStyle;
class KeInput;
class KeScreen;
class KeSurface;
class KeTextStyle;

// A menu: a row or a column of buttons laid out on a target surface, selected
// by the mouse or by the owner's keys, and asked each frame whether the
// button of a label was activated. The list owns its buttons, and the default
// styles that Finalize makes; styles given to it stay the caller's.
//
// Labels are stored upper-cased, and every lookup by label upper-cases its
// argument the same way, so callers pass a label as they built it.
class KeButtonList {
public:
    enum HorizontalAlign { AlignCentre = 0, AlignRight = 4 };
    enum VerticalAlign { AlignMiddle = 0, AlignBottom = 2 };

    KeButtonList(KeSurface* target, const KeButtonStyle* defaultStyle, const KeTextStyle* defaultTextStyle);
    KeButtonList(const KeButtonList&) = delete;
    KeButtonList& operator=(const KeButtonList&) = delete;
    ~KeButtonList();

    // Missing styles are the list's defaults (which may still be none).
    KeButton* AddButton(const KeButtonStyle* style, const KeTextStyle* textStyle, std::string label);
    // Styles the buttons and lays them out; again after adding buttons later.
    void Finalize();
    void Clear();
    std::vector<KeButton*> GetButtons() const;

    // Mouse selection, focus marks, drawing and the hover sound; returns
    // whether the mouse is over an enabled button. audio may be none.
    bool UpdateAndDraw(KeScreen* screen, KeAudioManager* audio, bool halt);
    // A click on the enabled button of that label activates it wherever the
    // pointer rests, while the list is active or was drawn in this frame (a
    // row that only shows, such as one beside a focused text box, takes its
    // clicks without a mouse movement first); keys activate the selected
    // button of an active list only. refused, when given, is set when the
    // click fell on a disabled button of that label.
    bool WasActivated(const KeInput& input, bool* refused, const std::string& label) const;

    void Select(int32_t index);
    void SelectFirst();
    void SelectLast();
    void SelectByLabel(const std::string& label);
    void SelectNext();
    void SelectPrevious();
    // The previous button when previous is set, else the next one when next
    // is; true when either moved the selection.
    bool Step(bool previous, bool next);
    std::string SelectedLabel() const;
    int32_t Selected() const { return m_selected; }
    // The selected button, or none when the index names none.
    KeButton* SelectedButton() const;
    // The first button of that label, or none.
    KeButton* FindByLabel(const std::string& label) const;

    bool IsOver(float x, float y, int32_t index) const;
    bool IsOverAny(float x, float y) const;
    bool IsOverLabel(float x, float y, const std::string& label) const;

    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    void SetHorizontalAlign(int32_t align) { m_horizontalAlign = align; }
    void SetVerticalAlign(int32_t align) { m_verticalAlign = align; }
    void SetVertical(bool vertical) { m_vertical = vertical ? 1 : 0; }
    void SetSpacing(int32_t spacing) { m_spacing = spacing; }
    void SetOffset(float x, float y)
    {
        m_offsetX = x;
        m_offsetY = y;
    }
    // The owner's report of a mouse movement this frame (whole pixels count).
    void MouseMovedTo(float x, float y);
    KeSurface* Target() const { return m_target; }

private:
    int32_t Count() const { return static_cast<int32_t>(m_buttons.size()); }
    bool IsEnabledAt(int32_t index) const;
    void MakeMissingDefaults();
    void Layout();

    bool m_active = true;
    KeSurface* m_target;
    const KeButtonStyle* m_defaultStyle;
    const KeTextStyle* m_defaultTextStyle;
    int32_t m_horizontalAlign = AlignCentre;
    int32_t m_verticalAlign = AlignMiddle;
    int32_t m_vertical = 1;
    int32_t m_spacing = 5;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    std::vector<std::unique_ptr<KeButton>> m_buttons;
    bool m_mouseMoved = false;
    uint64_t m_drawnFrame = ~uint64_t{0}; // never
    float m_mouseX = 0.0f;
    float m_mouseY = 0.0f;
    int32_t m_selected = 0;
    int32_t m_previousSelected = 0;
    std::unique_ptr<KeButtonStyle> m_madeStyle;
    std::unique_ptr<KeTextStyle> m_madeTextStyle;
};
