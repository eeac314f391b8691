/*
 * Defines the shared screen size, zero until start-up sets it.
 */
#include "Core/BvScreenSize.h"

int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
