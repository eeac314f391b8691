/*
 * Drives a text input frame by frame with scripted keys, clicks and a hand-set clock, and checks
 * the text and caret that result. Make builds a focused field over the fixture's shared frames and
 * style, and Press plays one whole frame, with the field's Update reading the keys from the
 * frames' input. Tests that need several keystrokes in one frame queue them first, then call Next
 * and Update themselves. Timing tests hold a key and advance the manual clock.
 */
#include "Forms/KeTextInput.h"

#include "Forms/KeForm.h"
#include "Platform/Clipboard.h"
#include "Screen/Surface/KeSurface.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"
#include "engine/Forms/InputFrames.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace {

// While alive, Ctrl+V pastes text (UTF-8) instead of the system's clipboard.
class ManualClipboard {
public:
    explicit ManualClipboard(std::string utf8) { platform::SetManualClipboard(true, std::move(utf8)); }
    ~ManualClipboard() { platform::SetManualClipboard(false); }
    // A copy's destructor would switch the manual clipboard off while the first object still
    // counts on it, so copying is ruled out.
    ManualClipboard(const ManualClipboard&) = delete;
    ManualClipboard& operator=(const ManualClipboard&) = delete;
};

// A focused input at (20, 30), margins 6, driven one frame at a time.
class KeTextInputFixture : public testing::Test {
protected:
    void Make(std::string text, int32_t maxLength = 19)
    {
        // The text's top left corner comes out at (26, 36), position plus margins, which the click
        // and caret tests rely on.
        m_field = std::make_unique<KeTextInput>(&m_frames.input, &m_style,
                                                KeTextInputOptions{.x = 20.0f,
                                                                   .y = 30.0f,
                                                                   .width = 220,
                                                                   .marginX = 6.0f,
                                                                   .marginY = 6.0f,
                                                                   .backgroundColour = 0xFFFFFF,
                                                                   .maxLength = maxLength,
                                                                   .repeatIntervalMs = 25,
                                                                   .initialText = std::move(text)});
        m_field->SetFocused(true);
    }

    // One frame with the keys pressed (and the modifiers held).
    void Press(std::initializer_list<int> keys, std::initializer_list<int> modifiers = {})
    {
        // The modifiers go down before the keys so that each stroke is seen with them, and come up
        // after the update so that they don't carry over into the next Press.
        m_frames.Hold(modifiers);
        m_frames.Press(keys);
        m_field->Update(m_frames.input, nullptr, true);
        m_frames.Hold(modifiers, false);
    }

    // The field is given pointers to the frames' input and the style, so it is declared last and
    // destroyed first.
    InputFrames m_frames;
    KeTextStyle m_style;
    std::unique_ptr<KeTextInput> m_field;
};

} // namespace

TEST_F(KeTextInputFixture, TypesTheUsLayoutOneCharacterAFrame)
{
    const int shift = SDL_SCANCODE_LSHIFT;
    const struct {
        std::initializer_list<int> keys;
        std::initializer_list<int> modifiers;
        const char* typed;
    } cases[] = {
        {{SDL_SCANCODE_A}, {}, "a"},
        {{SDL_SCANCODE_A}, {shift}, "A"},
        {{SDL_SCANCODE_A}, {SDL_SCANCODE_LCTRL}, "a"},
        {{SDL_SCANCODE_3}, {shift}, "3"},
        {{SDL_SCANCODE_0}, {}, "0"},
        {{SDL_SCANCODE_0}, {shift}, ")"},
        {{SDL_SCANCODE_2}, {SDL_SCANCODE_RSHIFT}, "@"},
        {{SDL_SCANCODE_MINUS}, {}, ""},
        {{SDL_SCANCODE_MINUS}, {shift}, "_"},
        {{SDL_SCANCODE_SEMICOLON}, {}, ";"},
        {{SDL_SCANCODE_SEMICOLON}, {shift}, ":"},
        {{SDL_SCANCODE_SLASH}, {shift}, "?"},
        {{SDL_SCANCODE_PERIOD}, {shift}, "."},
        {{SDL_SCANCODE_BACKSLASH}, {}, "\\"},
        {{SDL_SCANCODE_SPACE}, {}, " "},
        {{SDL_SCANCODE_KP_1}, {}, ""},
        {{SDL_SCANCODE_APOSTROPHE}, {}, ""},
        {{SDL_SCANCODE_EQUALS}, {}, ""},
        {{SDL_SCANCODE_COMMA, SDL_SCANCODE_A}, {}, ",a"}, // each key that went down, in order
        {{SDL_SCANCODE_A, SDL_SCANCODE_COMMA}, {}, "a,"},
    };
    for (const auto& c : cases) {
        Make("");
        Press(c.keys, c.modifiers);
        EXPECT_EQ(m_field->Text(), c.typed) << "expected " << c.typed;
    }
}

