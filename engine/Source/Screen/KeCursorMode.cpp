/*
 * Defines the process-wide cursor variables and their values at start-up.
 */
#include "Screen/KeCursorMode.h"

KeCursorKind KeCursorMode = KeCursorArrow;
bool KeMouseOutsideWindow = false;
