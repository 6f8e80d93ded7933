/*
 * Starts real shell commands through ChildProcess, reads their output to the end and then collects
 * the exit code.
 */
#include "engine/platform/child_process.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

TEST(ChildProcess, PipesStandardOutputAndReportsHowItEnded) {
    struct Case {
        const char* script;
        const char* output;
        int code;
    };
    // A child ended by a signal is reported the way a shell does it, as 128 plus the signal
    // number: 137 for signal 9.
    for (const Case& c : {Case{"printf 'one\\ntwo\\n'", "one\ntwo\n", 0}, Case{"echo x; exit 3", "x\n", 3},
                          Case{"kill -9 $$", "", 128 + 9}}) {
        std::optional<eng::ChildProcess> child = eng::ChildProcess::spawn({"sh", "-c", c.script});
        ASSERT_TRUE(child) << c.script;
        EXPECT_EQ(child->read_all(), c.output) << c.script;
        EXPECT_EQ(child->wait(), c.code) << c.script;
        EXPECT_EQ(child->wait(), -1) << "waited for once";
    }
}

TEST(ChildProcess, AProgramThatCannotStartIsReported) {
    test::ScopedLogCapture log;
    EXPECT_FALSE(eng::ChildProcess::spawn({"/no/such/program"}));
    // An empty command has no program to start and gives an empty result too.
    EXPECT_FALSE(eng::ChildProcess::spawn({}));
    EXPECT_TRUE(log.contains("ChildProcess"));
}
