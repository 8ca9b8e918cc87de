#include "app/light_bot.h"

#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/net/net_writer.h"
#include "engine/net/replication_messages.h"
#include "engine/net/time_sync.h"
#include "protocol/application_version.h"
#include "protocol/lobby_messages.h"
#include "protocol/login_hash.h"
#include "protocol/remote_ids.h"
#include "protocol/wire_records.h"

namespace dm::app {

namespace {
// As the full bots and a player: a few decisions a second, a position report per report interval.
constexpr double kDecisionInterval = 0.25;
constexpr double kReportInterval = 0.1;
constexpr double kPingInterval = 2;
// A character walks 5 units a second; a report leads the server's position by at most this, so that the
// bot walks at the server's pace whatever it is.
constexpr float kStep = 0.5f;
constexpr float kMostAhead = 2 * kStep;
constexpr float kWalkSpeed = 5;
// Standing this long while walking means the way is blocked (more than one report while following a
// path); a path is asked for at most this often, and followed for at most this long.
constexpr double kStuckSeconds = 2.5;
constexpr double kPathRequestInterval = 4;
constexpr double kMostFollowing = 30;
constexpr double kFollowReportInterval = 1;
// Moving this far counts as getting on.
constexpr float kProgress = 1;
// The bot's walk is pulled back to the server's position once they are this far apart.
constexpr float kRubberBand = 10;
constexpr float kHuntRange = 90;
constexpr float kFirstWalkReach = 65;
constexpr float kArrivalDistance = 10;
constexpr double kRespawnDelay = 3;
constexpr double kRespawnRetry = 1;
// A target that gave no cast in this long is left for another (out of reach, behind a rock).
constexpr double kTargetPatience = 12;
// The first walk ends after this long even short of its spot (a spot the server's agent cannot reach).
constexpr double kSpreadPatience = 60;

float GroundDistance(Vector3 a, Vector3 b) { return Distance(Vector3{a.x, 0, a.z}, Vector3{b.x, 0, b.z}); }

uint16_t Id(RemoteId id) { return static_cast<uint16_t>(id); }

void WriteArg(net::NetWriter& w, Vector3 v) { w.WriteVector3(v); }
void WriteArg(net::NetWriter& w, int32_t v) { w.WriteInt32(v); }
void WriteArg(net::NetWriter& w, NetId v) { w.WriteNetId(v); }
}  // namespace

LightBot::LightBot(LightBotSettings settings, const Clock& clock)
    : settings_(std::move(settings)), clock_(clock), net_(clock), random_(settings_.seed) {
    report_.account = settings_.account;
    Register();
}

void LightBot::Register() {
    auto& m = net_.Messages();
    net_.onConnected = [this](net::Connection& server) {
        LoginMsg login;
        login.account = settings_.account;
        login.password = PBKDF2Hash(settings_.password, settings_.passwordSalt + settings_.account);
        login.version = ApplicationVersion();
        server.Send(login);
    };
    net_.onConnectFailed = [this](const std::string& why) { report_.errors.push_back("cannot connect: " + why); };
    net_.onDisconnected = [this](net::DisconnectReason reason) {
        if (leaving_) return;
        report_.disconnected = true;
        report_.errors.push_back(std::string("disconnected: ") + net::Describe(reason));
    };
    m.On<ErrorMsg>([this](net::Connection&, const ErrorMsg& e) { report_.errors.push_back(e.text); },
                   ErrorMsg::kNeedsLogin);
    m.On<LoginSuccessMsg>([](net::Connection& server, const LoginSuccessMsg&) { server.SetAuthenticated(true); },
                          LoginSuccessMsg::kNeedsLogin);
    m.On<CharactersAvailableMsg>(
        [this](net::Connection&, const CharactersAvailableMsg& list) { OnCharacters(list.characters.size()); },
        CharactersAvailableMsg::kNeedsLogin);
    m.On<net::PongMsg>([this](net::Connection&, const net::PongMsg& pong) {
        const double rtt = clock_.Now() - pong.clientTime;
        if (rtt >= 0) report_.roundTripMs = report_.roundTripMs > 0 ? 0.8 * report_.roundTripMs + 0.2 * rtt * 1e3 : rtt * 1e3;
    }, net::NeedsLogin::No);
    m.On<net::SpawnMsg>([this](net::Connection&, const net::SpawnMsg& s) {
        OnSpawn(s.netId, s.templateName, s.owned, s.position, s.state);
    }, net::NeedsLogin::Yes);
    m.On<net::DestroyMsg>([this](net::Connection&, const net::DestroyMsg& d) { monsters_.erase(d.netId); },
                          net::NeedsLogin::Yes);
    m.On<net::ObjectDeltasMsg>([this](net::Connection&, const net::ObjectDeltasMsg& deltas) {
        for (const auto& entry : deltas.entries) {
            if (entry.netId == me_) {
                if (!ReadLightDelta(LightObjectKind::OwnPlayer, entry.delta, self_)) ++report_.unreadStates;
                continue;
            }
            auto it = monsters_.find(entry.netId);
            if (it == monsters_.end()) continue;
            if (!ReadLightDelta(LightObjectKind::Monster, entry.delta, it->second.state)) {
                ++report_.unreadStates;
                monsters_.erase(it);  // what it holds of that one can no longer be trusted
            }
        }
    }, net::NeedsLogin::Yes);
    m.On<net::CallMsg>([this](net::Connection&, const net::CallMsg& c) { OnCall(c.netId, c.callId, c.args); },
                       net::NeedsLogin::Yes);
}

bool LightBot::Start() {
    startedAt_ = clock_.Now();
    if (!net_.Connect(settings_.address)) {
        report_.errors.push_back("cannot connect to " + settings_.address);
        return false;
    }
    return true;
}

void LightBot::Leave() {
    leaving_ = true;
    net_.Disconnect();
}

bool LightBot::Gone() const { return net_.State() == net::ClientState::Disconnected; }

bool LightBot::Succeeded() const { return report_.inWorld && report_.castsStarted > 0 && !report_.disconnected; }

void LightBot::OnCharacters(size_t count) {
    if (count == 0) {
        if (createSent_) return;  // the creation was refused: its error says why
        createSent_ = true;
        net_.Send(CharacterCreateMsg{settings_.account, settings_.classIndex});
        return;
    }
    if (enterSent_) return;
    enterSent_ = true;
    // The character's index in the list, 0, as 4 little-endian bytes.
    net_.Send(net::AddPlayerMsg{std::vector<uint8_t>(4, 0)});
}

void LightBot::OnSpawn(NetId id, const std::string& templateName, bool owned, Vector3 position,
                       std::span<const uint8_t> state) {
    if (owned) {
        me_ = id;
        self_ = {};
        self_.position = position;
        if (!ReadLightSpawnState(LightObjectKind::OwnPlayer, state, self_)) ++report_.unreadStates;
        walked_ = progressFrom_ = self_.position;
        lastProgressAt_ = clock_.Now();
        if (!report_.inWorld) {
            report_.inWorld = true;
            report_.loginSeconds = clock_.Now() - startedAt_;
            // Spreading out: anywhere in the grounds; otherwise the nearest ground, as the full bots.
            spot_ = !settings_.grounds ? self_.position
                    : settings_.spreadOut ? settings_.grounds->AnySpot(self_.position, 1, random_)
                                          : settings_.grounds->SpotNear(self_.position, 1, kFirstWalkReach, random_);
            spreading_ = true;
            targetSince_ = clock_.Now();
        }
        return;
    }
    if (!settings_.monsterTemplates || !settings_.monsterTemplates->count(templateName)) return;
    Monster monster;
    monster.state.position = position;
    if (!ReadLightSpawnState(LightObjectKind::Monster, state, monster.state)) {
        ++report_.unreadStates;
        return;
    }
    monsters_[id] = monster;
}

void LightBot::OnCall(NetId id, uint16_t callId, std::span<const uint8_t> args) {
    auto position = [&] {
        net::NetReader r(args);
        const Vector3 v = r.ReadVector3();
        return r.Ok() ? std::optional<Vector3>(v) : std::nullopt;
    };
    if (id == me_) {
        if (callId == Id(RemoteId::RpcSkillCastStarted)) {
            ++report_.castsStarted;
            ++castsAtTarget_;
        } else if (callId == Id(RemoteId::RpcWarpRubberbanding) || callId == Id(RemoteId::TargetResetMovement)) {
            if (auto p = position()) self_.position = walked_ = *p;
        }
        return;
    }
    if (callId == Id(RemoteId::RpcWarp))
        if (auto it = monsters_.find(id); it != monsters_.end())
            if (auto p = position()) it->second.state.position = *p;
}

void LightBot::Frame(double now) {
    net_.Poll();
    if (net_.IsConnected()) {
        if (now >= nextPing_) {
            nextPing_ = now + kPingInterval;
            net_.Send(net::PingMsg{clock_.Now()});
        }
        if (me_ != 0 && !leaving_) Play(now);
    }
    net_.Flush();
}

template <typename... Args>
void LightBot::SendCommand(uint16_t commandId, const Args&... args) {
    net::NetWriter w;
    (WriteArg(w, args), ...);
    net_.Send(net::CommandMsg{me_, commandId, w.Bytes()});
}

bool LightBot::WalkTowards(Vector3 goal, float within, double now) {
    const float distance = GroundDistance(self_.position, goal);
    if (distance <= within) return true;
    const bool stuck = now - lastProgressAt_ > kStuckSeconds;
    if (now < followingUntil_) {
        // The server walks its own path there. It sends the bot its position only in answer to a report,
        // so the goal is reported again now and then (the server asks for the path again).
        if (now >= nextReport_) {
            nextReport_ = now + kFollowReportInterval;
            SendCommand(Id(RemoteId::CmdMoved), goal);
            ++report_.moveReports;
        }
        if (!stuck) return false;
        // No headway on the path either: on in straight steps from where the server has it.
        followingUntil_ = 0;
        walked_ = self_.position;
        lastProgressAt_ = now;
        return false;
    }
    if (stuck && now >= nextPathRequest_) {
        // Something stands in the straight line: the goal itself is reported, the server's agent finds a
        // path to it (within the world's path-finding budget), and the bot follows where it goes.
        SendCommand(Id(RemoteId::CmdMoved), goal);
        ++report_.moveReports;
        lastProgressAt_ = now;
        nextReport_ = now + kFollowReportInterval;
        nextPathRequest_ = now + kPathRequestInterval;
        followingUntil_ = now + std::min<double>(kMostFollowing, distance / kWalkSpeed + 2);
        return false;
    }
    if (now < nextReport_) return false;
    nextReport_ = now + kReportInterval;
    if (GroundDistance(walked_, self_.position) > kRubberBand) walked_ = self_.position;
    // Ahead of the server by a step or two: wait for it.
    if (GroundDistance(walked_, self_.position) > kMostAhead) return false;
    const Vector3 flat{goal.x - walked_.x, 0, goal.z - walked_.z};
    const float left = GroundDistance(walked_, goal) - within * 0.5f;
    if (left <= 0) return false;
    const float step = std::min(kStep, left);
    const float length = Distance(flat, Vector3{});
    walked_ = Vector3{walked_.x + flat.x / length * step, self_.position.y, walked_.z + flat.z / length * step};
    SendCommand(Id(RemoteId::CmdMoved), walked_);
    ++report_.moveReports;
    return false;
}

NetId LightBot::ChooseMonster() {
    NetId best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& [id, monster] : monsters_) {
        if (monster.state.Dead() || id == target_) continue;
        const float d = GroundDistance(self_.position, monster.state.position) + random_.Range(0.0f, 5.0f);
        if (d <= kHuntRange && d < bestDistance) {
            best = id;
            bestDistance = d;
        }
    }
    return best;
}

