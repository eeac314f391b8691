#pragma once

#include "Core/BvLine.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvScreenVisit.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KeButtonList;
class KeCheckbox;
class KeCheckboxStyle;
class KeForm;
class KeFormElement;
class KeSurface;
class KeText;
class KeTextInput;
class KeTextStyle;

// The form of an account screen (its text fields and one checkbox) and the
// screen's focus over it and its row of menu buttons: focus indices name the
// form's elements in order, and the one after the last names the menu. The
// pointer drives the focus from its first movement on the screen until the
// next handled key or button action; where it rests when the screen opens
// moves nothing. A click takes the element under the pointer, moving or at
// rest (a box ticks). Main thread only.
class BvAccountForm {
public:
    explicit BvAccountForm(const BvMenuDevices& devices);
    BvAccountForm(const BvAccountForm&) = delete;
    BvAccountForm& operator=(const BvAccountForm&) = delete;
    ~BvAccountForm();

    // A white field of 220 pixels with black text, red-framed while focused.
    KeTextInput& AddInput(const char* name, float x, float y, int32_t maxLength, bool password);
    KeCheckbox& AddCheckbox(const char* name, float x, float y);
    // Focus on the first element.
    void Start();

    int32_t Focus() const { return m_focus; }
    void SetFocus(int32_t focus) { m_focus = focus; }
    int32_t MenuFocus() const { return static_cast<int32_t>(m_elements.size()); }
    bool MenuFocused() const { return m_focus == MenuFocus(); }
    void FocusUp();
    void FocusDown();

    // The start of the screen's frame: the dimmed background and the screen's
    // heading and subheading centred at the top; its labels and the form follow.
    void DrawHeadings(const KeText& heading, const KeText& subheading, bool check) const;
    // The end of the screen's frame: its menu, the popup while it is active,
    // then the popup's input while it is open, else the typing and Tab, the
    // screen's actions (true when one acted) and FinishFrame.
    void EndFrame(KeButtonList& menu, const std::function<bool()>& actions);

    // The end of the screen's input in every frame the popup left alone:
    // pointer, focus, then typing and Tab unless the frame's keys were typed
    // already. acted: a key or button action was handled in this frame, which
    // takes the focus back from the pointer.
    void FinishFrame(KeButtonList& menu, bool acted);

    void Draw(KeSurface& target) const;
    // The values as committed now, by element name.
    std::map<std::string, std::string> Commit() const;
    KeForm& Form() const { return *m_form; }
    const std::vector<std::unique_ptr<KeFormElement>>& Elements() const { return m_elements; }

private:
    void StartVisitIfNew();
    void TypeKeys();
    void TakeFormFocus();
    void TrackMouse();

    BvMenuDevices m_devices;
    std::unique_ptr<KeForm> m_form;
    std::unique_ptr<KeTextStyle> m_fieldStyle;
    std::unique_ptr<KeTextStyle> m_markStyle;
    std::unique_ptr<KeCheckboxStyle> m_checkboxStyle;
    std::vector<std::unique_ptr<KeFormElement>> m_elements;
    int32_t m_focus = 0;
    bool m_mouseMoved = false;
    // The pointer of the frame before; (-1, -1) before the visit's first frame.
    float m_lastMouseX = -1.0f;
    float m_lastMouseY = -1.0f;
    BvScreenVisit m_visit;
};

// The most characters of a user name and of a password, on the login and the
// registration screen alike: an account registered is one that logs in.
inline constexpr int32_t BvAccountFieldLength = 19;

// The account screens' heading, and the white label over one of their fields.
std::unique_ptr<KeText> MakeAccountHeading();
std::unique_ptr<KeText> MakeFieldLabel(BvLine line);
// The waiting row: up to four white squares filling from the left over each
// second since start.
void DrawWaitingSquares(KeSurface& target, uint64_t start, int32_t y);
