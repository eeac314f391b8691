/*
 * Edits text held in a KeText label, with a caret index that stays between 0 and the text's
 * length. Update sets the key repeat when the focus arrives, places the caret on a click and
 * passes keys on while focused. Each edit takes a copy of the label's text, changes it, adjusts
 * the caret and hands the result to Relabel, which renders it and clamps the caret. LengthLimit
 * caps typing and pasting, and CommitValue copies the label's text into the form value. Caret
 * placing and caret drawing use the same cell and line distances and must change together.
 */
#include "Forms/KeTextInput.h"

#include "App/KeUtilities.h"
#include "Input/KeInput.h"
#include "Platform/Clipboard.h"
#include "Screen/KeScreen.h"
#include "Screen/Surface/KeColor.h"
#include "Text/KeStrokeFont.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Whether a key types its character with Shift down, with Shift up, or regardless of Shift.
enum class ShiftRule { With, Without, Either };

struct TypedKey {
    int scancode;
    ShiftRule shift;
    char character;
};

// The US layout the input types, in the order the keys are tried: the first
// key pressed this frame wins, one character at most.
std::vector<TypedKey> MakeTypingTable()
{
    std::vector<TypedKey> table = {
        {SDL_SCANCODE_1, ShiftRule::With, '!'},
        {SDL_SCANCODE_2, ShiftRule::With, '@'},
        {SDL_SCANCODE_9, ShiftRule::With, '('},
        {SDL_SCANCODE_0, ShiftRule::With, ')'},
        {SDL_SCANCODE_MINUS, ShiftRule::With, '_'},
        {SDL_SCANCODE_COMMA, ShiftRule::Either, ','},
        {SDL_SCANCODE_PERIOD, ShiftRule::Either, '.'},
        {SDL_SCANCODE_SEMICOLON, ShiftRule::With, ':'},
        {SDL_SCANCODE_SEMICOLON, ShiftRule::Without, ';'},
        {SDL_SCANCODE_SLASH, ShiftRule::With, '?'},
        {SDL_SCANCODE_SLASH, ShiftRule::Without, '/'},
        {SDL_SCANCODE_BACKSLASH, ShiftRule::Either, '\\'},
        {SDL_SCANCODE_SPACE, ShiftRule::Either, ' '},
    };
    // SDL numbers the letter scancodes from A to Z without gaps, so adding i walks both the keys
    // and the characters.
    for (int i = 0; i < 26; ++i) {
        table.push_back({SDL_SCANCODE_A + i, ShiftRule::With, static_cast<char>('A' + i)});
    }
    for (int i = 0; i < 26; ++i) {
        table.push_back({SDL_SCANCODE_A + i, ShiftRule::Without, static_cast<char>('a' + i)});
    }
    table.push_back({SDL_SCANCODE_0, ShiftRule::Without, '0'});
    table.push_back({SDL_SCANCODE_1, ShiftRule::Without, '1'});
    table.push_back({SDL_SCANCODE_2, ShiftRule::Without, '2'});
    // Keys 3 to 8 have no shifted symbol in this table, so they type their digit with Shift down
    // too. The keys 0, 1, 2 and 9 do have one and need separate entries.
    for (int i = 0; i < 6; ++i) {
        table.push_back({SDL_SCANCODE_3 + i, ShiftRule::Either, static_cast<char>('3' + i)});
    }
    table.push_back({SDL_SCANCODE_9, ShiftRule::Without, '9'});
    return table;
}

const std::vector<TypedKey>& TypingTable()
{
    // Built once, at the first lookup, and shared by all text inputs.
    static const std::vector<TypedKey> table = MakeTypingTable();
    return table;
}

bool Fits(const TypedKey& key, bool shift)
{
    // A key bound to With fits only when shift is true, one bound to Without only when it is
    // false: the comparison yields true or false for the rule and matches it against the state.
    return key.shift == ShiftRule::Either || (key.shift == ShiftRule::With) == shift;
}

