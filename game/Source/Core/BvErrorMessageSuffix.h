#pragma once

// Appended to the text of the game's error messages (and handed to the engine
// as its KE_ERROR_MESSAGE_SUFFIX setting).
inline constexpr const char* BvErrorMessageSuffix = "\n\nPlease download the latest version or contact Mossgrove.";
