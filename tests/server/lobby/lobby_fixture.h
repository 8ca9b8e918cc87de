#pragma once
// A whole server lobby on a manual clock: three character classes, a Database on a real file in a
// temporary folder, the transport, the replication, the authenticator and the manager. Clients are
// in-process links (NetServer::AcceptLocal) read by a probe that records everything the server sends,
// so each test sees the exact messages and whether the server closed the link.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "content/content.h"
#include "content/content_families.h"
#include "engine/core/log.h"
#include "engine/net/local_connection.h"
#include "engine/net/net_server.h"
#include "engine/net/replication_messages.h"
#include "protocol/add_player.h"
#include "server/database/database.h"
#include "protocol/network_authenticator_mmo.h"
#include "server/lobby/network_manager_mmo.h"
#include "server/replication/server_replication.h"
#include "support/server_harness.h"
#include "support/temp_dir.h"
#include "world/character_template.h"
#include "world/player/player.h"

namespace dm::test {

inline const std::map<std::string, std::string> kLobbyContent = {
    {"items/Potion.json", R"({"kind": "ScriptableItem", "maxStack": 50})"},
    {"items/Sword.json", R"({"kind": "ScriptableItem", "maxStack": 1})"},
    {"items/Gem.json", R"({"kind": "ScriptableItem", "maxStack": 10})"},
    {"templates/Warrior.json",
     R"({"kind": "Player", "healthMax": 500, "manaMax": 200, "inventorySize": 6,
         "defaultItems": [{"item": "Potion", "amount": 5}, {"item": "Gem", "amount": 2}],
         "equipmentInfo": [{"requiredCategory": "Weapon", "defaultItem": {"item": "Sword", "amount": 1}},
                           {"requiredCategory": "Head"}]})"},
    {"templates/Archer.json", R"({"kind": "Player", "healthMax": 300, "manaMax": 150, "inventorySize": 4})"},
    {"templates/Mage.json", R"({"kind": "Player", "healthMax": 200, "manaMax": 400, "inventorySize": 4})"},
};

inline std::shared_ptr<Content> LobbyTestContent() {
    RegisterContentFamilies();
    RegisterPlayerKinds();
    auto source = std::make_shared<MemorySource>();
    for (const auto& [path, text] : kLobbyContent) source->Add(path, text);
    return std::make_shared<Content>(source);
}

// What one client end received, in order.
struct Received {
    bool loginSuccess = false;
    std::vector<CharactersAvailableMsg> lists;
    std::vector<ErrorMsg> errors;
    std::vector<std::string> order;  // message names as they came
};

// The client end of an in-process link, with a registry that records the lobby's answers.
class Probe {
public:
    explicit Probe(std::unique_ptr<net::LocalConnection> link) : link_(std::move(link)) {
        using net::NeedsLogin;
        // Everything is taken in without a login check: the probe wants to see whatever comes.
        registry_.On<LoginSuccessMsg>(
            [this](net::Connection&, const LoginSuccessMsg&) {
                got.loginSuccess = true;
                got.order.push_back("LoginSuccessMsg");
            },
            NeedsLogin::No);
        registry_.On<CharactersAvailableMsg>(
            [this](net::Connection&, const CharactersAvailableMsg& m) {
                got.lists.push_back(m);
                got.order.push_back("CharactersAvailableMsg");
            },
            NeedsLogin::No);
        registry_.On<ErrorMsg>(
            [this](net::Connection&, const ErrorMsg& m) {
                got.errors.push_back(m);
                got.order.push_back("ErrorMsg");
            },
            NeedsLogin::No);
        // Replication traffic reaches a client in the world; the probe only notes that it came.
        registry_.On<net::SpawnMsg>(
            [this](net::Connection&, const net::SpawnMsg& m) { spawns.push_back({m.netId, m.owned}); },
            NeedsLogin::No);
        registry_.On<net::ObjectDeltasMsg>([](net::Connection&, const net::ObjectDeltasMsg&) {}, NeedsLogin::No);
        registry_.On<net::DestroyMsg>([](net::Connection&, const net::DestroyMsg&) {}, NeedsLogin::No);
        registry_.On<net::CallMsg>([](net::Connection&, const net::CallMsg&) {}, NeedsLogin::No);
    }