// The first key of the table pressed in this frame, Shift as held now.
char TypedCharacter(const KeInput& input)
{
    const bool shift = input.IsShiftHeld();
    for (const TypedKey& key : TypingTable()) {
        if (Fits(key, shift) && input.WasPressed(key.scancode)) {
            return key.character;
        }
    }
    // Zero stands for no character, and Insert ignores it.
    return 0;
}

// What one key that went down types, with the Shift it went down with.
char TypedCharacter(const KeKeyStroke& stroke)
{
    for (const TypedKey& key : TypingTable()) {
        if (key.scancode == stroke.scancode && Fits(key, stroke.shift)) {
            return key.character;
        }
    }
    return 0;
}

bool IsTypable(char c)
{
    const auto& table = TypingTable();
    // Asks whether any key, with or without Shift, can produce the character.
    return std::any_of(table.begin(), table.end(), [c](const TypedKey& key) { return key.character == c; });
}

bool IsControlByte(uint8_t byte)
{
    // In Latin-1 the control codes are 0x00 to 0x1F, 0x7F and 0x80 to 0x9F.
    return byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F);
}

} // namespace

KeTextInput::KeTextInput(KeInput* input, const KeTextStyle* textStyle, KeTextInputOptions options)
    : m_initialText(std::move(options.initialText)), m_backgroundColour(options.backgroundColour), m_input(input),
      m_textStyle(textStyle), m_marginX(options.marginX), m_marginY(options.marginY), m_maxLength(options.maxLength),
      m_repeatDelay(options.repeatDelayMs), m_repeatInterval(options.repeatIntervalMs)
{
    // The width given here is that of the text area; CreateLabel widens it by the margins, so it
    // must be set before that call.
    m_width = options.width;
    m_x = options.x;
    m_y = options.y;
    CreateLabel(options.height);
}

KeTextInput::~KeTextInput() = default;

void KeTextInput::CreateLabel(int32_t height)
{
    m_label = std::make_unique<KeText>(KeText::FromStyle(m_textStyle, false, m_initialText));
    // Adds both side margins to the width already stored: 200 with a margin of 4 becomes 208. A
    // second call would add them again.
    m_width = static_cast<int32_t>(static_cast<float>(m_width) + 2.0f * m_marginX);
    // A height of -1 means fit the label: a label 16 high with a margin of 4 gives 24. An explicit
    // height is taken as the full height, without margins added.
    m_height = height != -1 ? height : static_cast<int32_t>(static_cast<float>(m_label->Height()) + 2.0f * m_marginY);
    m_backgroundAlpha = 1.0f;
    m_focusBorderColour = m_label->Style().Colour();
    // The unfocused border is a darker shade of the text colour, so it follows the text style.
    m_borderColour = ScaleColor(m_label->Style().Colour(), 0.5f);
    m_caret = static_cast<int32_t>(m_label->Text().size());
    m_password = false;
}

std::string KeTextInput::Text() const
{
    return m_label->Text();
}

// The common end of every text change. Callers set the caret for the new text first, and it is
// clamped here to what the label really kept.
void KeTextInput::Relabel(std::string text)
{
    m_label->SetText(std::move(text), false);
    m_label->Render();
    // Rendering may cut a text that outgrows the label's height limit.
    m_caret = std::min(m_caret, static_cast<int32_t>(m_label->Text().size()));
}

void KeTextInput::SetText(std::string text)
{
    // The size is read before the text is moved away. The length limit and the paste filter do not
    // apply to text set this way.
    m_caret = static_cast<int32_t>(text.size());
    Relabel(std::move(text));
}

void KeTextInput::Clear()
{
    m_caret = 0;
    Relabel("");
}

void KeTextInput::SetPasswordMode()
{
    m_password = true;
    m_label->SetPasswordMask(true);
    // Rendered again at once so that text already in the label shows masked.
    m_label->Render();
}

void KeTextInput::CommitValue()
{
    m_value = m_label->Text();
}

