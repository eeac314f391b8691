/*
 * Forwards to a platform call that must never return, as KeFatalHalt is noreturn.
 */
#include "App/KeFatalHalt.h"

#include "Platform/MessageWindow.h"

void KeFatalHalt(const std::string& caption, const std::string& text)
{
    platform::ShowFatalMessage(caption, text);
}
