/*
 * Checks that the global access point returns the live coordinator and ends the process with
 * status 1 when there is none, both before one is made and after it is deleted.
 */
#include "Core/KaAppCommander.h"

#include "Top/BvCoordinator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

TEST(KaAppCommanderDeathTest, HaltsWithItsMessageWhenNoCoordinatorIsPublished)
{
    EXPECT_EXIT(
        {
            // The message goes to standard output; the matcher reads the error stream.
            std::fflush(stdout);
            dup2(fileno(stderr), fileno(stdout));
            KaAppCommander::C();
        },
        testing::ExitedWithCode(1),
        "^Error: Appcommander Coordinator not initialized! Use KaAppCommander::C\\(\\) to initialize\\.\n$");
}

TEST(KaAppCommander, ReachesThePublishedCoordinatorUntilItIsDeleted)
{
    auto* coordinator = new BvCoordinator(nullptr, BvCoordinator::BareForTests{});
    EXPECT_EQ(KaAppCommander::C(), coordinator);
    delete coordinator;
    // The empty pattern matches any output, so only the exit status counts here.
    EXPECT_EXIT(KaAppCommander::C(), testing::ExitedWithCode(1), "");
}
