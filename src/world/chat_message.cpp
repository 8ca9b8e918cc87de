#include "world/chat_message.h"

#include <iterator>
#include <utility>

#include "engine/core/text_markup.h"

namespace dm {

namespace {

// A line is one line: what a player typed never breaks it or moves its caret.
std::string WithoutControls(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

}  // namespace

std::string ChatMessage::Construct() const {
    const std::string shownMessage = messageIsMarkup ? message : EscapeMarkup(WithoutControls(message));
    return "<b>" + EscapeMarkup(WithoutControls(sender)) + identifier + ":</b> " + shownMessage;
}

void ChatInbox::Add(ChatMessage message) {
    ++received_;
    waiting_.push_back(std::move(message));
    while (waiting_.size() > kKept) waiting_.pop_front();
}

std::vector<ChatMessage> ChatInbox::Take() {
    std::vector<ChatMessage> taken(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.end()));
    waiting_.clear();
    return taken;
}

}  // namespace dm
