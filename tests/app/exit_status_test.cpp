// The program's exit statuses: 0 for success and for --help and --version, 2 for every usage error with
// a message that says what was wrong, whatever the command-line parser's own error code would be.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "protocol/application_version.h"

namespace dm {
namespace {

TEST(ExitStatus, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
    struct Case {
        const char* arguments;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"--version", 0, std::string("drossmoor ") + ApplicationVersion()},
        {"server --help", 0, "--log-level"},
        {"server --log-level loud", 2, "not a log level: loud (debug, info, warning, error or off)"},
        {"client --server 127.0.0.1 --account a --password secret1 --log-level loud", 2, "not a log level: loud"},
        {"host --account a --password secret1 --log-level LOUD", 2, "not a log level: LOUD"},
        {"bots --server 127.0.0.1 --log-level verbose", 2, "not a log level: verbose"},
        {"server --port abc", 2, "not a port: abc (a number from 0 to 65535; 0 picks a free one)"},
        {"server --port 70000", 2, "not a port: 70000"},
        {"host --account a --password secret1 --port -1", 2, "--port"},
        {"server --no-such-option", 2, "--no-such-option"},    // unknown option
        {"teleport", 2, "teleport"},                           // unknown subcommand
        {"bots", 2, "--server"},                               // a required option missing
        {"content", 2, "subcommand"},                          // a subcommand of its own required
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const test::ProgramRun run = test::RunProgram(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace dm