// Lowers the character limit for wrapped text by the cells lost where lines break early. With a
// maximum of 100, 20 characters per line and breaks at 18 and 37, the sum goes 101, then 99 (18 -
// 0 - 20), then 98 (37 - 18 - 20). The result depends on the current breaks, so it is worked out
// anew for each edit.
int32_t KeTextInput::LengthLimit() const
{
    const std::vector<int32_t> breaks = m_label->LineBreaks();
    if (breaks.empty()) {
        return m_maxLength;
    }
    const int32_t cpl = m_label->CharactersPerLine();
    int32_t sum = m_maxLength + 1;
    int32_t previous = 0;
    for (const int32_t b : breaks) {
        sum += b - previous - cpl;
        previous = b;
    }
    // When the lost cells use up the whole allowance, the plain maximum applies instead.
    return sum > 0 ? sum : m_maxLength;
}

void KeTextInput::Update(KeInput& input, KeScreen* /*screen*/, bool setCursor)
{
    if (!IsEnabled()) {
        return;
    }
    if (IsFocused() && !WasFocused()) {
        // Nothing restores the previous timing when the focus goes.
        input.SetKeyRepeat(m_repeatDelay, m_repeatInterval);
    }
    if (IsHovered()) {
        if (setCursor) {
            KeScreen::SetCursorMode(KeCursorIBeam);
        }
        // Needs only the hover, not the focus, so the click that is about to focus the input also
        // places its caret. It runs before the keys, so text typed in the same frame goes in at
        // the new position.
        if (input.WasClicked(KeInput::MouseLeft)) {
            PlaceCaretAt(input.MouseX(), input.MouseY());
        }
    }
    if (IsFocused()) {
        HandleKeys(input);
    }
    // Stays last, since the comparison above needs the previous update's focus. A disabled input
    // returns earlier and keeps the old flag.
    m_wasFocused = m_focused;
}

// Turns a mouse position into a text index by dividing the distance from the text's corner by the
// cell sizes. With an advance of 10, a line pitch of 18 and a break at 12, an offset of (27, 25)
// gives column 2 in row 2, and so index 2 + 12 + 1 = 15.
void KeTextInput::PlaceCaretAt(int32_t mouseX, int32_t mouseY)
{
    const KeTextStyle& style = m_label->Style();
    const float dx = static_cast<float>(mouseX) - (m_x + m_marginX);
    const float dy = static_cast<float>(mouseY) - (m_y + m_marginY);
    // Rows are a glyph height and the line height apart, as the caret is drawn.
    const auto linePitch = static_cast<float>(style.LineHeight() + m_label->GlyphHeight());
    const auto advance = static_cast<float>(m_label->CellWidth() + style.LetterSpacing());
    // Rows count from 1, so row 2 starts after the first break, which is entry 0.
    const auto row = static_cast<int32_t>(std::floor(dy / linePitch) + 1.0f);
    auto column = static_cast<int32_t>(std::floor(dx / advance));
    const std::vector<int32_t> breaks = m_label->LineBreaks();
    if (row >= 2 && row - 2 < static_cast<int32_t>(breaks.size())) {
        column += breaks[static_cast<size_t>(row - 2)] + 1;
    }
    // Clicks left of the text give a negative column, and clicks far right one beyond the end;
    // both are brought back into the text.
    m_caret = std::clamp(column, 0, static_cast<int32_t>(m_label->Text().size()));
}

// Every key that went down since the last frame acts in order, an edit as a
// letter does, so that a slow frame loses no keystroke and keeps each one's
// Shift. A frame without one (a held key's repeats, or a state given without
// events) takes its first pressed key.
void KeTextInput::HandleKeys(const KeInput& input)
{
    bool acted = false;
    for (const KeKeyStroke& stroke : input.Strokes()) {
        // The call stands left of the || on purpose: the other way round, the first stroke that
        // acted would keep all later ones from being handled.
        acted = HandleStroke(input, stroke) || acted;
    }
    if (!acted) {
        HandlePressedKey(input);
    }
}

