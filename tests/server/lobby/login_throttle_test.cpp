// The delays after failed logins and the new accounts one address may register: the throttle alone, and
// the login of the lobby waiting for it (answered late, the game thread never waits).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby_fixture.h"
#include "server/lobby/login_throttle.h"

namespace dm::test {
namespace {

TEST(LoginThrottleTest, DelaysDoubleWithEachFailureForTheAccountAndTheAddressUpToTheLongest) {
    LoginThrottle throttle(LoginLimits{.failureDelay = 1, .failureDelayMax = 8, .failureMemory = 900});
    double now = 100;
    EXPECT_EQ(throttle.NextCheck("alice", "10.0.0.1", now), now) << "nothing failed yet";
    std::vector<double> delays;
    for (int i = 0; i < 6; ++i) {
        now = throttle.NextCheck("alice", "10.0.0.1", now);
        throttle.Failed("alice", "10.0.0.1", now);
        delays.push_back(throttle.NextCheck("alice", "10.0.0.1", now) - now);
    }
    EXPECT_EQ(delays, (std::vector<double>{1, 2, 4, 8, 8, 8}));
    // Each key counts on its own: the account from elsewhere, and the address for another account.
    EXPECT_EQ(throttle.NextCheck("alice", "10.0.0.2", now), now + 8);
    EXPECT_EQ(throttle.NextCheck("bob", "10.0.0.1", now), now + 8);
    EXPECT_EQ(throttle.NextCheck("bob", "10.0.0.2", now), now);
    // A success starts the account over; the address keeps its failures.
    throttle.Succeeded("alice");
    EXPECT_EQ(throttle.NextCheck("alice", "10.0.0.2", now), now);
    EXPECT_EQ(throttle.NextCheck("alice", "10.0.0.1", now), now + 8);
    // Long quiet: forgotten, and the next failure counts as the first.
    now += 900;
    EXPECT_EQ(throttle.NextCheck("bob", "10.0.0.1", now), now);
    throttle.Failed("bob", "10.0.0.1", now);
    EXPECT_EQ(throttle.NextCheck("bob", "10.0.0.1", now), now + 1);
}

TEST(LoginThrottleTest, AnAddressRegistersItsAccountsAnHourAndAnotherAddressIsNotTouched) {
    LoginThrottle throttle(LoginLimits{.accountsPerAddressPerHour = 3});
    std::vector<bool> taken;
    for (int i = 0; i < 5; ++i) taken.push_back(throttle.TakeNewAccount("10.0.0.1", 0));
    EXPECT_EQ(taken, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_TRUE(throttle.TakeNewAccount("10.0.0.2", 0));
    EXPECT_FALSE(throttle.TakeNewAccount("10.0.0.1", 1199)) << "a third of an hour gives one back";
    EXPECT_TRUE(throttle.TakeNewAccount("10.0.0.1", 1201));
    LoginThrottle unlimited(LoginLimits{.accountsPerAddressPerHour = 0});
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(unlimited.TakeNewAccount("10.0.0.1", 0));
}

TEST(LoginThrottleTest, WhatNoLongerCountsIsForgottenSoAFloodOfNamesDoesNotStay) {
    LoginThrottle throttle(LoginLimits{.failureMemory = 900, .accountsPerAddressPerHour = 2});
    for (int i = 0; i < 200; ++i) {
        throttle.Failed("name" + std::to_string(i), "10.0.0." + std::to_string(i), 0);
        EXPECT_TRUE(throttle.TakeNewAccount("10.0.1." + std::to_string(i), 0));
    }
    EXPECT_EQ(throttle.Remembered(), 600u) << "all of it still counts";
    // An hour later the failures are forgotten and every address has its new accounts back.
    for (int i = 0; i < 256; ++i) throttle.Failed("late", "10.0.9.9", 3600);
    EXPECT_EQ(throttle.Remembered(), 2u);
    EXPECT_EQ(throttle.NextCheck("name1", "10.0.0.1", 3600), 3600);
}

TEST(LoginThrottleTest, TheAddressIsTheConnectionsWithoutItsPort) {
    EXPECT_EQ(LoginThrottle::HostOf("192.168.1.20:51234"), "192.168.1.20");
    EXPECT_EQ(LoginThrottle::HostOf("local"), "local");
}

void SendLogin(LobbyServer& s, LobbyServer::Client& c, const std::string& account, const std::string& password) {
    c.probe->Send(LoginMsg{account, s.authenticator.HashPassword(account, password), s.authenticator.version()});
}

TEST(LobbyLoginThrottleTest, AFailedLoginMakesTheNextAttemptWaitAndItIsAnsweredWhenTheDelayHasPassed) {
    LobbySettings settings;
    settings.loginLimits = {.failureDelay = 1, .failureDelayMax = 8, .failureMemory = 900};
    LobbyServer s(settings);
    LobbyServer::Client known = s.LoggedIn("alice");
    known.probe->Close();
    s.Frames(2);

    // The first wrong password is answered at once.
    LobbyServer::Client first = s.Connect();
    SendLogin(s, first, "alice", "guess1");
    s.Frames(2);
    EXPECT_EQ(first.probe->LastError(), "Invalid account");
    EXPECT_TRUE(first.probe->Closed());

    // The second waits one second (50 frames of 20 ms) before it is checked and answered.
    LobbyServer::Client second = s.Connect();
    SendLogin(s, second, "alice", "guess2");
    s.Frames(40);
    EXPECT_TRUE(second.probe->got.errors.empty()) << "answered before its delay";
    EXPECT_FALSE(second.probe->Closed());
    s.Frames(15);
    EXPECT_EQ(second.probe->LastError(), "Invalid account");

    // The right password waits too: two seconds now. A second login on the waiting connection is ignored.
    LobbyServer::Client right = s.Connect();
    SendLogin(s, right, "alice", "secret12");
    s.Frames(2);
    SendLogin(s, right, "alice", "secret12");
    s.Frames(80);
    EXPECT_FALSE(right.probe->got.loginSuccess);
    s.Frames(30);
    EXPECT_TRUE(right.probe->got.loginSuccess);
    EXPECT_EQ(right.probe->got.lists.size(), 1u) << "one login, one character list";
    EXPECT_TRUE(right.probe->got.errors.empty());
}

TEST(LobbyLoginThrottleTest, AnAddressThatRegisteredItsAccountsIsRefusedANewOneButKnownOnesLogIn) {
    LobbySettings settings;
    settings.loginLimits.accountsPerAddressPerHour = 2;
    LobbyServer s(settings);
    LobbyServer::Client a = s.LoggedIn("anna");
    LobbyServer::Client b = s.LoggedIn("bert");
    LobbyServer::Client c = s.LoggedIn("carl");
    EXPECT_TRUE(a.probe->got.loginSuccess);
    EXPECT_TRUE(b.probe->got.loginSuccess);
    EXPECT_FALSE(c.probe->got.loginSuccess);
    EXPECT_EQ(c.probe->LastError(), "Too many new accounts from your address. Please try again later.");
    EXPECT_TRUE(c.probe->Closed());
    EXPECT_EQ(s.Value("SELECT count(*) FROM accounts"), "2");
    a.probe->Close();
    s.Frames(2);
    LobbyServer::Client again = s.LoggedIn("anna");
    EXPECT_TRUE(again.probe->got.loginSuccess);
}

}  // namespace
}  // namespace dm::test
