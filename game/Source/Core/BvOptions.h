#pragma once

#include <map>
#include <string>

// The user's choices as text values under text keys. Flags are "1" and "0";
// readers test for "1", so anything else is off. Eight keys are kept in
// options.dat in the user data folder; the display toggles live in memory only.
// The coordinator owns the one instance.
class BvOptions {
public:
    // A key never set reads as "" (and is then present with that value).
    std::string Get(std::string key);
    void Set(std::string key, std::string value);

    // The defaults, then the file's eight lines over them; no file keeps the
    // defaults. "ShadowsEnabled" follows "3DGraphics" only when a file was read.
    void Load();
    // Writes the eight lines (a warning, and nothing changed, when it cannot);
    // true when they were written.
    bool Save();

private:
    static std::string FilePath();
    void SetDefaults();
    void ReadLines(const std::string& contents);

    std::map<std::string, std::string> m_values;
};
