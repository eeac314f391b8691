/*
 * Keeps one focus index in step with the keys, the pointer, the form's widgets and the menu row of
 * an account screen. A screen adds its elements, calls Start, and then in each frame draws its
 * headings and form before EndFrame, which draws the menu and popup and handles the input. m_focus
 * is what counts: FinishFrame first lets the pointer change it, then clears the focus of the form
 * and the menu and gives it back to the one that m_focus names. The elements are owned here, while
 * the form works on pointers to them.
 */
#include "Online/BvAccountForm.h"

#include "App/KeUtilities.h"
#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenPointer.h"
#include "Core/KaAppCommander.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Forms/KeCheckbox.h"
#include "Forms/KeCheckboxStyle.h"
#include "Forms/KeForm.h"
#include "Forms/KeTextInput.h"
#include "Input/KeInput.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

#include <iterator>

namespace {
constexpr int32_t kFieldWidth = 220;
constexpr float kFieldMargin = 6.0f;
constexpr uint32_t kFocusRed = kRed;
constexpr int32_t kDotSquare = 10;
constexpr uint64_t kWaitCycleMs = 1000;
} // namespace

BvAccountForm::BvAccountForm(const BvMenuDevices& devices)
    : m_devices(devices), m_form(std::make_unique<KeForm>()), m_fieldStyle(std::make_unique<KeTextStyle>()),
      m_markStyle(std::make_unique<KeTextStyle>()), m_checkboxStyle(std::make_unique<KeCheckboxStyle>())
{
    // The widgets are given pointers to these styles. As the styles are declared before
    // m_elements, they are destroyed after the widgets that use them.
    m_fieldStyle->Size(2);
    m_fieldStyle->Colour(kBlack);
    m_markStyle->Size(3);
    m_markStyle->Weight(2);
    m_checkboxStyle->SetMarkTextStyle(m_markStyle.get());
}

BvAccountForm::~BvAccountForm() = default;

// The order of the Add calls sets the focus indices, and the name becomes the element's key in the
// map that Commit returns.
KeTextInput& BvAccountForm::AddInput(const char* name, float x, float y, int32_t maxLength, bool password)
{
    auto input = std::make_unique<KeTextInput>(m_devices.input, m_fieldStyle.get(),
                                               KeTextInputOptions{.x = x,
                                                                  .y = y,
                                                                  .width = kFieldWidth,
                                                                  .marginX = kFieldMargin,
                                                                  .marginY = kFieldMargin,
                                                                  .backgroundColour = kWhite,
                                                                  .maxLength = maxLength,
                                                                  .repeatDelayMs = 300,
                                                                  .repeatIntervalMs = 25,
                                                                  .initialText = ""});
    input->SetName(name);
    input->SetFocusBorderColour(kFocusRed);
    input->SetBorderColour(kWhite);
    if (password) {
        input->SetPasswordMode();
    }
    // Taken before the move, which leaves the local pointer empty. The reference stays valid when
    // the vector grows, since only the owning pointers are relocated and not the widget.
    KeTextInput& added = *input;
    m_form->Add(input.get());
    m_elements.push_back(std::move(input));
    return added;
}

// Boxes share one index sequence with the text fields: a box added after two fields has index 2,
// and the menu then moves to 3.
KeCheckbox& BvAccountForm::AddCheckbox(const char* name, float x, float y)
{
    auto box = std::make_unique<KeCheckbox>(m_checkboxStyle.get(), x, y);
    box->SetName(name);
    KeCheckbox& added = *box;
    m_form->Add(box.get());
    m_elements.push_back(std::move(box));
    return added;
}

void BvAccountForm::Start()
{
    m_focus = 0;
    m_form->Start();
}

void BvAccountForm::FocusUp()
{
    if (m_focus > 0) {
        --m_focus;
    }
}

// Stops at the menu without wrapping: with three elements the focus runs from 0 to 3, and a
// further step down stays at 3.
void BvAccountForm::FocusDown()
{
    if (m_focus < MenuFocus()) {
        ++m_focus;
    }
}

void BvAccountForm::DrawHeadings(const KeText& heading, const KeText& subheading, bool check) const
{
    KeSurface& target = *m_devices.target;
    // Dims what is already on the target, so it has to come before the headings or they would be
    // dimmed as well.
    target.MultiplyAll(0.15f);
    BlitCentred(target, heading, 30, check);
    BlitCentred(target, subheading, 70, check);
}

// While the popup is open the frame ends early: no typing, no screen actions and no FinishFrame,
// so the focus and the last pointer position stay as they were.
void BvAccountForm::EndFrame(KeButtonList& menu, const std::function<bool()>& actions)
{
    StartVisitIfNew();
    menu.UpdateAndDraw(m_devices.screen, m_devices.audio, false);
    BvPopup& popup = *ThePopup();
    if (popup.IsActive()) {
        popup.Draw();
    }
    if (popup.IsActive()) {
        popup.HandleInput();
        return;
    }
    // The fields take the frame's keys before its Return moves the focus or
    // sends them.
    if (m_devices.input != nullptr) {
        TypeKeys();
    }
    // The argument is evaluated before the call, so a focus that the actions set with SetFocus is
    // the one FinishFrame applies.
    FinishFrame(menu, actions());
}

