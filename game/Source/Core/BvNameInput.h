#pragma once

#include <cstdint>
#include <memory>

class KeInput;
class KeTextInput;
class KeTextStyle;

// The name box of the game's name prompts (a new record, a level's name):
// black text of size 2 on light grey, 15 characters, fast key repeat, in
// the middle of a width x height screen, form name "ipt_name".
std::unique_ptr<KeTextStyle> MakeNameInputStyle();
std::unique_ptr<KeTextInput> MakeNameInput(KeInput* input, const KeTextStyle* style, int32_t width, int32_t height);
