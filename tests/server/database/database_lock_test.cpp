// One server per database file: the lock beside it, held by a Database from Connect to Close, refuses a
// second one with the holder named, and never outlives a killed holder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "database_fixture.h"
#include "server/database/database_lock.h"

namespace dm::test {
namespace {

using DatabaseLockTest = DatabaseTest;

std::string LockFileText(const std::filesystem::path& databaseFile) {
    std::ifstream in(DatabaseLock::PathFor(databaseFile));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(DatabaseLockTest, ASecondDatabaseOnTheSameFileIsRefusedWithTheHolderNamedUntilTheFirstCloses) {
    // The fixture's Database is connected and holds the lock.
    EXPECT_EQ(LockFileText(file), std::to_string(::getpid()) + "\n");
    Database second(h.world, file);
    log::LogCapture capture;
    const DbStatus refused = second.Connect();
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("the database " + file.string() + " is in use by another server"),
              std::string::npos)
        << refused.error();
    EXPECT_NE(refused.error().find("process " + std::to_string(::getpid()) + " holds the lock " + file.string() +
                                   ".lock"),
              std::string::npos)
        << refused.error();
    // The caller reports the refusal (a server's start says it once); Connect itself logs nothing.
    EXPECT_EQ(capture.Count(spdlog::level::err), 0u);
    EXPECT_FALSE(second.IsConnected());
    // The refused one wrote nothing, not even into the lock file.
    EXPECT_EQ(LockFileText(file), std::to_string(::getpid()) + "\n");

    db->Close();
    EXPECT_EQ(LockFileText(file), "");
    EXPECT_TRUE(second.Connect().ok());
    EXPECT_TRUE(second.CharacterExists("Nobody").ok());
}

TEST_F(DatabaseLockTest, ALockOfAKilledProcessDoesNotBlockAndOneOfALiveProcessNamesIt) {
    db->Close();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child only takes the lock and waits to be killed, as a server killed with SIGKILL would.
        DatabaseLock lock;
        const char answer = lock.Acquire(file).empty() ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y');

    DatabaseLock mine;
    const std::string refused = mine.Acquire(file);
    EXPECT_NE(refused.find("process " + std::to_string(child) + " holds the lock"), std::string::npos) << refused;
    EXPECT_FALSE(mine.Held());
    EXPECT_FALSE(Open());

    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The dead process's number is still in the file; the kernel released its lock.
    EXPECT_EQ(LockFileText(file), std::to_string(child) + "\n");
    EXPECT_TRUE(mine.Acquire(file).empty());
    EXPECT_EQ(LockFileText(file), std::to_string(::getpid()) + "\n");
    mine.Release();
    EXPECT_TRUE(Open());
}

}  // namespace
}  // namespace dm::test
