#pragma once
// The program run to its end with its output caught, as the app tests run it.
#include <filesystem>
#include <string>

#include "support/run_command.h"

namespace dm::test {

using ProgramRun = CommandRun;

// The program with `arguments`, stdout and stderr together.
inline ProgramRun RunProgram(const std::string& arguments) {
    return RunCommand(std::string("'") + DROSSMOOR_PROGRAM + "' " + arguments + " 2>&1");
}

// The program as the windowed faces' tests run it: in `home`, its preferences there (never the user's
// own), no sound device, and the leaks of Xvfb's and Mesa's libraries left to the sanitizer's
// suppressions.
// LeakSanitizer's own tracer thread now and then dies while it stops the threads Mesa leaves at exit
// ("LeakSanitizer has encountered a fatal error"): the tool failed, not the program, so that run, and
// only that, is made once more.
inline ProgramRun RunProgramIn(const std::filesystem::path& home, const std::string& arguments) {
    const std::string command = "cd '" + home.string() + "' && XDG_CONFIG_HOME='" + home.string() +
                                "' SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" DROSSMOOR_LSAN_SUPPRESSIONS
                                " '" + DROSSMOOR_PROGRAM + "' " + arguments + " 2>&1";
    ProgramRun run = RunCommand(command);
    if (run.status != 0 && run.output.find("LeakSanitizer has encountered a fatal error") != std::string::npos)
        run = RunCommand(command);
    return run;
}

}  // namespace dm::test
