#pragma once

#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvHeld.h"
#include "Core/BvPartyMode.h"
#include "Core/BvScreenId.h"
#include "Core/BvSession.h"
#include "Input/KeKey.h"
#include "Top/BvLevelPasses.h"
#include "Top/BvPulse.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BvInputActions;
class BvLanguageList;
class BvLevelBrowser;
class BvLevelEditor;
class BvMultiplayerNetworkManager;
class BvOptions;
class BvSpriteSheet;
class BvTranslationTable;
class BvUiContainer;
class KaApp;
class KeImage;
class KeText;
class KeTexture;
class OvEnvironmentManager;
class OvGameplayManager;

// The game's central object: owns every long-lived game object, holds the
// state several subsystems share, and dispatches every frame. Handed to the
// floors below it as BvGameLinks by whoever makes them (the few services every
// screen reads reach it through KaAppCommander::Game()), and reached as itself
// by the top floor and the tests through KaAppCommander::C().
class BvCoordinator : public BvGameLinks {
public:
    // Tests build a coordinator without the game's start-up and lend it only
    // the objects they need (and keep owning them).
    struct BareForTests {};

    explicit BvCoordinator(KaApp* app);
    BvCoordinator(KaApp* app, BareForTests);
    BvCoordinator(const BvCoordinator&) = delete;
    BvCoordinator& operator=(const BvCoordinator&) = delete;
    ~BvCoordinator() override;

    KaApp* App() const { return m_app; }
    BvAppState AppState() const override;
    void SetAppState(BvAppState state) override;
    BvMenuDevices Devices() const override;
    float FrameTime() const override;
    void RequestQuit() override;
    bool QuitRequestedNow() override;

    // The coordinator's part of every frame: the menus, or the level drawn in
    // one or two passes with the editor or the race; the race time, restarts,
    // resets and the global hot keys; the overlay, the pulse and the pad history.
    void Frame();
    // The frame's dispatch on the application state, each as the frame runs
    // it, so that the tests of one screen run the game's own steps without a
    // window: the menus (and the highscores screen over them in
    // BvAppStateResults), or the level of the editor or the race in its
    // passes, then the editor's frame or the race screen's, and the HUD.
    // Without a screen the menus leave the viewport alone.
    void RunMenus(BvAppState state);
    BvLevelPasses::RedrawFlags DrawLevel(BvAppState state, bool threeD, bool shadows);

    // New level editor and gameplay manager; back to the editor when the race
    // was started from it, else to the menus.
    void ResetGame() override;
    // Takes up the options again after the options screen saved them.
    void ApplySettings() override;
    // Set by the race: the next frame resets the game (and, with restart, starts the next race).
    void RequestReset(bool restartAfterReset) override;
    bool ResetRequested() const { return m_resetRequested; }
    bool RestartAfterReset() const { return m_restartAfterReset; }

    void UpdatePulse();
    // The colour (0xRRGGBB) scaled by the pulse, for blinking highlights.
    uint32_t PulseColour(uint32_t colour) const override { return m_pulse.Colour(colour); }
    // The duration as a number and a translated unit: seconds with 3
    // decimals, from a minute on minutes with 5, from an hour on hours with 7.
    std::string FormatDuration(float seconds) const override;
    // The attached multiplayer client's frame; nothing while none is attached.
    void UpdateMultiplayer();

    // A new UI container in place of the current one, whose screens are
    // deleted when the next frame starts.
    void ReplaceUiContainer();

    // Loads the character picture of a block size into the player tables (the
    // enemy tables with enemy), with its texture; returns the texture.
    KeTexture* LoadCharacterSprites(int32_t blockSize, const std::string& path, bool enemy);
    // Loads a side picture (kept with the side images) as frame of the texture.
    void LoadCharacterSideSprites(KeTexture* texture, const std::string& path, int32_t frame);
    // Face 0 shows frame 0, the other five faces frame 1.
    static void BuildCharacterTextures(KeTexture* texture);
    // (x / screen width, y / screen height, 0).
    glm::vec3 ToScreenFraction(float x, float y) const;

    BvUiContainer* UiContainer() const override { return m_uiContainer.Get(); }
    OvEnvironmentManager* Environment() const override { return m_environment.Get(); }
    BvLevelEditor* Editor() const override { return m_editor.Get(); }
    BvPopup* Popup() const override;
    BvHighscoresManager* Highscores() const override;
    OvGameplayManager* Gameplay() const override { return m_gameplay.Get(); }
    BvLanguageList* Languages() const override { return m_languages.Get(); }
    BvTranslationTable* Translations() const override { return m_translations.Get(); }
    BvOptions* Options() const override { return m_options.Get(); }
    BvInputActions* InputActions() const override { return m_inputActions.Get(); }
    BvMultiplayerNetworkManager* Multiplayer() const { return m_multiplayer.get(); }