void BvAccountForm::FinishFrame(KeButtonList& menu, bool acted)
{
    const KeInput* input = m_devices.input;
    if (acted || (input != nullptr && input->PointerRebased())) {
        // m_mouseMoved still holds the result of the TrackMouse call that ended the previous
        // handled frame, so a movement reaches the focus one frame later. Clearing it here lets a
        // key action win over that movement.
        m_mouseMoved = false;
    }
    if (m_mouseMoved && input != nullptr) {
        menu.MouseMovedTo(static_cast<float>(input->MouseX()), static_cast<float>(input->MouseY()));
        // Active here when the menu had the focus, or the pointer is over a button.
        if (menu.IsActive()) {
            m_focus = MenuFocus();
        }
    }
    // The menu's state has been read by now. Clearing everything first leaves one holder of the
    // focus after the branch below, even when the focus has just passed between the form and the
    // menu.
    menu.SetActive(false);
    m_form->ClearHover();
    m_form->ClearFocus();
    // A click counts where the pointer rests too: a hand comes to rest on a
    // box before it presses.
    if (input != nullptr && (m_mouseMoved || input->WasClicked(KeInput::MouseLeft))) {
        m_form->UpdateMouse(*input, true);
        TakeFormFocus();
    }
    if (MenuFocused()) {
        menu.SetActive(true);
    } else {
        m_form->SetFocusIndex(m_focus);
        m_form->ApplyFocus();
    }
    if (m_devices.input != nullptr) {
        m_form->UpdateKeys(*m_devices.input, m_devices.screen);
        TakeFormFocus();
        // Comes last, because it overwrites the flag that the steps above depend on.
        TrackMouse();
    }
}

// A focus the screen set since the last frame stands unless Tab moves it.
void BvAccountForm::TypeKeys()
{
    const int32_t focus = m_form->FocusIndex();
    m_form->UpdateKeys(*m_devices.input, m_devices.screen);
    if (m_form->FocusIndex() != focus) {
        TakeFormFocus();
    }
}

// An index outside the elements leaves m_focus alone, so the menu can keep the focus while the
// form reports none of its elements.
void BvAccountForm::TakeFormFocus()
{
    const int32_t index = m_form->FocusIndex();
    if (index >= 0 && index < MenuFocus()) {
        m_focus = index;
    }
}

// A visit opens under a pointer that has not moved on the screen yet,
// wherever it rests (where the button that opened the screen was, over one
// of its fields).
void BvAccountForm::StartVisitIfNew()
{
    if (m_visit.Begins()) {
        m_mouseMoved = false;
        // Marks the position as unknown, so that TrackMouse takes the first one it reads as the
        // starting point instead of as a movement.
        m_lastMouseX = BvScreenPointer::kNoMouse;
        m_lastMouseY = BvScreenPointer::kNoMouse;
    }
}

void BvAccountForm::TrackMouse()
{
    const auto x = static_cast<float>(m_devices.input->MouseX());
    const auto y = static_cast<float>(m_devices.input->MouseY());
    // Where the window's change put the pointer it rests, as where a visit opens.
    if ((m_lastMouseX == BvScreenPointer::kNoMouse && m_lastMouseY == BvScreenPointer::kNoMouse) ||
        m_devices.input->PointerRebased()) {
        m_lastMouseX = x;
        m_lastMouseY = y;
    }
    // True for just the frames in which the position differs. A visit that opens with the pointer
    // at (300, 200) gives false; (301, 200) in the next frame gives true, and staying there gives
    // false again.
    m_mouseMoved = x != m_lastMouseX || y != m_lastMouseY;
    m_lastMouseX = x;
    m_lastMouseY = y;
}

void BvAccountForm::Draw(KeSurface& target) const
{
    for (const std::unique_ptr<KeFormElement>& element : m_elements) {
        element->Draw(target, true, nullptr);
    }
}

std::map<std::string, std::string> BvAccountForm::Commit() const
{
    m_form->CommitValues();
    return m_form->GetValues();
}

std::unique_ptr<KeText> MakeAccountHeading()
{
    return std::make_unique<KeText>(kWhite, KeTextLook{.size = 6, .weight = 4, .letterSpacing = 2},
                                    LineText(BvLine::Online));
}

std::unique_ptr<KeText> MakeFieldLabel(BvLine line)
{
    return std::make_unique<KeText>(kWhite, KeTextLook{.size = 2, .weight = 2, .letterSpacing = 2, .upperCase = true},
                                    LineText(line));
}

// The start must not be later than the current time, as the unsigned subtraction would wrap. At
// 650 ms into the cycle the thresholds 200, 400 and 600 are passed and three squares show; none
// show up to 200 ms, and all four show after 800 ms until the cycle restarts at 1000.
void DrawWaitingSquares(KeSurface& target, uint64_t start, int32_t y)
{
    const uint64_t elapsed = (GetMilliseconds() - start) % kWaitCycleMs;
    const auto centre = static_cast<int32_t>(static_cast<float>(target.Width()) * 0.5f);
    // Left edges relative to the centre: squares of 10 pixels with gaps of 4 span -26 to 26, so
    // the row is centred. Another square size needs other offsets.
    constexpr int32_t kOffsets[] = {-26, -12, 2, 16};
    constexpr uint64_t kThresholds[] = {200, 400, 600, 800};
    for (size_t i = 0; i < std::size(kOffsets); ++i) {
        if (elapsed > kThresholds[i]) {
            target.Rect(centre + kOffsets[i], y, kDotSquare, kDotSquare, kWhite, true, false, 1.0f);
        }
    }
}
