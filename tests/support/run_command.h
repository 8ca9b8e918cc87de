#pragma once
// A shell command run to its end with its output caught: the program itself, the sqlite3 shell.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace dm::test {

struct CommandRun {
    int status = -1;     // the exit code; -1 when it died of a signal or did not start
    std::string output;  // stdout, and stderr where the command sends it there
};

inline CommandRun RunCommand(const std::string& command) {
    CommandRun run;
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
