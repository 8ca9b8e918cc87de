/*
 * Checks that a LogCapture collects the log lines written during its lifetime, hides them from the
 * console unless told otherwise, and lets go of the log when it is destroyed. Scope therefore
 * drives these tests: where a capture is created and where its block ends decide which lines it
 * holds. The last test also sets the log level, which outlives any capture and has to be put back.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace dm {
namespace {

// The console sink writes to stdout; gtest's capture of the descriptor shows what reached it.
std::string ConsoleOutputOf(const std::function<void()>& body) {
    testing::internal::CaptureStdout();
    body();
    // Text still in the stdio buffer has not reached the descriptor and would be missing from the
    // captured output.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

TEST(LogCapture, KeepsEveryLineWithItsLevel) {
    log::LogCapture capture;
    log::Info("loaded {} items", 3);
    log::Warning("slow frame: {} ms", 40);
    log::Error("no item with hash={}", -12);
    log::Error("second error");

    auto lines = capture.Lines();
    // Fatal, because the checks below index into the list.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, spdlog::level::info);
    EXPECT_EQ(lines[0].text, "loaded 3 items");
    EXPECT_EQ(lines[1].level, spdlog::level::warn);
    EXPECT_EQ(capture.Texts(spdlog::level::err), (std::vector<std::string>{"no item with hash=-12", "second error"}));
    EXPECT_EQ(capture.Count(spdlog::level::err), 2u);
    EXPECT_EQ(capture.Count(spdlog::level::warn), 1u);
    EXPECT_TRUE(capture.Contains("hash=-12"));
    // Contains looks for a substring, so this shows that the minus sign was kept.
    EXPECT_FALSE(capture.Contains("hash=12 "));

    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_FALSE(capture.Contains("loaded"));
}

TEST(LogCapture, SilencesTheConsoleUnlessAskedNotTo) {
    std::string silenced = ConsoleOutputOf([] {
        log::LogCapture capture;
        log::Error("quiet line");
        EXPECT_TRUE(capture.Contains("quiet line"));
    });
    EXPECT_EQ(silenced.find("quiet line"), std::string::npos);

    std::string echoed = ConsoleOutputOf([] {
        log::LogCapture capture(/*silence=*/false);
        log::Error("loud line");
        EXPECT_TRUE(capture.Contains("loud line"));
    });
    EXPECT_NE(echoed.find("loud line"), std::string::npos);
}

TEST(LogCapture, EndsWithItsLifeAndRestoresTheConsole) {
    // The capture dies at its own closing brace, before the error is logged, so that line must
    // reach the console again.
    std::string after = ConsoleOutputOf([] {
        { log::LogCapture capture; }
        log::Error("after the capture");
    });
    EXPECT_NE(after.find("after the capture"), std::string::npos);
}

TEST(LogCapture, NestedCapturesBothSeeTheLinesOfTheirTime) {
    log::LogCapture outer;
    log::Info("outer only");
    {
        log::LogCapture inner;
        log::Info("both");
        EXPECT_FALSE(inner.Contains("outer only"));
        EXPECT_TRUE(inner.Contains("both"));
    }
    log::Info("outer again");
    // The line logged while inner was alive counts here too: an inner capture does not take lines
    // away from the outer one.
    EXPECT_EQ(outer.Lines().size(), 3u);
}

TEST(LogLevel, NamedLevelsFilterWhatIsLogged) {
    struct Case {
        const char* name;
        size_t linesKept;  // of one debug, one info, one warning and one error line
    };
    const Case cases[] = {{"debug", 4}, {"info", 3}, {"warning", 2}, {"error", 1}, {"off", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(log::SetLevel(c.name));
        // A fresh capture in each round starts the count at zero. With "warning", the debug and
        // info lines are dropped and 2 remain.
        log::LogCapture capture;
        log::Logger()->debug("d");
        log::Info("i");
        log::Warning("w");
        log::Error("e");
        EXPECT_EQ(capture.Lines().size(), c.linesKept);
    }
    // The loop leaves the level at "off". Setting it back gives the wrong names below a known
    // level to leave untouched, and later tests a log that works.
    log::SetLevel("info");
    // Names must match exactly: a capital letter is refused, and so is "warn", although "warning"
    // is accepted.
    for (const char* wrong : {"Info", "warn", "verbose", ""}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(log::SetLevel(wrong));
    }
    EXPECT_EQ(log::Logger()->level(), spdlog::level::info);  // a wrong name changes nothing
}

}  // namespace
}  // namespace dm
