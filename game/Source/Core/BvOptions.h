#pragma once

#include <map>
#include <string>

// The user's choices as text values under text keys. Flags are "1" and "0";
// readers test for "1", so anything else is off. Eight keys are kept in
// options.dat in the user data folder; the display toggles live in memory only.
// The coordinator owns the one instance. The game reads and writes it through
// the typed accessors; Get and Set are the keys' text as the file holds it.
class BvOptions {
public:
    // The flags, each under its own key.
    enum class Flag {
        Fullscreen,
        Music,
        ShowFps,
        Vsync,
        ShowHud,
        ShowUi,
        ThreeD,
        Shadows,
        AnimatedBackground,
        AutoUpdates
    };

    // A key never set reads as "" (and is then present with that value).
    std::string Get(std::string key);
    void Set(std::string key, std::string value);

    // Whether the flag's key holds "1"; a key never set is off.
    bool IsOn(Flag flag) const;
    void SetOn(Flag flag, bool on);
    // On when it was anything but "1".
    void Toggle(Flag flag) { SetOn(flag, !IsOn(flag)); }

    bool Fullscreen() const { return IsOn(Flag::Fullscreen); }
    bool Music() const { return IsOn(Flag::Music); }
    // The frame-rate overlay, and vertical sync (both in memory only).
    bool ShowFps() const { return IsOn(Flag::ShowFps); }
    bool Vsync() const { return IsOn(Flag::Vsync); }
    // The race's HUD, and the menus' buttons and texts (both in memory only).
    bool ShowHud() const { return IsOn(Flag::ShowHud); }
    bool ShowUi() const { return IsOn(Flag::ShowUi); }
    // The player's choice of the 3D view, whether or not OpenGL can draw it.
    bool ThreeDChosen() const { return IsOn(Flag::ThreeD); }
    // The 3D view is on: the player's choice, and OpenGL there to draw it.
    bool ThreeDView(bool openGL) const { return ThreeDChosen() && openGL; }
    // Shadows in the 3D view (in memory only).
    bool Shadows() const { return IsOn(Flag::Shadows); }
    bool AnimatedBackground() const { return IsOn(Flag::AnimatedBackground); }
    bool AutoUpdates() const { return IsOn(Flag::AutoUpdates); }

    // The language file's name without ".lang".
    std::string Language() const;
    void SetLanguage(std::string name);
    // The remembered account (kept scrambled in the file).
    std::string Username() const;
    void SetUsername(std::string name);
    std::string Password() const;
    void SetPassword(std::string password);

    // The defaults, then the file's eight lines over them; no file keeps the
    // defaults. Shadows follows ThreeD only when a file was read.
    void Load();
    // Writes the eight lines; false, with a log line and nothing changed,
    // when it cannot (the caller tells the player: NotSavedLine()).
    bool Save();
    // "Not saved: options.dat", for the notice after a failed save.
    static std::string NotSavedLine();

private:
    static std::string FilePath();
    // A key's value without adding the key.
    std::string Text(const std::string& key) const;
    void SetDefaults();
    void ReadLines(const std::string& contents);

    std::map<std::string, std::string> m_values;
};
