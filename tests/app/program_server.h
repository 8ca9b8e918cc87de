#pragma once
// The program's dedicated server as the end-to-end tests of tests/app run it: a child process on a free
// port, on the database file in a test's folder, with the content that ships in data/.
#include <signal.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "support/temp_dir.h"

namespace dm::test {

// Seconds a program has to start (the navigation mesh is built on a loaded machine, sanitizers on).
constexpr double kStartSeconds = 90;

inline std::string DataDir() { return (SourceDir() / "data").string(); }

struct ProgramServer {
    ProgramServer(const TempDir& dir, const std::string& logName = "server.log")
        : database(dir.Path() / "Database.sqlite"),
          process(DROSSMOOR_PROGRAM, {"server", "--port", "0", "--db", database.string(), "--content", DataDir()},
                  dir.Path() / logName) {}

    // "127.0.0.1:PORT" once the server listens; empty when it never did.
    std::string WaitForAddress() {
        auto line = process.WaitForLine("listening on UDP port ", kStartSeconds);
        return line ? "127.0.0.1:" + line->substr(line->rfind(' ') + 1) : "";
    }
    // Stops it as an operator does and expects a clean end.
    void Stop() {
        process.Signal(SIGTERM);
        EXPECT_EQ(process.Wait(60), 0) << process.Output();
    }

    std::filesystem::path database;
    ChildProcess process;
};

}  // namespace dm::test
