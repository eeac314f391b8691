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

    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    // The state at the last CommitValue.
    bool IsCommittedChecked() const { return m_committedChecked; }
    bool HasCustomStyle() const { return m_customStyle; }

private:
    void DrawMark(KeSurface& target, bool halt, int32_t x, int32_t y);

    bool m_customStyle = false;
    bool m_checked = false;
    bool m_committedChecked = false;
    std::unique_ptr<KeText> m_mark;
};
