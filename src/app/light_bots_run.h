#pragma once
// `drossmoor bots --light`: many light bots (light_bot.h) in one process on one thread, for load runs.
// Prints the same summary lines as the full bots where they count the same things.
#include <string>

namespace dm::app {

struct LightBotsOptions {
    std::string server;
    int count = 10;
    double seconds = 60;
    std::string prefix = "bot";
    std::string password = "botpassword";
    std::string passwordSalt;  // empty: the default
    double connectsPerSecond = 50;
    double fps = 30;
    bool spreadOut = false;
};

// Runs them for `seconds` (the current content must be loaded); 0 when every bot did what it set out to
// do, 1 otherwise.
int RunLightBots(const LightBotsOptions& options);

}  // namespace dm::app