// A slow frame: the keys went down one after another since the last one, a
// capital among them with Shift already up again by the frame.
TEST_F(KeTextInputFixture, KeysThatWentDownInOneFrameTypeInOrderEachWithItsShift)
{
    // Five letters go down but the limit is 4, so the last one, i, has to be dropped.
    Make("", 4);
    testinput::ScriptedEvents& keys = m_frames.events;
    keys.KeyDown(SDL_SCANCODE_LSHIFT);
    keys.Tap(SDL_SCANCODE_C);
    keys.KeyUp(SDL_SCANCODE_LSHIFT);
    for (const SDL_Scancode key : {SDL_SCANCODE_H, SDL_SCANCODE_R, SDL_SCANCODE_R, SDL_SCANCODE_I}) {
        keys.Tap(key);
    }
    m_frames.Next();
    m_field->Update(m_frames.input, nullptr, true);
    EXPECT_EQ(m_field->Text(), "Chrr") << "up to the length limit";
    m_frames.Next();
    m_field->Update(m_frames.input, nullptr, true);
    EXPECT_EQ(m_field->Text(), "Chrr") << "nothing twice";
}

// A quick hand's edits within one frame count as its letters do: each
// keystroke once, in order, whatever else went down in that frame.
TEST_F(KeTextInputFixture, EditKeysThatWentDownInOneFrameActEachInTurn)
{
    // Rows are start text, keystrokes, resulting text and caret. In the third, two Lefts move the
    // caret from 4 to 2, then Delete takes c and the keypad's period takes d. In the fourth, Home
    // and Right put the caret at 1, x makes "axb", and End moves to 3 before y is added.
    const struct {
        const char* text;
        std::initializer_list<SDL_Scancode> strokes;
        const char* edited;
        int32_t caret;
    } cases[] = {
        {"CAbc", {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE}, "CA", 2},
        {"CAbc",
         {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE},
         "",
         0},
        {"abcd", {SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD}, "ab", 2},
        {"ab", {SDL_SCANCODE_HOME, SDL_SCANCODE_RIGHT, SDL_SCANCODE_X, SDL_SCANCODE_END, SDL_SCANCODE_Y}, "axby", 4},
        {"", {SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_C}, "ac", 2},
    };
    for (const auto& c : cases) {
        Make(c.text);
        for (const SDL_Scancode key : c.strokes) {
            m_frames.Tap(key);
        }
        m_frames.Next();
        m_field->Update(m_frames.input, nullptr, true);
        EXPECT_EQ(m_field->Text(), c.edited) << "from " << c.text;
        EXPECT_EQ(m_field->Caret(), c.caret) << "from " << c.text;
        m_frames.Next();
        m_field->Update(m_frames.input, nullptr, true);
        EXPECT_EQ(m_field->Text(), c.edited) << "nothing twice, from " << c.text;
    }
}

