/*
 * Puts synthetic key events on SDL's own queue for tests and then has the input's pump read them.
 * Push turns each character into a scancode and sends its down and up through the local PushKey
 * helper; Drain then polls the pump of the given KeInput to take them in.
 */
#include "engine/Forms/KeyBurst.h"

#include "Input/KeEventPump.h"
#include "Input/KeInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>

namespace keyburst {
namespace {

void PushKey(Uint32 type, SDL_Scancode scancode, bool shift)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

SDL_Scancode ScancodeOf(char c)
{
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
    const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'z') {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (lower - 'a'));
    }
    // SDL numbers 1 to 9 in a row and puts 0 after 9, so 0 can't be computed like the others,
    // where '3' gives SDL_SCANCODE_1 + 2.
    if (c == '0') {
        return SDL_SCANCODE_0;
    }
    if (c >= '1' && c <= '9') {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
    }
    return c == '\n' ? SDL_SCANCODE_RETURN : SDL_SCANCODE_SPACE;
}

} // namespace

void Push(const std::string& text)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (const char c : text) {
        const bool shift = std::isupper(static_cast<unsigned char>(c)) != 0;
        if (shift) {
            PushKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, true);
        }
        PushKey(SDL_KEYDOWN, ScancodeOf(c), shift);
        PushKey(SDL_KEYUP, ScancodeOf(c), shift);
        if (shift) {
            PushKey(SDL_KEYUP, SDL_SCANCODE_LSHIFT, false);
        }
    }
}

void PushKey(int scancode)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    PushKey(SDL_KEYDOWN, static_cast<SDL_Scancode>(scancode), false);
    PushKey(SDL_KEYUP, static_cast<SDL_Scancode>(scancode), false);
}

void Drain(KeInput& input)
{
    input.Pump()->Poll();
}

void IntoNextFrame(KeInput& input, const std::string& text)
{
    Push(text);
    Drain(input);
}

} // namespace keyburst
