// The client and host faces hold --account and --password to the login screen's rules before they start
// anything: a password of five characters is refused however many bytes it has.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"

namespace dm {
namespace {

TEST(PlayerOptions, AccountsAndPasswordsTheLoginScreenRefusesAreRefusedOnTheCommandLine) {
    struct Case {
        const char* name;
        std::string arguments;
        std::string says;
    };
    const std::string five = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9";  // five characters, ten bytes
    const Case cases[] = {
        {"client, five characters in ten bytes",
         "client --headless --server 127.0.0.1:1 --account alice --password '" + five + "'",
         "the password must have at least 6 characters"},
        {"host, five characters in ten bytes", "host --headless --account alice --password '" + five + "'",
         "the password must have at least 6 characters"},
        {"client, an account name with a space",
         "client --headless --server 127.0.0.1:1 --account 'al ice' --password secret1",
         "the account name must be 1 to 16 letters"},
        {"host, an account name of 17 letters",
         "host --headless --account " + std::string(17, 'a') + " --password secret1",
         "the account name must be 1 to 16 letters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ProgramRun run = test::RunProgram(c.arguments);
        EXPECT_NE(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("login message was sent"), std::string::npos) << "refused before connecting";
    }
}

}  // namespace
}  // namespace dm
