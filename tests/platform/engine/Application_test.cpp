/*
 * Checks that a quit request is a flag which holds until it is cleared, and that asking again
 * while it stands adds no second log line.
 */
#include "platform/engine/Application.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ApplicationTest : public ::testing::Test {
protected:
    // The flag is static: cleared both sides, it reaches no other test.
    void SetUp() override { Application::ClearQuit(); }
    void TearDown() override { Application::ClearQuit(); }
};

TEST_F(ApplicationTest, QuitIsAskedOnceAndForgottenForTheNextRun) {
    LogCapture log;
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(log.Count("[app] quit requested"), 1);
    Application::ClearQuit();
    EXPECT_FALSE(Application::QuitRequested());
}

}  // namespace
}  // namespace engine
