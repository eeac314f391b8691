/*
 * Checks that a headless message box prints to stderr, that a fatal one exits with status 1, and
 * that a bad kind aborts.
 */
#include "App/KeMessageBox.h"

#include <gtest/gtest.h>

TEST(KeMessageBox, HeadlessBoxPrintsCaptionAndTextAndReturns)
{
    testing::internal::CaptureStderr();
    KeMessageBox box("Warning: Options not saved", "The disk is full.", KeMessageBox::Warning);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: Options not saved: The disk is full.\n");
}

TEST(KeMessageBoxDeathTest, FatalBoxEndsTheProgramWithStatusOne)
{
    // The expected text is a regular expression, hence the escaped parentheses.
    EXPECT_EXIT(KeMessageBox("Halt: Test", "App halted in (Test)", KeMessageBox::Fatal), testing::ExitedWithCode(1),
                "Halt: Test: App halted in \\(Test\\)");
}

TEST(KeAssertDeathTest, FailedAssertionNamesTheConditionAndAborts)
{
    EXPECT_DEATH(KeMessageBox("x", "y", 7), "kind >= Information");
}
