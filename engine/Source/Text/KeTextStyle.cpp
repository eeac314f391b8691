/*
 * Range-checks the numeric parameters of a text style. Each setter passes its field, the new
 * value, the two bounds and a Limit with its wording to SetChecked. That function stores a value
 * in range, and for any other calls KeFatalHalt with a caption and a message built from the
 * wording.
 */
#include "Text/KeTextStyle.h"

#include "App/KeFatalHalt.h"

#include <string>

namespace {

// What one setter reports: the words of its captions and texts.
struct Limit {
    const char* captionName; // "Text size", "Text Weight", ...
    const char* textName;    // "Size", "Weight", ...
    const char* setter;      // "KeTextStyle::Size", ...
};

// Stores value when it lies in [low, high] (high < 0: no upper limit).
void SetChecked(int32_t& field, int32_t value, int32_t low, int32_t high, const Limit& limit)
{
    // Stays null for a value in range, so it is both the verdict and the word put into the
    // message.
    const char* which = nullptr;
    if (value < low) {
        which = "small";
    } else if (high >= 0 && value > high) {
        which = "large";
    }
    if (which != nullptr) {
        // Size(101) gives the caption "Halt: Text size too large" and the message "App halted when
        // loading text. Size is too large. (KeTextStyle::Size)".
        KeFatalHalt(std::string("Halt: ") + limit.captionName + " too " + which,
                    std::string("App halted when loading text. ") + limit.textName + " is too " + which + ". (" +
                        limit.setter + ")");
    }
    field = value;
}

constexpr Limit kSize{"Text size", "Size", "KeTextStyle::Size"};
constexpr Limit kWeight{"Text Weight", "Weight", "KeTextStyle::Weight"};
constexpr Limit kLetterSpacing{"Text letter spacing", "Letter spacing", "KeTextStyle::LetterSpacing"};
constexpr Limit kLineHeight{"Text line height", "Line height", "KeTextStyle::LineHeight"};
constexpr Limit kMaxWidth{"Text maximum width", "Maximum width", "KeTextStyle::MaxWidth"};
constexpr Limit kMaxHeight{"Text maximum height", "Maximum height", "KeTextStyle::MaxHeight"};

} // namespace

void KeTextStyle::Size(int32_t value)
{
    SetChecked(m_size, value, 1, 100, kSize);
}

void KeTextStyle::Weight(int32_t value)
{
    SetChecked(m_weight, value, 1, 100, kWeight);
}

void KeTextStyle::LetterSpacing(int32_t value)
{
    SetChecked(m_letterSpacing, value, 0, 100, kLetterSpacing);
}

void KeTextStyle::LineHeight(int32_t value)
{
    SetChecked(m_lineHeight, value, 0, 100, kLineHeight);
}

void KeTextStyle::MaxWidth(int32_t value)
{
    // The -1 switches the upper test off, so only negative widths are refused; 0 must pass because
    // it turns wrapping off.
    SetChecked(m_maxWidth, value, 0, -1, kMaxWidth);
}

void KeTextStyle::MaxHeight(int32_t value)
{
    SetChecked(m_maxHeight, value, 0, -1, kMaxHeight);
}
