/*
 * Drives a ClientSession from login to the world as a small state machine. The constructor checks
 * the plan and hands over the login; Update then watches the session each frame for errors, a lost
 * connection, entry into the world or a new character list. A new list leads to selecting the
 * planned character or creating it first. InWorld and Failed are final.
 */
#include "app/quick_start.h"

#include <algorithm>
#include <utility>

#include "app/client_session.h"
#include "engine/core/log.h"

namespace dm::app {

const char* Describe(QuickStart::Step step) {
    switch (step) {
        case QuickStart::Step::LoggingIn: return "logging in";
        case QuickStart::Step::Creating: return "creating the character";
        case QuickStart::Step::Selecting: return "entering the world";
        case QuickStart::Step::InWorld: return "in the world";
        case QuickStart::Step::Failed: return "failed";
    }
    return "?";
}

// A bad plan ends in Failed before any login is set, and Update then does nothing. An empty
// character name becomes the account name.
QuickStart::QuickStart(ClientSession& session, QuickStartPlan plan) : session_(session), plan_(std::move(plan)) {
    if (plan_.character.empty()) plan_.character = plan_.account;
    const auto& classes = ClientSession::ClassNames();
    if (std::find(classes.begin(), classes.end(), plan_.className) == classes.end()) {
        Fail("unknown class " + plan_.className + " (Warrior, Archer or Mage)");
        return;
    }
    // What the login screen would refuse never goes out.
    if (std::string problem = session_.authenticator().LoginProblem(plan_.account, plan_.password); !problem.empty()) {
        Fail(problem);
        return;
    }
    session_.SetLogin(plan_.account, plan_.password);
}

int32_t QuickStart::PlannedIndex() const {
    const auto& list = session_.characters();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == plan_.character) return static_cast<int32_t>(i);
    return -1;
}

void QuickStart::Fail(std::string why) {
    step_ = Step::Failed;
    failure_ = std::move(why);
}

void QuickStart::Update() {
    if (step_ == Step::Failed || step_ == Step::InWorld) return;
    // Every refusal on the way is the end of the plan: a name taken, a full account, a wrong password.
    if (session_.errors().size() > errorsSeen_) {
        // When several errors arrived since the last frame, the newest becomes the reason.
        Fail(session_.errors().back());
        return;
    }
    if (session_.phase() == ClientPhase::Offline && session_.net().State() == net::ClientState::Disconnected) {
        Fail("could not connect");
        return;
    }
    if (session_.phase() == ClientPhase::World) {
        step_ = Step::InWorld;
        return;
    }
    // The count is compared, not the contents, so a list identical to the last one still counts as
    // news and each is handled once.
    if (session_.characterListCount() != listsSeen_) {
        listsSeen_ = session_.characterListCount();
        OnList();
    }
}

// For a new account the first list lacks the character, so it is created; the next list has it, so
// it is selected.
void QuickStart::OnList() {
    const int32_t index = PlannedIndex();
    if (index >= 0) {
        // The step guard keeps a further list from sending a second selection.
        if (step_ != Step::Selecting && session_.SelectCharacter(index)) step_ = Step::Selecting;
        return;
    }
    // A list that arrives after the creation request and still lacks the character means failure;
    // without this check the request would be repeated.
    if (step_ == Step::Creating) {
        Fail("the server did not create " + plan_.character);
        return;
    }
    const auto& classes = ClientSession::ClassNames();
    // The constructor has rejected unknown classes, so find succeeds here; the first class gives
    // 0.
    const auto classIndex = static_cast<int32_t>(std::find(classes.begin(), classes.end(), plan_.className) - classes.begin());
    log::Info("creating {} ({})", plan_.character, plan_.className);
    if (session_.CreateCharacter(plan_.character, classIndex)) step_ = Step::Creating;
}

}  // namespace dm::app