// False for a key that neither edits nor types (a modifier going down).
bool KeTextInput::HandleStroke(const KeInput& input, const KeKeyStroke& stroke)
{
    // Limit and length are read for each stroke, because an earlier stroke in the same frame may
    // have changed the text.
    const int32_t limit = LengthLimit();
    const auto length = static_cast<int32_t>(m_label->Text().size());
    // Ctrl is taken as held now, unlike Shift, which comes with the stroke.
    const bool ctrl = input.IsCtrlHeld();
    switch (stroke.scancode) {
    // Reports true even at the start of the text, where nothing is erased; otherwise HandleKeys
    // would go on to the pressed keys and act on this one again.
    case SDL_SCANCODE_BACKSPACE: EraseBeforeCaret(); return true;
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_KP_PERIOD: EraseAtCaret(); return true;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_END:
        MoveCaret({.left = stroke.scancode == SDL_SCANCODE_LEFT,
                   .right = stroke.scancode == SDL_SCANCODE_RIGHT,
                   .home = stroke.scancode == SDL_SCANCODE_HOME,
                   .end = stroke.scancode == SDL_SCANCODE_END},
                  ctrl, length);
        return true;
    default: break;
    }
    // Tested before typing so that Ctrl+V pastes and does not insert a letter.
    if (ctrl && stroke.scancode == SDL_SCANCODE_V) {
        Paste(limit);
        return true;
    }
    const char c = TypedCharacter(stroke);
    if (c != 0 && length < limit) {
        Insert(c);
    }
    // A character refused because the text is full still counts as handled, so it is not tried a
    // second time.
    return c != 0;
}

// Performs at most one action, the first in the chain that applies. The caret tests in the
// conditions let an erase key that has nothing to erase fall through to the later branches.
void KeTextInput::HandlePressedKey(const KeInput& input)
{
    const int32_t limit = LengthLimit();
    const auto length = static_cast<int32_t>(m_label->Text().size());
    if (input.WasPressed(SDL_SCANCODE_BACKSPACE) && m_caret > 0) {
        EraseBeforeCaret();
    } else if (input.IsDeletePressed() && m_caret < length) {
        EraseAtCaret();
    } else if (HandleCaretKeys(input, length)) {
        return;
    } else if (input.IsCtrlHeld() && input.WasPressed(SDL_SCANCODE_V)) {
        Paste(limit);
    } else if (length < limit) {
        // With no typing key pressed this passes 0, which Insert drops.
        Insert(TypedCharacter(input));
    }
}

void KeTextInput::EraseBeforeCaret()
{
    if (m_caret <= 0) {
        return;
    }
    std::string text = m_label->Text();
    text.erase(static_cast<size_t>(m_caret - 1), 1);
    // Moved before Relabel, which clamps to the shortened text. For "abc" with the caret at 3,
    // this gives 2; moving it afterwards would clamp to 2 first and end at 1.
    --m_caret;
    Relabel(std::move(text));
}

void KeTextInput::EraseAtCaret()
{
    std::string text = m_label->Text();
    if (m_caret >= static_cast<int32_t>(text.size())) {
        return;
    }
    // The caret keeps its index, and the next character slides under it.
    text.erase(static_cast<size_t>(m_caret), 1);
    Relabel(std::move(text));
}

// The first caret key that applies moves the caret; false when none did.
bool KeTextInput::MoveCaret(const CaretKeys& keys, bool ctrl, int32_t length)
{
    // The Ctrl moves are tested first, since the plain tests below would also match while Ctrl is
    // held.
    if (ctrl && keys.left && m_caret > 0) {
        WordLeft();
    } else if (ctrl && keys.right && m_caret < length) {
        WordRight(length);
    } else if (keys.left && m_caret > 0) {
        --m_caret;
    } else if (keys.right && m_caret < length) {
        ++m_caret;
    } else if (keys.home) {
        m_caret = 0;
    } else if (keys.end) {
        m_caret = length;
    } else {
        return false;
    }
    return true;
}

