#pragma once
// One line of chat as a client shows it, and the lines a client's world received and its chat window has
// not taken yet. Lines are never stored: they live in the window until it drops them.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace dm {

struct ChatMessage {
    std::string sender;      // empty for an info line
    std::string identifier;  // after the sender's name: "(TO)", "(Party)", ...
    std::string message;     // what the sender typed, or the system's line for an info line
    std::string replyPrefix;  // put into the input when the line is clicked; empty for none
    std::string textTemplate;  // the channel's line style (its colour in the window)
    // Info lines are the game's own text and may carry markup; anything a player typed never does.
    bool messageIsMarkup = false;

    // The shown text in markup: the sender part in bold, then the message. A player's message is escaped,
    // so that what another player typed always shows as typed.
    std::string Construct() const;
};

// What a client received, in order, until the chat window takes it. Without a window (a headless client)
// the oldest lines go once `kKept` wait, so that nothing grows without bound.
class ChatInbox {
public:
    static constexpr size_t kKept = 100;

    void Add(ChatMessage message);
    // Every line waiting, oldest first; the inbox is empty afterwards.
    std::vector<ChatMessage> Take();
    size_t Waiting() const { return waiting_.size(); }
    // Lines received since the world began, the dropped ones included.
    size_t Received() const { return received_; }

private:
    std::deque<ChatMessage> waiting_;
    size_t received_ = 0;
};

}  // namespace dm
