#include "EngineTop/KeApp.h"

#include "App/KeRegistry.h"
#include "App/KeSetting.h"
#include "Audio/KeAudioManager.h"
#include "EngineTop/KeConsole.h"
#include "EngineTop/KeStartupLoader.h"
#include "Input/KeEventPump.h"
#include "Input/KeInput.h"
#include "Platform/Memory.h"
#include "Platform/QuitSignals.h"
#include "Platform/WindowLoss.h"
#include "Screen/KeScreen.h"
#include "Screen/Surface/KePNGFile.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

namespace {
constexpr const char* kEngineFingerprint = "[QAX5520::QUILMA::v1.0]";
constexpr int32_t kPreloadWorkers = 3;
KeApp* g_application = nullptr;

std::string ApplicationErrorSuffix()
{
    KeRegistry* settings = g_application != nullptr ? g_application->Registry() : nullptr;
    return settings != nullptr ? settings->GetString(KeSetting::ErrorMessageSuffix) : std::string();
}
} // namespace

KeApp::KeApp() : m_registry(std::make_unique<KeRegistry>()) {}

KeApp::~KeApp()
{
    KeApp::Shutdown();
}

KeApp* KeApp::Instance()
{
    return g_application;
}

void KeApp::SetInstance(KeApp* app)
{
    g_application = app;
    KePNGFile::SetHaltSuffixSource(app != nullptr ? &ApplicationErrorSuffix : nullptr);
}

void KeApp::SetArguments(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i) {
        m_arguments.emplace_back(argv[i]);
    }
}

void KeApp::SetWindowSize(int32_t width, int32_t height)
{
    m_windowWidth = width;
    m_windowHeight = height;
}

void KeApp::LogStep(const char* line)
{
    if (m_registry->GetInt(KeSetting::DebugInfo) == 1) {
        std::printf("%s", line);
    }
}

uint32_t KeApp::StartSdlSubsystems()
{
    KeRegistry& settings = *m_registry;
    uint32_t started = 0;
    if (settings.GetInt(KeSetting::UseScreen) == 1 && KeScreen::StartVideoSubsystem()) {
        started |= SDL_INIT_VIDEO;
    }
    for (const auto& [setting, subsystem] :
         {std::pair{KeSetting::UseTimer, SDL_INIT_TIMER}, std::pair{KeSetting::UseAudio, SDL_INIT_AUDIO}}) {
        if (settings.GetInt(setting) == 1 && SDL_InitSubSystem(subsystem) == 0) {
            started |= subsystem;
        }
    }
    return started;
}

void KeApp::Init()
{
    std::printf("App Fingerprint: %s\n", kEngineFingerprint);
    // SDL first: bringing its subsystems up may fork a helper (the desktop
    // bus's, a sound server), and a child forked while a loader's worker is
    // inside the allocator can stay stuck on its locks, the window never opening.
    const uint32_t heldForTheStart = StartSdlSubsystems();
    // Decoded and read meanwhile: the screen's context and shaders take the
    // main thread for most of the start. Their blocks are freed on other
    // threads than those that made them, so they must not stay in a heap.
    platform::KeepLargeBlocksMapped();
    KeStartupLoader::Start(m_preloadFolders, kPreloadWorkers);
    m_quitRequested = false;
    KeRegistry& settings = *m_registry;
    if (settings.GetInt(KeSetting::UseConsole) == 1) {
        LogStep("Creating Console..\n");
        m_console = std::make_unique<KeConsole>();
    }
    if (settings.GetInt(KeSetting::UseTimer) == 1) {
        LogStep("Initializing Timer..\n");
        SDL_Init(SDL_INIT_TIMER);
        // The first frame runs from here, however long ago SDL's counter started.
        m_lastTicks = static_cast<float>(static_cast<double>(SDL_GetTicks()));
    }
    m_frameTime = 0.0f;
    if (settings.GetInt(KeSetting::UseScreen) == 1) {
        LogStep("Creating Screen..\n");
        m_screen = std::make_unique<KeScreen>(
            m_windowWidth, m_windowHeight,
            KeScreenOptions{.requireOpenGL = settings.GetInt(KeSetting::RequireOpenGL) == 1,
                            .fullscreen = settings.GetInt(KeSetting::LaunchFullscreen) == 1,
                            .centred = settings.GetInt(KeSetting::LaunchCentered) == 1,
                            .windowIconPath = settings.GetString(KeSetting::WindowIcon),
                            .errorMessageSuffix = settings.GetString(KeSetting::ErrorMessageSuffix)});
        if (settings.GetInt(KeSetting::UseInput) == 1) {
            LogStep("Initializing Input..\n");
            m_input = std::make_unique<KeInput>(m_screen.get());
            m_screen->SetInput(m_input.get());
        }
    }
    if (settings.GetInt(KeSetting::UseAudio) == 1) {
        LogStep("Initializing Audio..\n");
        m_audioManager = std::make_unique<KeAudioManager>(settings.GetInt(KeSetting::DebugAudio) == 1,
                                                          settings.GetString(KeSetting::ErrorMessageSuffix));
    }
    // Each service holds what it started itself.
    SDL_QuitSubSystem(heldForTheStart);
}

bool KeApp::IsQuitRequested() const
{
    // A window taken away ends the game as a closed one does.
    if (m_quitRequested || platform::QuitSignalReceived() || platform::WindowLost()) {
        return true;
    }
    // A closed window asks the event pump to quit.
    return m_input && m_registry->GetInt(KeSetting::UseInput) != 0 && m_input->Pump()->IsQuitRequested();
}

bool KeApp::IsQuitRequestedNow()
{
    if (m_input && m_registry->GetInt(KeSetting::UseInput) != 0) {
        m_input->Pump()->NoteQuitEvent();
    }
    return IsQuitRequested();
}

void KeApp::UpdateFrameTime()
{
    const float now = static_cast<float>(static_cast<double>(SDL_GetTicks()));
    m_frameTime = (now - m_lastTicks) * 0.001f;
    m_lastTicks = now;
}

template <typename Part>
void KeApp::ShutDownPart(const char* setting, const char* step, std::unique_ptr<Part>& part)
{
    if (m_registry->GetInt(setting) == 1) {
        LogStep(step);
    }
    part.reset();
}

void KeApp::Shutdown()
{
    if (m_engineShutDown) {
        return;
    }
    m_engineShutDown = true;
    KeStartupLoader::Finish();
    ShutDownPart(KeSetting::UseAudio, "Shutting down Audio..\n", m_audioManager);
    ShutDownPart(KeSetting::UseInput, "Shutting down Input..\n", m_input);
    ShutDownPart(KeSetting::UseScreen, "Shutting down Screen..\n", m_screen);
    ShutDownPart(KeSetting::UseConsole, "Shutting down Console..\n", m_console);
    LogStep("Shutting down Registry..\n");
    m_registry.reset();
}

void RunApplication()
{
    KeApp* app = KeApp::Instance();
    app->Init();
    app->Create();
    KeStartupLoader::Finish();
    // What the loads freed, on the workers and here, is not kept resident.
    platform::ReturnFreeMemory();
    while (!app->IsQuitRequested()) {
        app->Frame();
    }
    app->Shutdown();
    KeApp::SetInstance(nullptr);
    delete app;
}
