#pragma once

#include "Forms/KeCheckboxStyle.h"

#include <cstdint>
#include <memory>

class KeText;

// An on/off widget: toggled by a click (the form focuses it and activates it
// in one frame) or by Space while focused; its value is "1" or "0".
class KeCheckbox : public KeCheckboxStyle {
public:
    // style may be none: the default look.
    KeCheckbox(const KeCheckboxStyle* style, float x, float y);
    ~KeCheckbox() override;

    // Copies the look of style; none changes nothing.
    void SetStyle(const KeCheckboxStyle* style);

    void Draw(KeSurface& target, bool halt, KeScreen* screen) override;
    void Update(KeInput& input, KeScreen* screen, bool setCursor) override;
    // Toggles when focused.
    void Activate() override;
    void CommitValue() override;

    bool IsChecked() const { return m_checked != 0; }
    void SetChecked(bool checked) { m_checked = checked ? 1 : 0; }
    // The state at the last CommitValue.
    bool IsCommittedChecked() const { return m_committedChecked != 0; }
    bool HasCustomStyle() const { return m_customStyle != 0; }

private:
    void DrawMark(KeSurface& target, bool halt, int32_t x, int32_t y);

    uint8_t m_customStyle = 0;
    uint8_t m_checked = 0;
    uint8_t m_committedChecked = 0;
    std::unique_ptr<KeText> m_mark;
};
