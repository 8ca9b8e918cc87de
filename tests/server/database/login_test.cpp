// TryLogin and the stored password: registration at the first login, refusals, and what the file keeps.
#include <atomic>

#include "database_fixture.h"
#include "server/database/password_hash.h"

namespace dm::test {
namespace {

const std::string kHash = "0C60C80F961F0E71F3A9B524AF6012062FE037A6";
const std::string kOtherHash = "EA6C014DC72D6F8CCD1ED92ACE1D41F0D8DE8957";

using LoginTest = DatabaseTest;

TEST_F(LoginTest, FirstLoginRegistersAndLaterLoginsNeedThatPassword) {
    SideConnection side(file);
    EXPECT_EQ(side.Value("SELECT Count(*) FROM accounts"), "0");

    EXPECT_TRUE(db->TryLogin("alice", kHash));
    EXPECT_EQ(side.Value("SELECT Count(*) FROM accounts WHERE name='alice'"), "1");
    EXPECT_EQ(side.Value("SELECT banned || ',' || goldInStorage || ',' || storageSize FROM accounts"), "0,0,0");

    EXPECT_TRUE(db->TryLogin("alice", kHash));
    EXPECT_FALSE(db->TryLogin("alice", kOtherHash));
    // The name is compared with letter case: "Alice" is another account, registered by this attempt.
    EXPECT_TRUE(db->TryLogin("Alice", kOtherHash));
    EXPECT_EQ(side.Value("SELECT Count(*) FROM accounts"), "2");
}

TEST_F(LoginTest, BannedAccountsAreRefusedWithTheRightPassword) {
    ASSERT_TRUE(db->TryLogin("mallory", kHash));
    SideConnection(file).Exec("UPDATE accounts SET banned=1 WHERE name='mallory'");
    EXPECT_FALSE(db->TryLogin("mallory", kHash));
    EXPECT_FALSE(db->TryLogin("mallory", kOtherHash));
}

TEST_F(LoginTest, BlankInputIsRefusedWithoutAStatement) {
    std::atomic<int> statements{0};
    db->SetStatementObserver([&](const std::string&) { ++statements; });
    const std::pair<std::string, std::string> cases[] = {
        {"", kHash}, {"alice", ""}, {"   ", kHash}, {"alice", " \t\n"}, {"", ""},
    };
    for (const auto& [account, password] : cases)
        EXPECT_FALSE(db->TryLogin(account, password)) << "'" << account << "'";
    EXPECT_EQ(statements, 0);
    db->SetStatementObserver({});
    EXPECT_EQ(SideConnection(file).Value("SELECT Count(*) FROM accounts"), "0");
}

TEST_F(LoginTest, LastLoginIsSetOnSuccessOnly) {
    ASSERT_TRUE(db->TryLogin("alice", kHash));
    SideConnection side(file);
    side.Exec("UPDATE accounts SET lastlogin='2000-01-01 00:00:00'");
    EXPECT_FALSE(db->TryLogin("alice", kOtherHash));
    EXPECT_EQ(side.Value("SELECT lastlogin FROM accounts"), "2000-01-01 00:00:00");
    EXPECT_TRUE(db->TryLogin("alice", kHash));
    // Written by the writer thread.
    EXPECT_TRUE(db->Flush(std::chrono::seconds(30)).empty());
    EXPECT_NE(side.Value("SELECT lastlogin FROM accounts"), "2000-01-01 00:00:00");
}

// ---- what the file keeps ----

TEST_F(LoginTest, TheFileKeepsASaltedHashNotTheClientHash) {
    ASSERT_TRUE(db->TryLogin("alice", kHash));
    ASSERT_TRUE(db->TryLogin("bob", kHash));
    SideConnection side(file);
    const std::string alice = side.Value("SELECT password FROM accounts WHERE name='alice'");
    const std::string bob = side.Value("SELECT password FROM accounts WHERE name='bob'");
    EXPECT_EQ(alice.rfind("pbkdf2-sha256$", 0), 0u) << alice;
    EXPECT_EQ(alice.find(kHash), std::string::npos);
    // Same client hash, different salt: the rows tell nothing about each other.
    EXPECT_NE(alice, bob);
}

TEST_F(LoginTest, ACopiedPasswordRowDoesNotLogIn) {
    ASSERT_TRUE(db->TryLogin("alice", kHash));
    ASSERT_TRUE(db->TryLogin("bob", kOtherHash));
    SideConnection side(file);
    const std::string stolen = side.Value("SELECT password FROM accounts WHERE name='alice'");
    // Sent as the client's hash, the row's text is just a wrong password.
    EXPECT_FALSE(db->TryLogin("alice", stolen));
    // Copied over another account's row, it makes that account answer to alice's password only.
    side.Exec("UPDATE accounts SET password='" + stolen + "' WHERE name='bob'");
    EXPECT_FALSE(db->TryLogin("bob", stolen));
    EXPECT_FALSE(db->TryLogin("bob", kOtherHash));
    EXPECT_TRUE(db->TryLogin("bob", kHash));
}

TEST_F(LoginTest, ALegacyRowWrittenWhileRunningIsAcceptedOnceAndRehashed) {
    // An operator's tool adds an account the old way, with the client's hash as the password.
    SideConnection side(file);
    side.Exec("INSERT INTO accounts VALUES ('carol', '" + kHash + "', '2020-01-01', '2020-01-01', 0, 0, 0)");
    EXPECT_FALSE(db->TryLogin("carol", kOtherHash));
    EXPECT_EQ(side.Value("SELECT password FROM accounts WHERE name='carol'"), kHash);  // a failure rewrites nothing

    EXPECT_TRUE(db->TryLogin("carol", kHash));
    EXPECT_TRUE(db->Flush(std::chrono::seconds(30)).empty());
    const std::string stored = side.Value("SELECT password FROM accounts WHERE name='carol'");
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$", 0), 0u) << stored;
    EXPECT_TRUE(db->TryLogin("carol", kHash));
    EXPECT_FALSE(db->TryLogin("carol", kOtherHash));
}

TEST_F(LoginTest, LegacyRowsAreRehashedWhenTheDatabaseConnects) {
    db->Close();
    {
        SideConnection side(file);
        side.Exec("INSERT INTO accounts VALUES ('dave', '" + kHash + "', '2020-01-01', '2020-01-01', 0, 0, 0)");
        side.Exec("INSERT INTO accounts VALUES ('erin', 'not a hash at all', '2020-01-01', '2020-01-01', 0, 0, 0)");
    }
    ASSERT_TRUE(Open());
    SideConnection side(file);
    const std::string dave = side.Value("SELECT password FROM accounts WHERE name='dave'");
    EXPECT_EQ(dave.rfind("pbkdf2-sha256$", 0), 0u) << dave;
    EXPECT_TRUE(VerifyClientPassword(dave, kHash).matches);
    EXPECT_TRUE(db->TryLogin("dave", kHash));
    // A row of neither form is left alone and never matches.
    EXPECT_EQ(side.Value("SELECT password FROM accounts WHERE name='erin'"), "not a hash at all");
    EXPECT_FALSE(db->TryLogin("erin", "not a hash at all"));
}

}  // namespace
}  // namespace dm::test
