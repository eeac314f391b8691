/*
 * Prints the escaped start, then a bare line end or, from 201 bytes on, the whole length as well.
 */
#include "Web/BvLoggedText.h"

#include "App/KeUtilities.h"

#include <cstdio>
#include <string>

void PrintLoggedText(std::string_view shown, size_t wholeLength)
{
    const std::string text(shown);
    PrintEscaped(static_cast<int32_t>(text.size()), false, text);
    if (wholeLength <= kLoggedTextLength) {
        std::printf("\n");
        return;
    }
    std::printf("... (%zu bytes)\n", wholeLength);
}
