#pragma once
// The program run as a separate process, the way an operator or a player runs it: its output goes to a
// file the test reads while it runs, and a process the test did not stop is killed at the end, so no
// server outlives its test.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dm::test {

class ChildProcess {
public:
    // Starts `program` with `arguments` in `workDir`, stdout and stderr into `outputFile`.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& outputFile, const std::filesystem::path& workDir = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    std::string Output() const;
    // Waits until the output has a line containing `fragment`; that line, or none after `seconds` or
    // when the process ended first.
    std::optional<std::string> WaitForLine(const std::string& fragment, double seconds);
    void Signal(int signal);
    // The exit code once it exited; none when it is still running after `seconds` or died of a signal.
    std::optional<int> Wait(double seconds);

private:
    bool Reap(bool block);

    pid_t pid_ = -1;
    std::filesystem::path outputFile_;
    bool exited_ = false;
    std::optional<int> exitCode_;
};

// Runs the sqlite3 shell on `database` with one statement; its output, trimmed of the last newline.
std::string Sqlite(const std::filesystem::path& database, const std::string& sql);

}  // namespace dm::test
