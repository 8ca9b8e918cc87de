#pragma once
// The program run to its end in a window, as the windowed faces' tests run it: its preferences in `home`
// (never the user's own), no sound device, and the leaks of Xvfb's and Mesa's libraries left to the
// sanitizer's suppressions.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace dm::test {

struct ProgramRun {
    int status = -1;  // the exit code; -1 when it died of a signal or did not start
    std::string output;  // stdout and stderr
};

inline ProgramRun RunProgramIn(const std::filesystem::path& home, const std::string& arguments) {
    ProgramRun run;
    const std::string command = "cd '" + home.string() + "' && XDG_CONFIG_HOME='" + home.string() +
                                "' SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" DROSSMOOR_LSAN_SUPPRESSIONS " '" +
                                DROSSMOOR_PROGRAM + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

}  // namespace dm::test
