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
inline ProgramRun RunProgramIn(const std::filesystem::path& home, const std::string& arguments) {
    return RunCommand("cd '" + home.string() + "' && XDG_CONFIG_HOME='" + home.string() +
                      "' SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" DROSSMOOR_LSAN_SUPPRESSIONS " '" +
                      DROSSMOOR_PROGRAM + "' " + arguments + " 2>&1");
}

}  // namespace dm::test