    // Lent by a test, which keeps owning what it lends: the object held before
    // (the coordinator's own is freed) gives way, and none lends nothing.
    void SetOptionsForTests(BvOptions* options);
    void SetTranslationsForTests(BvTranslationTable* translations);
    void SetLanguagesForTests(BvLanguageList* languages);
    void SetUiContainerForTests(BvUiContainer* container);
    // A race is run on the environment it was made with: after lending
    // another, a test races only on a race made since (ReplaceGameplay).
    void SetEnvironmentForTests(OvEnvironmentManager* environment);
    void SetInputActionsForTests(BvInputActions* actions);
    void SetGameplayForTests(OvGameplayManager* gameplay);
    void SetEditorForTests(BvLevelEditor* editor);
    // Nothing in the game attaches a race client; the coordinator's teardown
    // stops and frees the attached one.
    void AttachMultiplayerForTests(std::unique_ptr<BvMultiplayerNetworkManager> client);

    // Hands each object the objects it calls, as they are held now: the
    // environment (its own or a test's) the race and the popup, the front
    // end's menus the web client and their own level browser its links, its
    // own editor, the application's own web client and the attached race
    // client theirs. Run whenever one of them is made, replaced or lent, and
    // by the application when its web client is; what a test lends keeps the
    // links the test gave it.
    void HandLinks();

    // The gameplay manager goes and a new one takes its place (race launchers, resets).
    void ReplaceGameplay() override;
    void ReplaceEditor();

    // The player's run: game mode, party kind, random-levels run, music and login.
    BvSession& Session() override { return m_session; }
    const BvSession& Session() const override { return m_session; }

    KeText* HudText() const { return m_hudText.get(); }
    KeText* HudShadowText() const { return m_hudShadowText.get(); }
    float PulseAlpha() const override { return m_pulse.Alpha(); }
    BvPulse& Pulse() { return m_pulse; }

private:
    void Initialize();
    void Shutdown();

    bool LoadOptions();
    void LoadCharacters();
    void LoadEnemies();
    void CreateManagers();
    std::unique_ptr<OvGameplayManager> MakeGameplay();
    void HandRaceToEnvironment() const;
    void HandPopupToEnvironment() const;
    void HandEditorLinks() const;
    void HandFrontEndLinks() const;
    void HandClientLinks();
    void TellThat3DIsOff();
    void CreateHudTexts();
    void LoadSounds();
    void DeleteSprites();
    void ReleaseFrontEndAndManagers();
    void ReleaseTextsAndClients();

    // The frame's steps.
    void DrawStateOverlay(BvAppState state);
    void DrawHud();
    std::optional<int64_t> RaceTimeMs() const;
    void RestartRaceOnRequest();
    bool RaceRequestsRestart() const;
    void QuitFromSplashOnEscape();
    void ResetOnRequest();
    BvScreenId MenuScreenId() const;
    BvLevelBrowser* LevelBrowser() const;
    void HandleHotKeys();
    bool ScreenUsesKey(KeKey key) const;
    void ToggleMusic();
    void DrawConnectionLost();
    bool RaceStartedFromEditor() const;

    KaApp* m_app;
    BvHeld<BvUiContainer> m_uiContainer;
    BvHeld<OvEnvironmentManager> m_environment;
    BvHeld<BvLevelEditor> m_editor;
    BvHeld<OvGameplayManager> m_gameplay;
    BvHeld<BvLanguageList> m_languages;
    BvHeld<BvTranslationTable> m_translations;
    BvHeld<BvOptions> m_options;
    BvSession m_session;
    bool m_resetRequested = false;
    bool m_restartAfterReset = false;
    std::unique_ptr<KeText> m_hudText;
    std::unique_ptr<KeText> m_hudShadowText;
    BvPulse m_pulse;
    std::unique_ptr<BvMultiplayerNetworkManager> m_multiplayer;
    bool m_reconnecting = false;
    std::vector<std::unique_ptr<KeImage>> m_sideImages;
    std::unique_ptr<BvSpriteSheet> m_cowSheet16;
    std::unique_ptr<BvSpriteSheet> m_cowSheet32;
    std::unique_ptr<BvSpriteSheet> m_cowSheet64;
    BvHeld<BvInputActions> m_inputActions;
    // Replaced containers whose screens wait for the next frame.
    std::vector<std::unique_ptr<BvUiContainer>> m_retiredUiContainers;
    bool m_initialized = false;
};
