/*
 * Registers the steps `target`, `walk-to` and `walk` on a window script. The local player is
 * looked up when a step runs, not when it is registered, and a step answers with an empty string
 * on success or with the reason it failed. The registered functions keep a reference to the
 * session, so the session must outlive the script's run.
 */
#include "app/session_script.h"

#include <exception>
#include <limits>
#include <string>

#include "client/net/client_replication.h"
#include "client/window/game_session.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm::app {

namespace {

// The nearest entity made from `name` that this client shows, the local player aside.
Entity* Nearest(GameSession& session, Player& me, const std::string& name, bool livingOnly) {
    GameWorld* world = session.world();
    if (!world) return nullptr;
    const auto shown = session.visibility();
    Entity* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    world->ForEachEntity([&](Entity* e) {
        if (!e || e == &me || e->IsDestroyed() || e->prototypeName() != name) return;
        if (livingOnly && e->health() <= 0) return;
        // An empty visibility function means nothing is hidden, so it is tested before it is
        // called.
        if (shown && !shown(*e)) return;
        const float d = Distance(me.position(), e->position());
        // The comparison is strict, so of two entities equally far away the first one visited
        // wins.
        if (d < bestDistance) best = e, bestDistance = d;
    });
    return best;
}

}  // namespace

void AddSessionVerbs(WindowScript& script, GameSession& session) {
    script.AddVerb("target", 1, [&session](const std::vector<std::string>& args) -> std::string {
        Player* me = session.localPlayer();
        if (!me) return "there is no local player";
        Entity* e = Nearest(session, *me, args[0], true);
        if (!e) return "no living '" + args[0] + "' in sight";
        if (!SendCommand<&Player::CmdSetTarget>(session.replication(), *me, e->id())) return "the command was not sent";
        return {};
    });
    script.AddVerb("walk-to", 1, [&session](const std::vector<std::string>& args) -> std::string {
        Player* me = session.localPlayer();
        if (!me) return "there is no local player";
        Entity* e = Nearest(session, *me, args[0], false);
        if (!e) return "no '" + args[0] + "' in sight";
        me->Navigate(e->position(), 2);
        return {};
    });
    script.AddVerb("walk", 2, [&session](const std::vector<std::string>& args) -> std::string {
        Player* me = session.localPlayer();
        if (!me) return "there is no local player";
        float x = 0, z = 0;
        // std::stof throws when the text does not start with a number or the number is out of
        // range; catching that here turns it into the step's failure text.
        try {
            x = std::stof(args[0]);
            z = std::stof(args[1]);
        } catch (const std::exception&) {
            return "walk takes the ground position X Z";
        }
        // The step gives no height, so the player's own is kept: `walk 3 -4` at height 1.5 heads
        // for (3, 1.5, -4).
        me->Navigate(Vector3{x, me->position().y, z}, 1);
        return {};
    });
}

}  // namespace dm::app