    template <net::NetMessage M>
    void Send(const M& message) {
        link_->Send(message);
    }
    void Read() {
        link_->DeliverArrived(registry_);
        if (!ended) ended = link_->CheckEnded();
    }
    void Close() { link_->Disconnect(); }
    bool Closed() const { return ended.has_value(); }
    // The last text the server sent, empty when none.
    std::string LastError() const { return got.errors.empty() ? std::string() : got.errors.back().text; }

    Received got;
    struct Spawned {
        net::NetId netId;
        bool owned;
    };
    std::vector<Spawned> spawns;
    std::optional<net::DisconnectReason> ended;

private:
    std::unique_ptr<net::LocalConnection> link_;
    net::MessageRegistry registry_;
};

class LobbyServer {
public:
    explicit LobbyServer(LobbySettings settings = {})
        : h(LobbyTestContent()),
          file(dir.Path() / "data" / "Database.sqlite"),
          database(h.world, file),
          replication(net, h.world),
          manager(net, h.world, database, replication, authenticator, std::move(settings)) {
        h.world.startPositions() = {{{5, 0, 5}, ""}, {{-20, 0, 30}, "Mage"}, {{40, 0, -10}, ""}};
        h.clock.Set(1000);
        if (!manager.StartServer()) throw std::runtime_error("the lobby did not start");
    }
    ~LobbyServer() {
        manager.StopServer();
        net.Stop();
        h.objects.Clear();
    }

    // A new client end and the server's id for it. The probe lives as long as the server fixture and
    // reads at every frame.
    struct Client {
        Probe* probe = nullptr;
        net::ConnectionId id = net::kNoConnection;
    };
    Client Connect() {
        probes.push_back(std::make_unique<Probe>(net.AcceptLocal()));
        Client c{probes.back().get()};
        Frame();
        // Ids only grow: the newest connection is this one.
        for (net::ConnectionId id : net.ConnectionIds()) c.id = std::max(c.id, id);
        return c;
    }

    // One frame of `dt` seconds: the transport, the world (its timers), the replication, then each probe
    // reads. With `settleWrites` the frame ends once the database's writer has committed what the frame
    // queued, so that the file read after it is as a synchronous save would have left it (a test of the
    // writer itself turns it off).
    void Frame(double dt = 0.02) {
        net.Poll();
        h.Step(1, dt);
        replication.Update();
        net.Flush();
        if (settleWrites) database.Flush(std::chrono::seconds(30));
        for (const auto& p : probes) p->Read();
    }
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    // A client that logged in with `account` and is in the lobby.
    Client LoggedIn(const std::string& account) {
        Client c = Connect();
        c.probe->Send(LoginMsg{account, authenticator.HashPassword(account, "secret12"), authenticator.version()});
        Frames(2);
        return c;
    }
    // Creates a character over the link; the server's answer is read.
    void Create(Client& c, const std::string& name, int32_t classIndex = 0) {
        c.probe->Send(CharacterCreateMsg{name, classIndex});
        Frames(2);
    }
    void Select(Client& c, int32_t index) {
        c.probe->Send(net::AddPlayerMsg{CharacterIndexBytes(index)});
        Frames(2);
    }

    // The single value of a one-row, one-column query, read by a connection of its own.
    std::string Value(const std::string& sql) const {
        auto rows = Rows(sql);
        if (rows.size() != 1 || rows[0].size() != 1) throw std::runtime_error("not one value: " + sql);
        return rows[0][0];
    }
    std::vector<std::vector<std::string>> Rows(const std::string& sql) const {
        sqlite3* db = nullptr;
        if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) throw std::runtime_error("open failed");
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            std::string why = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error(why + " in: " + sql);
        }
        std::vector<std::vector<std::string>> rows;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row.push_back(text ? text : "NULL");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }
    void Exec(const std::string& sql) const {
        sqlite3* db = nullptr;
        sqlite3_open(file.string().c_str(), &db);
        sqlite3_busy_timeout(db, 5000);
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        std::string why = message ? message : "";
        sqlite3_free(message);
        sqlite3_close(db);
        if (rc != SQLITE_OK) throw std::runtime_error(why + " in: " + sql);
    }

    TempDir dir;
    ServerHarness h;
    std::filesystem::path file;
    Database database;
    net::NetServer net;
    ServerReplication replication;
    NetworkAuthenticatorMMO authenticator;
    NetworkManagerMMO manager;
    std::vector<std::unique_ptr<Probe>> probes;
    bool settleWrites = true;
};

}  // namespace dm::test
