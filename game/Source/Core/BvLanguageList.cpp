#include "Core/BvLanguageList.h"

#include "App/KeAssert.h"
#include "Core/BvGameLinks.h"
#include "Core/BvOptions.h"
#include "Core/KaAppCommander.h"
#include "Screen/Surface/KeImage.h"

#include <algorithm>
#include <utility>

BvLanguageList::BvLanguageList(std::string defaultName)
    : m_defaultName(std::move(defaultName)), m_currentName(m_defaultName)
{
    Fill();
    // The fallback of every unknown option value: it must itself be listed,
    // so the current index never leaves the list.
    KE_ASSERT(IsListed(m_defaultName));
    ReadFromOptions();
}

BvLanguageList::~BvLanguageList()
{
    FreeFlags();
}

void BvLanguageList::Fill()
{
    m_names = {"Dutch", "English", "French", "Norwegian"};
    LoadFlags();
}

void BvLanguageList::LoadFlags()
{
    // One flag per name, in the same order.
    for (const std::string& name : m_names) {
        m_flags.push_back(new KeImage(nullptr, 0, 0, nullptr, "Assets/Lang/" + name + ".png"));
    }
}

void BvLanguageList::FreeFlags()
{
    // Emptied as well, so nothing can reach a deleted image afterwards.
    for (KeImage* flag : m_flags) {
        delete flag;
    }
    m_flags.clear();
}

void BvLanguageList::ReadFromOptions()
{
    BvOptions* options = KaAppCommander::Game()->Options();
    KE_ASSERT(options != nullptr);
    const std::string name = options->Language();
    m_currentName = IsListed(name) ? name : m_defaultName;
}

int32_t BvLanguageList::CurrentIndex() const
{
    const auto found = std::find(m_names.begin(), m_names.end(), m_currentName);
    KE_ASSERT(found != m_names.end());
    return static_cast<int32_t>(found - m_names.begin());
}

std::string BvLanguageList::FileName() const
{
    return m_currentName + ".lang";
}

bool BvLanguageList::IsListed(const std::string& name) const
{
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}
