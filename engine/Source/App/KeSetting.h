/*
 * Gives each engine settings key one spelling as a named compile-time constant, so that a mistyped
 * name fails to compile where a mistyped string literal would not. The constants are inline, so
 * this header can be included in many source files without duplicate definitions.
 */
#pragma once

// The engine's settings keys; what the engine does with each is in KeApp::Init
// and KeApp::Shutdown.
namespace KeSetting {
inline constexpr const char* UseConsole = "KE_USE_CONSOLE";
inline constexpr const char* UseTimer = "KE_USE_TIMER";
inline constexpr const char* UseScreen = "KE_USE_SCREEN";
inline constexpr const char* UseInput = "KE_USE_INPUT";
inline constexpr const char* UseAudio = "KE_USE_AUDIO";
inline constexpr const char* RequireOpenGL = "KE_REQUIRE_OPENGL";
inline constexpr const char* LaunchFullscreen = "KE_LAUNCH_FULLSCREEN";
inline constexpr const char* LaunchCentered = "KE_LAUNCH_CENTERED";
inline constexpr const char* DebugAudio = "KE_DEBUG_AUDIO";
inline constexpr const char* DebugInfo = "KE_DEBUG_INFO";
inline constexpr const char* AppFingerprint = "KE_APP_FINGERPRINT";
inline constexpr const char* WindowIcon = "KE_WINDOW_ICON";
inline constexpr const char* ErrorMessageSuffix = "KE_ERROR_MESSAGE_SUFFIX";
} // namespace KeSetting