// The caret is an index between characters, from 0 to the text's length. Backspace removes the
// character before it and moves it back; Delete removes the one after it.
TEST_F(KeTextInputFixture, EditsAtTheCaret)
{
    Make("abcd");
    EXPECT_EQ(m_field->Caret(), 4);
    Press({SDL_SCANCODE_LEFT});
    Press({SDL_SCANCODE_BACKSPACE});
    EXPECT_EQ(m_field->Text(), "abd");
    EXPECT_EQ(m_field->Caret(), 2);
    Press({SDL_SCANCODE_X});
    EXPECT_EQ(m_field->Text(), "abxd");
    EXPECT_EQ(m_field->Caret(), 3);
    Press({SDL_SCANCODE_DELETE});
    EXPECT_EQ(m_field->Text(), "abx");
    Press({SDL_SCANCODE_KP_PERIOD}); // at the end: nothing to delete
    EXPECT_EQ(m_field->Text(), "abx");
    Press({SDL_SCANCODE_HOME});
    EXPECT_EQ(m_field->Caret(), 0);
    // Neither key has anywhere to go at caret 0, so text and caret must both stay as they are.
    Press({SDL_SCANCODE_BACKSPACE});
    Press({SDL_SCANCODE_LEFT});
    EXPECT_EQ(m_field->Text(), "abx");
    EXPECT_EQ(m_field->Caret(), 0);
    Press({SDL_SCANCODE_KP_PERIOD});
    EXPECT_EQ(m_field->Text(), "bx");
    Press({SDL_SCANCODE_END});
    Press({SDL_SCANCODE_RIGHT});
    EXPECT_EQ(m_field->Caret(), 2);
}

// With the space at index 2, the caret goes 5, 2, 0 leftwards and 0, 2, 5 rightwards: a jump stops
// at the space itself, or at the text's start or end when no space is left.
TEST_F(KeTextInputFixture, CtrlArrowsJumpToTheSpaceBetweenWords)
{
    Make("ab cd");
    const int ctrl = SDL_SCANCODE_LCTRL;
    Press({SDL_SCANCODE_LEFT}, {ctrl});
    EXPECT_EQ(m_field->Caret(), 2);
    Press({SDL_SCANCODE_LEFT}, {ctrl});
    EXPECT_EQ(m_field->Caret(), 0);
    Press({SDL_SCANCODE_RIGHT}, {SDL_SCANCODE_RCTRL});
    EXPECT_EQ(m_field->Caret(), 2);
    Press({SDL_SCANCODE_RIGHT}, {ctrl});
    EXPECT_EQ(m_field->Caret(), 5);
    EXPECT_EQ(m_field->Text(), "ab cd");
}

TEST_F(KeTextInputFixture, TheLengthLimitStopsTypingAndCutsAPaste)
{
    Make("ab", 5);
    for (int i = 0; i < 4; ++i) {
        Press({SDL_SCANCODE_Z});
    }
    EXPECT_EQ(m_field->Text(), "abzzz");

    Make("ab", 5);
    // The caret at 1 makes the paste land between a and b, and the limit leaves room for 5 - 2 = 3
    // characters. So "012" goes in, the caret follows it to 4, and the b behind it is kept rather
    // than overwritten.
    Press({SDL_SCANCODE_LEFT});
    ManualClipboard clipboard("0123456789");
    Press({SDL_SCANCODE_V}, {SDL_SCANCODE_LCTRL});
    EXPECT_EQ(m_field->Text(), "a012b");
    EXPECT_EQ(m_field->Caret(), 4);
    Press({SDL_SCANCODE_V}, {SDL_SCANCODE_LCTRL});
    EXPECT_EQ(m_field->Text(), "a012b") << "no room, nothing changes";
}

