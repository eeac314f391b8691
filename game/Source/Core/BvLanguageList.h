#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KeImage;

// The four interface languages, their flags, and which one is in use. The
// current language always is one of the four: the option "Language" when it
// names one exactly, else the default.
class BvLanguageList {
public:
    // defaultName must be one of the four names ("English" in the game).
    explicit BvLanguageList(std::string defaultName);
    BvLanguageList(const BvLanguageList&) = delete;
    BvLanguageList& operator=(const BvLanguageList&) = delete;
    ~BvLanguageList();

    // Takes the current language from the coordinator's options.
    void ReadFromOptions();

    // 0 to 3, the current language's place in Names().
    int32_t CurrentIndex() const;
    // The current language's file: its name + ".lang".
    std::string FileName() const;

    std::vector<std::string> Names() const { return m_names; }
    // The images stay owned by the list.
    std::vector<KeImage*> Flags() const { return m_flags; }
    void FreeFlags();

private:
    void Fill();
    void LoadFlags();
    bool IsListed(const std::string& name) const;

    std::string m_defaultName;
    std::string m_currentName;
    std::vector<std::string> m_names;
    std::vector<KeImage*> m_flags;
};
