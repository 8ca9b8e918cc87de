/*
 * Counts the chat lines received on each call and, once a randomly spaced timer has run out,
 * submits one line on the next usable channel. Frame drives it: LineFor supplies the text for the
 * current turn, and an empty text moves Frame on to the next turn. The turn and the next send time
 * are kept between calls.
 */
#include "app/bot_chat.h"

#include <vector>

#include "client/chat_commands.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm::app {

namespace {

// LineFor numbers its turns 0 to 4 in this order; its default case takes whatever has no case of
// its own, so an added channel needs one.
constexpr int kChannels = 5;  // local, all, party, guild, whisper

const char* const kPhrases[] = {"hello there", "anyone seen wolves?", "heading east", "need a hand?",
                                "good hunting", "<b>not bold</b> & <i>not italic</i>"};

}  // namespace

uint32_t BotChatReport::Received() const {
    uint32_t n = 0;
    for (const auto& [channel, count] : received) n += count;
    return n;
}

std::string BotChat::LineFor(int turn, Player& me, Random& random) const {
    const std::string phrase = kPhrases[random.Range(0, int32_t(std::size(kPhrases)))];
    switch (turn) {
        case 0:
            return phrase;
        case 1:
            return me.chat.all.command + " " + phrase;
        case 2:
            return me.party.get().partyId > 0 ? me.chat.party.command + " " + phrase : "";
        case 3:
            return me.guild.get().name && !me.guild.get().name->empty() ? me.chat.guild.command + " " + phrase : "";
        default: {
            std::vector<std::string> others;
            for (const auto& [name, player] : me.world().onlinePlayers())
                if (player != &me) others.push_back(name);
            if (others.empty()) return "";
            const std::string& to = others[size_t(random.Range(0, int32_t(others.size())))];
            return me.chat.whisper.command + " " + to + " " + phrase;
        }
    }
}

void BotChat::Frame(Player& me, ClientReplication& replication, double now, Random& random) {
    for (const ChatMessage& line : me.world().chatInbox().Take()) ++report_.received[line.textTemplate];
    if (next_ < 0) next_ = now + kInterval * random.Value();
    if (now < next_) return;
    // With a random value between 0 and 1 the factor runs from 0.75 to 1.25, so lines come 3 to 5
    // seconds apart.
    next_ = now + kInterval * (0.75 + 0.5 * random.Value());
    for (int tried = 0; tried < kChannels; ++tried) {
        const std::string text = LineFor(turn_, me, random);
        // Moves on before the empty check, so a skipped channel is not tried again: without a
        // guild, turn 3 gives way to 4, then 0, which has text for everyone.
        turn_ = (turn_ + 1) % kChannels;
        if (text.empty()) continue;
        me.chat.OnSubmit(text, ClientChatCommands(&replication, me));
        ++report_.linesSent;
        return;
    }
}

}  // namespace dm::app
