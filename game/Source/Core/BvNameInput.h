#pragma once

#include <cstdint>
#include <memory>

class KeInput;
class KeTextInput;
class KeTextStyle;

// The name box of the game's name prompts (a new record, a level's name):
// black text of size 2 on light grey, fast key repeat, in the middle of a
// width x height screen, form name "ipt_name". It takes as many characters
// as the file that keeps the name stores (maxLength), so that no name is cut
// without a sign.
std::unique_ptr<KeTextStyle> MakeNameInputStyle();
std::unique_ptr<KeTextInput> MakeNameInput(KeInput* input, const KeTextStyle* style, int32_t width, int32_t height,
                                           int32_t maxLength);