TEST_F(KeTextInputFixture, PastedTextKeepsOnlyWhatTheInputCanTypeOrDraw)
{
    Make("");
    // Line ends, a tab, U+0087 (the packet end byte in Latin-1), accents the
    // font has no glyph for, a character beyond Latin-1 and a broken sequence.
    ManualClipboard clipboard("Zo\xC3\xAB\r\n\t\xC3\x89t\xC3\xA9\xC2\x87#ok\xF0\x9F\x98\x80\xC3!");
    Press({SDL_SCANCODE_V}, {SDL_SCANCODE_RCTRL});
    // The result holds one Latin-1 byte per character. The É arrives as the two bytes C3 89 and is
    // kept as C9, while ë and é are dropped. The lone C3 near the end is skipped without
    // swallowing the "!" behind it. That leaves eight characters, hence the caret at 8.
    EXPECT_EQ(m_field->Text(), "Zo\xC9t#ok!");
    EXPECT_EQ(m_field->Caret(), 8);
}

TEST_F(KeTextInputFixture, AClickPlacesTheCaretOnTheRowUnderTheMouse)
{
    // Mixed case at size 2: glyphs are 17 pixels high but cells only 9 wide,
    // so rows must be found by the line pitch (17 + line height 2).
    m_style.Size(2);
    m_style.LineHeight(2);
    m_style.MaxWidth(45); // five characters a line
    Make("aaaa bbbb cccc", 40);
    // The breaks are the indices of the two spaces, so the rows start at 5 and 10. The caret
    // values below only hold for this layout, hence the ASSERT.
    ASSERT_EQ(m_field->Label().LineBreaks(), (std::vector<int32_t>{4, 9}));
    KeForm form;
    form.Add(m_field.get());
    const auto clickFrame = [&](int x, int y) {
        m_frames.ClickAt(x, y);
        m_frames.Next();
        form.UpdateMouse(m_frames.input, false);
        m_field->Update(m_frames.input, nullptr, true);
    };
    form.SetEnabled(true);
    const int left = 26;                     // x + marginX
    const int top = 36;                      // y + marginY
    // Offset 25 falls into row 1 (19 to 37), which starts at index 5, and 21 pixels across is
    // column 2, so the caret goes to 5 + 2 = 7. A pitch taken from the cell width, 9 + 2 = 11,
    // would give row 2 instead.
    clickFrame(left + 2 * 10 + 1, top + 25); // third column of the second row
    EXPECT_EQ(m_field->Caret(), 7);
    clickFrame(left + 1 * 10 + 1, top + 40); // second column of the third row
    EXPECT_EQ(m_field->Caret(), 11);
    clickFrame(21, top + 2); // left of the text
    EXPECT_EQ(m_field->Caret(), 0);
    clickFrame(left + 200, top + 40);
    EXPECT_EQ(m_field->Caret(), 14) << "far right: the end of the text";
}

TEST_F(KeTextInputFixture, TheCaretBlinksOnTheGameClockAndStaysOnWhileAKeyIsHeld)
{
    m_style.Colour(0x123456);
    Make("");
    KeSurface target(300, 100);
    // Looks at one pixel, the top left of the text area, where the caret of an empty input stands.
    // The surface is cleared first so that a caret from an earlier draw can't be mistaken for this
    // one, and the mask drops the pixel's top byte.
    const auto caretShown = [&] {
        target.Fill(0);
        m_field->Draw(target, true, nullptr);
        return (target.Pixels()[target.Pitch() * 36 + 26] & 0xFFFFFF) == 0x123456;
    };
    testenv::ManualClock clock(10000);
    EXPECT_TRUE(caretShown());
    clock.Set(10499);
    EXPECT_TRUE(caretShown());
    clock.Set(10500);
    EXPECT_FALSE(caretShown());
    // The clock stays at 10500, in the hidden half of the blink, so only the held key can bring
    // the caret back.
    m_frames.Hold({SDL_SCANCODE_LSHIFT});
    m_frames.Next();
    EXPECT_TRUE(caretShown()) << "a held key keeps it on";
    m_frames.Hold({SDL_SCANCODE_LSHIFT}, false);
    m_frames.Next();
    // 11000 is in the shown half again, so in the checks below it is the lost focus or the
    // disabled state that hides the caret, not the blink.
    clock.Set(11000);
    m_field->SetFocused(false);
    m_field->SetHovered(true);
    EXPECT_FALSE(caretShown()) << "only a focused input shows it";
    m_field->SetFocused(true);
    m_field->SetEnabled(false);
    EXPECT_FALSE(caretShown()) << "nor a disabled one";
}

