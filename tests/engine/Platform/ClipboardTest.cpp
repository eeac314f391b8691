#include "Platform/Clipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

TEST(Clipboard, Utf8BecomesLatin1AndEverythingElseIsDropped)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xC3\x85", "caf\xE9 \xC5"},
        {"\xE2\x82\xAC"
         "5",
         "5"},                                // the euro sign is not Latin-1
        {"\xC0\x80x\xC1\xBF", "x"},           // overlong forms and stray continuation bytes
        {"a\xE2\x82", "a"},                   // cut short at the end
        {"\xF0\x9F\x98\x80\xC2\xA0", "\xA0"}, // four bytes skipped whole
    };
    for (const auto& [utf8, latin1] : cases) {
        EXPECT_EQ(platform::Utf8ToLatin1(utf8), latin1) << utf8;
    }
}

TEST(Clipboard, TheStandInReplacesTheSystemClipboardWhileOn)
{
    platform::SetManualClipboard(true, "caf\xC3\xA9");
    EXPECT_EQ(platform::ClipboardTextLatin1(), "caf\xE9");
    platform::SetManualClipboard(false);
    // Without SDL's video there is no clipboard: the text is empty, never a failure.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        EXPECT_EQ(platform::ClipboardTextLatin1(), "");
    }
}