void LightBot::Play(double now) {
    if (GroundDistance(self_.position, progressFrom_) > kProgress || self_.state == "CASTING") {
        progressFrom_ = self_.position;
        lastProgressAt_ = now;
    }
    if (self_.Dead()) {
        if (!wasDead_) {
            wasDead_ = true;
            ++report_.deaths;
            diedAt_ = now;
            target_ = 0;
        }
        if (now - diedAt_ >= kRespawnDelay && now >= nextDecision_) {
            nextDecision_ = now + kRespawnRetry;
            SendCommand(Id(RemoteId::CmdRespawn));
        }
        return;
    }
    if (wasDead_) {
        wasDead_ = false;
        walked_ = self_.position;
    }
    if (self_.state == "CASTING") return;
    if (spreading_) {
        const bool arrived = WalkTowards(spot_, kArrivalDistance, now);
        if (arrived || now - targetSince_ > kSpreadPatience) {
            spreading_ = false;
            targetSince_ = now;
        }
        return;
    }
    auto target = monsters_.find(target_);
    const bool lost = target == monsters_.end() || target->second.state.Dead() ||
                      (now - targetSince_ > kTargetPatience && castsAtTarget_ == 0);
    if (lost && now >= nextDecision_) {
        nextDecision_ = now + kDecisionInterval;
        const NetId next = ChooseMonster();
        target_ = next;
        targetSince_ = now;
        castsAtTarget_ = 0;
        if (next != 0) {
            ++report_.targetsChosen;
            SendCommand(Id(RemoteId::CmdSetTarget), next);
        } else if (GroundDistance(self_.position, spot_) <= kArrivalDistance) {
            // Nothing in reach: on to another spot of the grounds.
            spot_ = settings_.grounds ? settings_.grounds->AnySpot(self_.position, 1, random_) : self_.position;
        }
        target = monsters_.find(target_);
    }
    if (target == monsters_.end()) {
        WalkTowards(spot_, kArrivalDistance, now);
        return;
    }
    // Nearer than the range, as the monster may move meanwhile; casting is tried within it.
    const Vector3 at = target->second.state.position;
    if (WalkTowards(at, settings_.attackDistance * 0.6f, now)) lastProgressAt_ = now;  // in range: not stuck
    if (GroundDistance(self_.position, at) > settings_.attackDistance || now < nextDecision_) {
        log::Debug("light bot {}: at ({:.1f}, {:.1f}), reported ({:.1f}, {:.1f}), target {} at ({:.1f}, {:.1f})",
                   settings_.account, self_.position.x, self_.position.z, walked_.x, walked_.z, target_, at.x, at.z);
        return;
    }
    nextDecision_ = now + kDecisionInterval;
    SendCommand(Id(RemoteId::CmdUseSkill), int32_t{0});
    ++report_.skillsSent;
}

}  // namespace dm::app
