/*
 * Connects the game to the engine: one function publishes the application object, and the entry
 * point then passes it the arguments, fills its registry and runs it. The object has to be
 * published first, since the other two functions dereference the instance without a check.
 */
#include "Top/GameEntry.h"

#include "App/KeRegistry.h"
#include "App/KeSetting.h"
#include "Core/BvErrorMessageSuffix.h"
#include "Top/KaApp.h"

void CreateApplicationObject()
{
    KeApp::SetInstance(new KaApp);
}

void ConfigureApplication()
{
    KeRegistry& settings = *KeApp::Instance()->Registry();
    settings.SetString(KeSetting::AppFingerprint, "[QAX3391::QUILMA::v1.0]");
    settings.SetInt(KeSetting::UseTimer, 1);
    settings.SetInt(KeSetting::UseScreen, 1);
    settings.SetInt(KeSetting::UseInput, 1);
    settings.SetInt(KeSetting::UseAudio, 1);
    settings.SetInt(KeSetting::RequireOpenGL, 0);
    settings.SetInt(KeSetting::LaunchFullscreen, 0);
    settings.SetInt(KeSetting::LaunchCentered, 1);
    settings.SetInt(KeSetting::UseConsole, 0);
    settings.SetString(KeSetting::WindowIcon, "Assets/Icon.png");
    settings.SetInt(KeSetting::DebugAudio, 1);
    settings.SetInt(KeSetting::DebugInfo, 1);
    settings.SetString(KeSetting::ErrorMessageSuffix, BvErrorMessageSuffix);
}

extern "C" int SDL_main(int argc, char* argv[])
{
    KeApp::Instance()->SetArguments(argc, argv);
    // The settings go in before the run starts, so that start-up can read them.
    ConfigureApplication();
    RunApplication();
    return 0;
}
