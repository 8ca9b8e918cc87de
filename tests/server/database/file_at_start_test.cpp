// The start on a file that opens and reads but takes no write: read-only, or on a full disk. Connect
// makes a test write, so the server refuses to start with the reason instead of failing every login.
// And a file that is still the one at the path and writable passes the file check.
#include <functional>

#include "database_fixture.h"
#include "support/file_faults.h"

namespace dm::test {
namespace {

class FileAtStartTest : public DatabaseTest {};

TEST_F(FileAtStartTest, AFileThatTakesNoWriteRefusesTheConnectWithTheReason) {
    ASSERT_TRUE(db->TryLogin("alice", "0C60C80F961F0E71F3A9B524AF6012062FE037A6"));
    EXPECT_TRUE(db->CheckFile().ok()) << db->CheckFile().error();
    db.reset();  // closed: the log is folded into the file
    struct Case {
        const char* name;
        std::function<bool()> fault;  // true when it could be made here
        const char* reason;
    };
    std::unique_ptr<ReadOnlyFile> readOnly;
    std::unique_ptr<FullDisk> full;
    const Case cases[] = {
        {"read-only",
         [&] {
             readOnly = std::make_unique<ReadOnlyFile>(file);
             return readOnly->ok;
         },
         "readonly"},
        {"full disk",
         [&] {
             full = std::make_unique<FullDisk>();
             return full->ok;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::LogCapture capture;
        Database other(h.world, file);
        ASSERT_TRUE(c.fault()) << "the fault could not be made here";
        const DbStatus status = other.Connect();
        readOnly.reset();
        full.reset();
        EXPECT_FALSE(status.ok());
        EXPECT_FALSE(other.IsConnected());
        EXPECT_NE(status.error().find(c.reason), std::string::npos) << status.error();
        // Nothing was lost: the file opens again once it can be written.
        Database again(h.world, file);
        ASSERT_TRUE(again.Connect().ok());
        EXPECT_TRUE(again.AccountExists("alice").value_or(false));
    }
}

}  // namespace
}  // namespace dm::test
