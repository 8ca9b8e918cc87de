/*
 * Joins a party's list of names with the player objects this client holds.
 */
#include "client/panels/party_member_view.h"

#include "world/game_world.h"

namespace dm {

PartyMemberView PartyMemberView::Of(const Player& local, const Party& party, size_t index) {
    PartyMemberView view;
    // Without a list, or past its end, the view keeps its defaults: empty name, not master,
    // nothing seen.
    if (!party.members || index >= party.members->size()) return view;
    view.name = (*party.members)[index];
    view.master = index == 0;
    // The local player needs no world lookup.
    if (view.name == local.name()) {
        view.seen = &local;
    } else if (local.HasWorld()) {
        auto& online = local.world().onlinePlayers();
        if (auto it = online.find(view.name); it != online.end()) view.seen = it->second;
    }
    return view;
}

}  // namespace dm
