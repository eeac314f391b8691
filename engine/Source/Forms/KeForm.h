#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class KeFormElement;
class KeInput;
class KeScreen;
class KeSurface;

// The elements of one screen, in Tab order: keyboard focus (Tab, Shift+Tab,
// wrapping), mouse hover and click, drawing, and the values by element name.
// The form does not own its elements. Focus and hover are exclusive: at most
// one element has either flag after any operation of the form.
class KeForm {
public:
    KeForm() = default;

    void Add(KeFormElement* element) { m_elements.push_back(element); }
    const std::vector<KeFormElement*>& Elements() const { return m_elements; }

    // Focus on the first element, mouse handling on.
    void Start();
    // Focuses the element at the focus index; false when the index names none.
    bool ApplyFocus();
    bool FocusNext();
    bool FocusPrevious();
    void ClearFocus();
    int32_t FocusIndex() const { return m_focusIndex; }
    // Takes effect at the next ApplyFocus.
    void SetFocusIndex(int32_t index) { m_focusIndex = index; }

    void SetHover(int32_t index);
    void ClearHover();
    // The first hovered element, -1 when none.
    int32_t HoveredIndex() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // Every element's update (cursor updates on), then Tab and Shift+Tab,
    // once in a frame: a later call in the same frame leaves the keys alone,
    // so that a screen types the frame's keys into the box they were meant
    // for before it acts on them (Return, a move of the focus), and nothing
    // is typed twice.
    void UpdateKeys(KeInput& input, KeScreen* screen);
    // Hover and click of the first enabled element under the mouse; with
    // focusOnMove, a mouse movement over an element focuses it too.
    void UpdateMouse(const KeInput& input, bool focusOnMove);
    void Update(KeInput& input, KeScreen* screen);
    void Draw(KeSurface& target);

    void CommitValues();
    // Element name to value; a later element of the same name wins.
    std::map<std::string, std::string> GetValues() const;

private:
    int32_t HitIndex(float mx, float my) const;
    int32_t Count() const { return static_cast<int32_t>(m_elements.size()); }

    std::vector<KeFormElement*> m_elements;
    int32_t m_focusIndex = 0;
    bool m_enabled = false;
    bool m_mouseWasOver = false;
    uint64_t m_keysFrame = ~uint64_t{0}; // never
    float m_lastMouseX = 0.0f;
    float m_lastMouseY = 0.0f;
};