bool KeTextInput::HandleCaretKeys(const KeInput& input, int32_t length)
{
    return MoveCaret({.left = input.WasPressed(SDL_SCANCODE_LEFT),
                      .right = input.WasPressed(SDL_SCANCODE_RIGHT),
                      .home = input.WasPressed(SDL_SCANCODE_HOME),
                      .end = input.WasPressed(SDL_SCANCODE_END)},
                     input.IsCtrlHeld(), length);
}

// Moves to the nearest space left of the caret, or to the start. Beginning one character back
// makes repeated presses progress: in "ab cd" the caret goes from 5 to 2, the space, then to 0.
// The caret must be above 0 on entry.
void KeTextInput::WordLeft()
{
    const std::string text = m_label->Text();
    int32_t i = m_caret - 1;
    while (i > 0 && text[static_cast<size_t>(i)] != ' ') {
        --i;
    }
    m_caret = i;
}

// Mirrors WordLeft: it stops on the next space or at the end, so in "ab cd" the caret goes from 0
// to 2 and then to 5. The caret must be below length on entry.
void KeTextInput::WordRight(int32_t length)
{
    const std::string text = m_label->Text();
    int32_t i = m_caret + 1;
    while (i < length && text[static_cast<size_t>(i)] != ' ') {
        ++i;
    }
    m_caret = std::min(i, length);
}

// Keeps the characters that a key can type or the stroke font has a glyph for, and drops control
// codes, so line breaks and tabs vanish: "a", newline, "b" becomes "ab".
std::string KeTextInput::FilterPasted(const std::string& latin1)
{
    std::string kept;
    for (const char c : latin1) {
        // Char may be signed, so bytes from 0x80 up are made unsigned before the range tests and
        // the glyph lookup.
        const auto byte = static_cast<uint8_t>(c);
        if (!IsControlByte(byte) && (IsTypable(c) || KeStrokeFont::Find(byte, true) != nullptr)) {
            kept.push_back(c);
        }
    }
    return kept;
}

void KeTextInput::Paste(int32_t limit)
{
    const std::string text = m_label->Text();
    const int32_t room = limit - static_cast<int32_t>(text.size());
    std::string pasted = FilterPasted(platform::ClipboardTextLatin1());
    if (room <= 0 || pasted.empty()) {
        return; // nothing to add, and the text stays as it is
    }
    if (static_cast<int32_t>(pasted.size()) > room) {
        // Cuts the pasted part, not the combined text, so the characters after the caret survive.
        // With a limit of 10, 8 characters present and the caret at 3, pasting "hello" inserts
        // "he" and leaves the caret at 5.
        pasted.resize(static_cast<size_t>(room));
    }
    const auto caretAt = static_cast<size_t>(m_caret);
    std::string combined = text.substr(0, caretAt) + pasted + text.substr(caretAt);
    if (static_cast<int32_t>(combined.size()) > limit) {
        combined.resize(static_cast<size_t>(limit));
    }
    const int32_t newLength = static_cast<int32_t>(combined.size());
    const int32_t caret = m_caret + static_cast<int32_t>(pasted.size());
    // Set for the combined text before Relabel, which may lower it again if rendering cuts the
    // text.
    m_caret = caret >= newLength ? newLength : caret;
    Relabel(std::move(combined));
}

void KeTextInput::Insert(char c)
{
    if (c == 0) {
        return;
    }
    std::string text = m_label->Text();
    text.insert(static_cast<size_t>(m_caret), 1, c);
    // Taken before the text is moved into Relabel.
    const auto newLength = static_cast<int32_t>(text.size());
    Relabel(std::move(text));
    // Advances only after rendering, and the clamp below covers a cut text: with "ab" and the
    // caret at 2, inserting "c" gives 3, but if rendering drops the "c" the caret returns to 2.
    if (m_caret < newLength) {
        ++m_caret;
    }
    m_caret = std::min(m_caret, static_cast<int32_t>(m_label->Text().size()));
}

