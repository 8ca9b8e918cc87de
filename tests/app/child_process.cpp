/*
 * Forks a program with its output sent to a file, then polls that file and the process state on
 * the test's behalf. Reap is the one place that collects the child; it records the end in exited_
 * and exitCode_, which the waits, Signal and the destructor consult.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "program_run.h"

namespace dm::test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::filesystem::path& outputFile, const std::filesystem::path& workDir)
    : outputFile_(outputFile) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    pid_ = fork();
    // The parent leaves here, also when fork failed with -1, which Started() reports as false.
    if (pid_ != 0) return;
    const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and stdio buffers copied from the test runner. A failed setup
    // or exec thus shows up as exit code 127 from Wait, not in Started().
    if (out < 0) _exit(127);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    // Never the test runner's own input: a server reads its console there.
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, STDIN_FILENO);
    // The output file is already open, so its relative path resolves against the runner's
    // directory, but a relative program path resolves against workDir.
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(program.c_str(), raw.data());
    _exit(127);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        Reap(true);
    }
}

std::string ChildProcess::Output() const {
    std::ifstream in(outputFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> ChildProcess::WaitForLine(const std::string& fragment, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        // The whole file is read again on each pass, so a line printed before the call matches
        // too.
        std::istringstream lines(Output());
        for (std::string line; std::getline(lines, line);)
            if (line.find(fragment) != std::string::npos) return line;
        if (exited_ || Reap(false) || std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void ChildProcess::Signal(int signal) {
    // Once reaped, the pid may belong to another process.
    if (pid_ > 0 && !exited_) kill(pid_, signal);
}

bool ChildProcess::Reap(bool block) {
    if (exited_) return true;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs.
    if (waitpid(pid_, &status, block ? 0 : WNOHANG) != pid_) return false;
    exited_ = true;
    // Death by signal leaves exitCode_ empty, so after SIGKILL Wait returns none without using up
    // its time.
    if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
    return true;
}

std::optional<int> ChildProcess::Wait(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exitCode_;
}

std::string Sqlite(const std::filesystem::path& database, const std::string& sql) {
    // The shell waits for the server's writes instead of failing on a lock.
    const std::string command = "sqlite3 -batch -cmd '.timeout 5000' '" + database.string() + "' \"" + sql + "\" 2>&1";
    const ProgramRun run = RunCommand(command);
    if (run.status == -1 && run.output.empty()) return "(sqlite3 did not run)";
    std::string out = run.output;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace dm::test
