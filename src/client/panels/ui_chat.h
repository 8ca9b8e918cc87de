#pragma once
// UIChat: the chat window, in the lower left corner while there is a local player. It takes the lines its
// world received (ChatInbox) every frame and keeps the last `keepHistory`: at that many, the oldest half
// goes before the next line is added. Return focuses the input; Return in the input (or the send button)
// submits the text through the player's chat (PlayerChat::OnSubmit) and leaves the returned prefix in
// it ("/w Bob " after a whisper to Bob). A line with a reply prefix turns italic under the pointer, and a
// click puts the prefix into the input.
//
// `singleton` is the first window made, until it goes.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"
#include "world/chat_message.h"

namespace dm {

class UIChat;

// One line of the window: a button without a face of its own (it takes the pointer) with the text on it.
class UIChatEntry {
public:
    UIChatEntry(UIChat& chat, ui::Widget& content, ChatMessage message, float width);

    ui::Button& line;
    ui::Text& text;
    const ChatMessage message;
    // The line's text under the pointer and away from it.
    std::string mouseOverStyle;
    std::string defaultStyle;

    bool HasReply() const;
    // Follows the pointer: italic while it is over a line that has a reply.
    void Refresh();
};

class UIChat : public HudPanel {
public:
    static UIChat* singleton;
    static constexpr size_t keepHistory = 100;
    static constexpr float kWidth = 384, kHeight = 210;

    // `context` gives the input the keys on an activation key.
    UIChat(ui::Widget& parent, ui::UiContext& context);
    ~UIChat() override;

    ui::Panel& panel;
    ui::ScrollView& scrollRect;
    ui::Widget& content;
    ui::InputField& messageInput;
    ui::Button& sendButton;
    std::vector<ui::KeyCode> activationKeys{ui::KeyCode::Return};
    bool eatActivation = false;

    void AddMessage(const ChatMessage& message);
    size_t LineCount() const { return entries_.size(); }
    const UIChatEntry& Line(size_t index) const { return *entries_.at(index); }
    // A line was clicked: its reply prefix goes into the input, which gets the keys.
    void OnEntryClicked(const UIChatEntry& entry);
    // What Return in the input and the send button do: the text goes out, the prefix stays.
    void Submit(const HudFrame& frame);

private:
    void Refresh(const HudFrame& frame) override;
    void ScrollToBottom();
    void FitScreen();

    ui::UiContext& context_;
    std::vector<std::unique_ptr<UIChatEntry>> entries_;
};

}  // namespace dm