void KeTextInput::DrawBorder(KeSurface& target, bool halt) const
{
    const uint32_t colour = IsFocused() ? m_focusBorderColour : m_borderColour;
    const auto x = static_cast<int32_t>(m_x);
    const auto y = static_cast<int32_t>(m_y);
    // The thickness is a float, so a fraction rounds up: 1.5 draws two lines at the top and two at
    // the bottom.
    for (int32_t i = 0; static_cast<float>(i) < m_borderRows; ++i) {
        // The last pixel of a span of m_width lies at x + m_width - 1.
        target.Line(x, y + i, x + m_width - 1, y + i, colour, halt, 1.0f, 1.0f);
        target.Line(x, y + m_height - 1 - i, x + m_width - 1, y + m_height - 1 - i, colour, halt, 1.0f, 1.0f);
    }
    for (int32_t i = 0; static_cast<float>(i) < m_borderColumns; ++i) {
        target.Line(x + i, y, x + i, y + m_height - 1, colour, halt, 1.0f, 1.0f);
        target.Line(x + m_width - 1 - i, y, x + m_width - 1 - i, y + m_height - 1, colour, halt, 1.0f, 1.0f);
    }
}

void KeTextInput::DrawCaret(KeSurface& target, bool halt) const
{
    const KeTextStyle& style = m_label->Style();
    const std::vector<int32_t> breaks = m_label->LineBreaks();
    int32_t linesBefore = 0;
    for (const int32_t b : breaks) {
        // A caret exactly on a break still belongs to the line that the break ends, so only breaks
        // before it count.
        if (b > 0 && b < m_caret) {
            ++linesBefore;
        }
    }
    // The character at a break belongs to neither column count, so the next line starts one after
    // it: with a break at 12 and the caret at 15, the line starts at 13 and the caret is in column
    // 2, matching PlaceCaretAt.
    const int32_t lineStart = linesBefore >= 1 ? breaks[static_cast<size_t>(linesBefore - 1)] + 1 : 0;
    const int32_t cellWidth = m_label->CellWidth();
    const int32_t glyphHeight = m_label->GlyphHeight();
    const float x = m_x + m_marginX + static_cast<float>((style.LetterSpacing() + cellWidth) * (m_caret - lineStart));
    float y = m_y + m_marginY;
    // Only a style with a maximum width moves the caret down by lines.
    if (style.MaxWidth() > 0) {
        y += static_cast<float>((style.LineHeight() + glyphHeight) * linesBefore);
    }
    target.Rect(static_cast<int32_t>(x), static_cast<int32_t>(y), cellWidth, glyphHeight, style.Colour(), true, halt,
                1.0f);
}

void KeTextInput::Draw(KeSurface& target, bool halt, KeScreen* /*screen*/)
{
    DrawBorder(target, halt);
    // The key colour as background means none is filled, and what lies beneath stays visible.
    if (m_backgroundColour != KeSurface::KeyColor) {
        target.Rect(static_cast<int32_t>(m_x + m_borderRows), static_cast<int32_t>(m_y + m_borderColumns),
                    static_cast<int32_t>(static_cast<float>(m_width) - 2.0f * m_borderRows),
                    static_cast<int32_t>(static_cast<float>(m_height) - 2.0f * m_borderColumns), m_backgroundColour,
                    true, halt, m_backgroundAlpha);
    }
    // A half-second blink on the game's clock; held keys keep the caret on.
    const bool blinkOn = GetMilliseconds() % 1000 < 500 || (m_input != nullptr && m_input->AnyKey());
    // Drawn after the background, which would cover it, and before the label, so the glyphs land
    // on top of the caret block.
    if (IsEnabled() && IsFocused() && blinkOn) {
        DrawCaret(target, halt);
    }
    target.BlitKeyed(*m_label, static_cast<int32_t>(m_x + m_marginX), static_cast<int32_t>(m_y + m_marginY), halt,
                     KeSurface::KeyColor);
    // Comes last so that border, background and text are dimmed together.
    if (!IsEnabled()) {
        target.MultiplyRect(static_cast<int32_t>(m_x), static_cast<int32_t>(m_y), m_width, m_height, 0.5f, halt);
    }
}
