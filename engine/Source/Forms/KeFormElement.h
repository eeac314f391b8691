#pragma once

#include <cstdint>
#include <string>

class KeInput;
class KeScreen;
class KeSurface;

// Base of every interactive widget: a named element with a committed value,
// focus and hover flags, a rectangle and an enabled flag. A disabled element
// ignores input, is never hit by the mouse and draws dimmed.
//
// The screen argument of Draw and Update may be none; widgets only reach the
// process-wide cursor mode through it.
class KeFormElement {
public:
    KeFormElement() = default;
    KeFormElement(const KeFormElement&) = delete;
    KeFormElement& operator=(const KeFormElement&) = delete;
    virtual ~KeFormElement() = default;

    // halt: drawing outside target stops the program; otherwise it is clipped.
    virtual void Draw(KeSurface& target, bool halt, KeScreen* screen) = 0;
    virtual void Update(KeInput& input, KeScreen* screen, bool setCursor) = 0;
    virtual void Activate() {}
    virtual void CommitValue() = 0;

    std::string GetValue() const { return m_value; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    bool IsFocused() const { return m_focused; }
    void SetFocused(bool focused) { m_focused = focused; }
    bool WasFocused() const { return m_wasFocused; }
    bool IsHovered() const { return m_hovered; }
    void SetHovered(bool hovered) { m_hovered = hovered; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    float X() const { return m_x; }
    float Y() const { return m_y; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    void SetPosition(float x, float y)
    {
        m_x = x;
        m_y = y;
    }
    void SetSize(int32_t width, int32_t height)
    {
        m_width = width;
        m_height = height;
    }

    // Inclusive on all four edges.
    bool Contains(float px, float py) const;

protected:
    std::string m_name;
    std::string m_value;
    bool m_focused = false;
    bool m_wasFocused = false;
    bool m_hovered = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
    bool m_enabled = true;
};