// A repeat needs strictly more than its limit. The press itself takes one of the ten letters; 300
// ms is not yet enough but 301 is. The time then counts from that repeat, so 25 ms is too short
// and 26 deletes again. The 25 comes from repeatIntervalMs in Make.
TEST_F(KeTextInputFixture, FocusBringsItsKeyRepeatSoAHeldBackspaceDeletesPerRepeat)
{
    testenv::ManualClock clock;
    Make("abcdefghij");
    m_frames.Hold({SDL_SCANCODE_BACKSPACE});
    const auto frame = [&](uint64_t ms) {
        clock.Advance(ms);
        m_frames.Next();
        m_field->Update(m_frames.input, nullptr, true);
        return m_field->Text().size();
    };
    EXPECT_EQ(frame(0), 9u);
    EXPECT_EQ(frame(300), 9u);
    EXPECT_EQ(frame(1), 8u) << "first repeat after 300 ms";
    EXPECT_EQ(frame(25), 8u);
    EXPECT_EQ(frame(1), 7u) << "then every 25 ms";
    m_field->SetFocused(false);
    EXPECT_EQ(frame(26), 7u) << "an unfocused input ignores keys";
}

// A held key sends no new key down: its repeats type from the keys held, one
// character a frame however many keys repeat, with the Shift held then.
TEST_F(KeTextInputFixture, AHeldKeyTypesAgainAtEachRepeat)
{
    testenv::ManualClock clock;
    Make("");
    const auto frame = [&](uint64_t ms) {
        clock.Advance(ms);
        m_frames.Next();
        m_field->Update(m_frames.input, nullptr, true);
        return m_field->Text();
    };
    m_frames.Hold({SDL_SCANCODE_LSHIFT, SDL_SCANCODE_A});
    EXPECT_EQ(frame(0), "A");
    EXPECT_EQ(frame(300), "A");
    EXPECT_EQ(frame(1), "AA") << "first repeat after 300 ms";
    m_frames.Hold({SDL_SCANCODE_LSHIFT}, false);
    EXPECT_EQ(frame(26), "AAa") << "then every 25 ms, with the Shift of the moment";
    m_frames.Hold({SDL_SCANCODE_B});
    EXPECT_EQ(frame(1), "AAab");
    // By now A is past its 25 ms and B past its 300 ms, yet a single a is all that gets typed.
    EXPECT_EQ(frame(400), "AAaba") << "two keys repeating type one character";
}

TEST_F(KeTextInputFixture, APasswordIsMaskedButCommitsItsText)
{
    Make("secret");
    m_field->SetPasswordMode();
    Press({SDL_SCANCODE_1});
    m_field->CommitValue();
    EXPECT_TRUE(m_field->IsPassword());
    EXPECT_TRUE(m_field->Label().PasswordMask());
    EXPECT_EQ(m_field->GetValue(), "secret1");
}

TEST_F(KeTextInputFixture, ADisabledInputIgnoresEveryKey)
{
    Make("ab");
    m_field->SetEnabled(false);
    Press({SDL_SCANCODE_BACKSPACE});
    Press({SDL_SCANCODE_C});
    EXPECT_EQ(m_field->Text(), "ab");
    // Only keys are shut out: Clear and SetText still work from code, and move the caret to the
    // start and to the end of the new text.
    m_field->Clear();
    EXPECT_EQ(m_field->Caret(), 0);
    m_field->SetText("xyz");
    EXPECT_EQ(m_field->Caret(), 3);
}
