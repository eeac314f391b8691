/*
 * Defines the two shared cursor globals with their start values.
 */
#include "Screen/KeCursorKind.h"

KeCursorKind KeCursorMode = KeCursorArrow;
bool KeMouseOutsideWindow = false;
