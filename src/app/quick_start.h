#pragma once
// QuickStart: the way into the world without screens, for people who know what they want, for the bots
// and for tests. On a ClientSession it logs in (an unknown account is registered by its first login),
// waits for the character list, creates the character when the account lacks it, selects it and waits
// until the player exists in the world. Update() once per frame after the session's Frame().
#include <cstdint>
#include <string>

#include "world/character_classes.h"

namespace dm::app {

class ClientSession;

struct QuickStartPlan {
    std::string account;
    std::string password;
    // Empty: the account's first character, or a new one named after the account when it has none.
    std::string character;
    // The class of a character that has to be created: "Warrior", "Archer" or "Mage".
    std::string className = character_classes::kWarrior;
};

class QuickStart {
public:
    enum class Step : uint8_t { LoggingIn, Creating, Selecting, InWorld, Failed };

    QuickStart(ClientSession& session, QuickStartPlan plan);

    void Update();
    Step step() const { return step_; }
    bool InWorld() const { return step_ == Step::InWorld; }
    bool Failed() const { return step_ == Step::Failed; }
    // Why it failed: the server's error, the disconnect, or a bad plan.
    const std::string& failure() const { return failure_; }

private:
    // The index of the planned character in the current list; -1 when the list lacks it.
    int32_t PlannedIndex() const;
    void Fail(std::string why);
    void OnList();

    ClientSession& session_;
    QuickStartPlan plan_;
    Step step_ = Step::LoggingIn;
    uint32_t listsSeen_ = 0;
    size_t errorsSeen_ = 0;
    std::string failure_;
};

const char* Describe(QuickStart::Step step);

}  // namespace dm::app
