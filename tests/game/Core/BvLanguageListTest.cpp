/*
 * Checks how the language list turns the language named in the options into an index and a file
 * name, and which flags it loads. The options reach the list through a coordinator that the
 * fixture sets up, since the list itself is given just the default language. A changed option
 * takes effect when ReadFromOptions is called.
 */
#include "Core/BvLanguageList.h"

#include "Core/BvOptions.h"
#include "Screen/Surface/KeImage.h"
#include "Top/BvCoordinator.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {
class BvLanguageListTest : public testing::Test {
protected:
    void SetUp() override { m_coordinator.SetOptionsForTests(&m_options); }

    BvOptions m_options;
    BvCoordinator m_coordinator{nullptr, BvCoordinator::BareForTests{}};
};

using BvLanguageListDeathTest = BvLanguageListTest;
} // namespace

TEST_F(BvLanguageListTest, TheOptionNamesTheLanguageOrTheDefaultStands)
{
    // The index is the place in the sorted list of languages. Names must match exactly: "french"
    // and "French " with its trailing space both fall back to English at index 1.
    const std::tuple<const char*, int32_t, const char*> cases[] = {
        {"Dutch", 0, "Dutch.lang"},         {"English", 1, "English.lang"}, {"French", 2, "French.lang"},
        {"Norwegian", 3, "Norwegian.lang"}, {"french", 1, "English.lang"},  {"FRENCH", 1, "English.lang"},
        {"French ", 1, "English.lang"},     {"Klingon", 1, "English.lang"}, {"", 1, "English.lang"},
    };
    for (const auto& [option, index, file] : cases) {
        m_options.SetLanguage(option);
        const BvLanguageList list("English");
        EXPECT_EQ(list.CurrentIndex(), index) << '"' << option << '"';
        EXPECT_EQ(list.FileName(), file) << '"' << option << '"';
    }
}

TEST_F(BvLanguageListTest, ReadingTheOptionsAgainFollowsAChangedLanguage)
{
    m_options.SetLanguage("Norwegian");
    BvLanguageList list("English");
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"Dutch", "English", "French", "Norwegian"}));
    m_options.SetLanguage("Dutch");
    list.ReadFromOptions();
    EXPECT_EQ(list.CurrentIndex(), 0);
    // An unlisted name goes back to the default at 1 and does not keep the 0 read before.
    m_options.SetLanguage("Deutsch");
    list.ReadFromOptions();
    EXPECT_EQ(list.CurrentIndex(), 1);
}

TEST_F(BvLanguageListDeathTest, ADefaultThatIsNotListedIsRefused)
{
    EXPECT_DEATH(BvLanguageList("Klingon"), "IsListed");
}

TEST_F(BvLanguageListTest, LoadsOneFlagPerLanguageAndFreesThemOnce)
{
    BvLanguageList list("English");
    ASSERT_EQ(list.Flags().size(), 4u);
    for (const KeImage* flag : list.Flags()) {
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->Width(), 80);
        EXPECT_EQ(flag->Height(), 40);
    }
    // The list is destroyed just after this, so its destructor meets flags that are already freed.
    list.FreeFlags();
    EXPECT_TRUE(list.Flags().empty());
}
