#include "Screen/KeCursorMode.h"

int32_t KeCursorMode = 0;
bool KeMouseOutsideWindow = false;
