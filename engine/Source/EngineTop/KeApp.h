#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class KeAudioManager;
class KeConsole;
class KeInput;
class KeRegistry;
class KeScreen;

// The engine's application. The engine knows the application only through
// this class: Init reads the settings registry and creates the services,
// RunApplication drives Create, Frame (until a quit is requested) and Shutdown.
class KeApp {
public:
    KeApp();
    KeApp(const KeApp&) = delete;
    KeApp& operator=(const KeApp&) = delete;
    virtual ~KeApp();

    virtual void Create() = 0;
    virtual void Frame() = 0;
    // The engine's shut-down. An application that overrides it tears down its
    // own objects there; the engine's part then runs from the destructor.
    // It runs once, however often it is called.
    virtual void Shutdown();

    void SetArguments(int argc, char** argv);
    void Init();
    bool IsQuitRequested() const;
    // The same for work that holds the main thread inside a frame: a closed
    // window is noticed without waiting for the next frame's events.
    bool IsQuitRequestedNow();
    void UpdateFrameTime();

    void RequestQuit() { m_quitRequested = true; }

    KeScreen* Screen() const { return m_screen.get(); }
    KeInput* Input() const { return m_input.get(); }
    KeAudioManager* AudioManager() const { return m_audioManager.get(); }
    KeRegistry* Registry() const { return m_registry.get(); }
    KeConsole* Console() const { return m_console.get(); }

    void SetWindowSize(int32_t width, int32_t height);
    // Data folders whose pictures and sounds Init begins to load on worker
    // threads; the run loop drops what the start-up did not take.
    void SetPreloadFolders(std::vector<std::string> folders) { m_preloadFolders = std::move(folders); }

    float FrameTime() const { return m_frameTime; }
    void SetFrameTime(float seconds) { m_frameTime = seconds; }

    // The process-wide application pointer, set by whoever creates the one application.
    static KeApp* Instance();
    static void SetInstance(KeApp* app);

private:
    void LogStep(const char* line);
    // The SDL subsystems that the settings ask for, before any other thread
    // of the start runs; the flags of those that came up.
    uint32_t StartSdlSubsystems();
    // Frees a part, whatever its setting says by now; its step is logged
    // while the setting is on.
    template <typename Part>
    void ShutDownPart(const char* setting, const char* step, std::unique_ptr<Part>& part);

    std::unique_ptr<KeScreen> m_screen;
    std::unique_ptr<KeInput> m_input;
    std::unique_ptr<KeAudioManager> m_audioManager;
    std::unique_ptr<KeRegistry> m_registry;
    std::unique_ptr<KeConsole> m_console;
    bool m_quitRequested = false;
    int32_t m_windowWidth = 0;
    int32_t m_windowHeight = 0;
    float m_lastTicks = 0.0f;
    float m_frameTime = 0.0f;
    std::vector<std::string> m_arguments;
    std::vector<std::string> m_preloadFolders;
    bool m_engineShutDown = false;
};

// The run loop: Init, Create, frames until a quit request, Shutdown, delete.
void RunApplication();
