/*
 * Collects the chat lines the world received, shows them in a scrolling list and passes typed text
 * to the player's chat. Each refresh fits the window to the screen, takes the waiting lines,
 * restyles them for the pointer and renews the submit handlers with the current frame. An entry
 * only refers to its widgets, which live under the scroll view, so the two have to be removed
 * together. Keyboard focus moves through the UI context, and eatActivation carries a submit over
 * to the next refresh.
 */
#include "client/panels/ui_chat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "client/chat_commands.h"
#include "engine/core/text_markup.h"
#include "engine/ui/utf8_text.h"

namespace dm {

namespace {

// The interface font is a pixel font of fixed advance: enough to know how many rows a line wraps to.
constexpr float kGlyphAdvance = 7, kRowHeight = 15;

Color LineColor(const std::string& textTemplate) {
    if (textTemplate == "whisper") return Color::Hex(0xE59CFFFF);
    if (textTemplate == "party") return Color::Hex(0x7FD4FFFF);
    if (textTemplate == "guild") return Color::Hex(0x8CFF8CFF);
    if (textTemplate == "all") return Color::Hex(0xFFC36BFF);
    if (textTemplate == "info") return Color::Hex(0xFFF27AFF);
    return Color::White();
}

// An empty string counts as blank, too. The parameter is unsigned char because isspace is
// undefined for negative values, which the bytes of non-ASCII text can be.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

UIChat* UIChat::singleton = nullptr;

// ---- one line ----

UIChatEntry::UIChatEntry(UIChat& chat, ui::Widget& content, ChatMessage m, float width)
    : line(content.Add<ui::Button>("Line")),
      text(line.Add<ui::Text>("Text")),
      message(std::move(m)),
      mouseOverStyle("<i>" + message.Construct() + "</i>"),
      defaultStyle(message.Construct()) {
    // Counts code points of the text without its markup, since neither tags nor extra UTF-8 bytes
    // take up room in the row.
    const size_t glyphs = ui::CodePointCount(PlainText(defaultStyle)) + 1;
    // A line of 60 glyphs counts as 61, so 427 px in a width of 372 make 1.15, rounded up to 2
    // rows or 30 px. The inner maximum prevents a division by zero, the outer one keeps an empty
    // line one row high.
    const float rows = std::max(1.0f, std::ceil(float(glyphs) * kGlyphAdvance / std::max(1.0f, width)));
    line.size = {width, rows * kRowHeight};
    line.color = Color::Black().WithAlpha(0);
    line.hoverColor = Color::White().WithAlpha(0.06f);
    text.fillParent = true;
    text.wrap = true;
    text.color = LineColor(message.textTemplate);
    text.text = defaultStyle;
    // The handler keeps this entry's address, so an entry must not move; the window therefore
    // stores entries by unique_ptr, and its vector can grow freely.
    line.onClick = [&chat, this] { chat.OnEntryClicked(*this); };
}

bool UIChatEntry::HasReply() const { return !IsBlank(message.replyPrefix); }

void UIChatEntry::Refresh() { text.text = line.IsHovered() && HasReply() ? mouseOverStyle : defaultStyle; }

// ---- the window ----

UIChat::UIChat(ui::Widget& parent, ui::UiContext& context)
    : HudPanel(parent.Add<ui::Panel>("Chat", ""), Shown::WithPlayer),
      panel(Root<ui::Panel>()),
      scrollRect(panel.Add<ui::ScrollView>("Lines")),
      content(scrollRect),
      messageInput(panel.Add<ui::InputField>("Input")),
      sendButton(panel.Add<ui::Button>("Send", "Send")),
      context_(context) {
    // A later window leaves the first one registered, and the destructor clears the pointer only
    // for the window it names.
    if (!singleton) singleton = this;
    panel.SetAnchor(ui::Anchor::BottomLeft);
    // Above the joystick, left of the skillbar and of the centred windows of a 1280-wide screen.
    panel.position = {8, -236};
    panel.size = {kWidth, kHeight};
    panel.titleHeight = 0;
    panel.closable = false;
    panel.draggable = false;
    panel.color = Color::Gray(0.08f);  // opaque, as every window: the world's names would read through
    scrollRect.SetAnchor(ui::Anchor::TopLeft);
    scrollRect.position = {4, 4};
    // The 36 px are 4 above the lines, 4 between lines and input, 24 for the input and 4 below it.
    // FitScreen subtracts the same number, so the two must change together.
    scrollRect.size = {kWidth - 8, kHeight - 36};
    scrollRect.layout = ui::Layout::Vertical;
    scrollRect.clipsChildren = true;
    scrollRect.color = Color::Black().WithAlpha(0);
    messageInput.SetAnchor(ui::Anchor::BottomLeft);
    messageInput.position = {4, -4};
    messageInput.size = {kWidth - 68, 24};
    messageInput.placeholder = "Press Return to chat";
    sendButton.SetAnchor(ui::Anchor::BottomRight);
    sendButton.position = {-4, -4};
    sendButton.size = {56, 24};
}

UIChat::~UIChat() {
    if (singleton == this) singleton = nullptr;
}

void UIChat::AddMessage(const ChatMessage& message) {
    // At 100 entries the oldest 50 go, leaving 51 after the new line. The widgets are removed
    // first, while the entries that refer to them still exist.
    if (entries_.size() >= keepHistory) {
        const size_t drop = entries_.size() / 2;
        for (size_t i = 0; i < drop; ++i) content.RemoveChild(entries_[i]->line);
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    entries_.push_back(std::make_unique<UIChatEntry>(*this, content, message, scrollRect.size.x - 4));
    ScrollToBottom();
}

void UIChat::ScrollToBottom() {
    // The new line has to be laid out before the scroll range is read, or the range would not
    // include it.
    context_.Layout();
    scrollRect.ScrollBy(scrollRect.MaxScroll());
}

void UIChat::OnEntryClicked(const UIChatEntry& entry) {
    if (!entry.HasReply()) return;
    // Replaces whatever was typed so far.
    messageInput.text = entry.message.replyPrefix;
    messageInput.caretToEnd = true;
    context_.Focus(&messageInput);
}

void UIChat::Submit(const HudFrame& frame) {
    Player* player = frame.player();
    // Called from handlers that hold an earlier frame; without a player the typed text stays in
    // the input.
    if (!player) return;
    messageInput.text = player->chat.OnSubmit(messageInput.text, ClientChatCommands(*frame.local));
    messageInput.caretToEnd = true;
}

void UIChat::FitScreen() {
    // Between the portrait's corner at the top and the joystick below: a short screen gets a short window.
    constexpr float kTopClear = 80, kMinHeight = 90;
    // The panel hangs 236 px above the screen's bottom. A height of 720 leaves 404 and is cut to
    // 210; a height of 450 leaves 134, of which the lines get 98.
    const float room = context_.ScreenSize().y + panel.position.y - kTopClear;
    const float height = std::clamp(room, kMinHeight, kHeight);
    panel.size.y = height;
    scrollRect.size.y = height - 36;
}

void UIChat::Refresh(const HudFrame& frame) {
    Player& player = *frame.player();
    FitScreen();
    messageInput.characterLimit = std::max(0, player.chat.maxLength);
    for (ChatMessage& line : player.world().chatInbox().Take()) AddMessage(line);
    for (auto& entry : entries_) entry->Refresh();

    const bool activation = frame.input && std::any_of(activationKeys.begin(), activationKeys.end(),
                                                       [&](ui::KeyCode k) { return frame.input->KeyDown(k); });
    // A focused text input keeps its keys, so Return typed in another field does not jump to the
    // chat.
    if (activation && !eatActivation && !frame.textInputFocused) context_.Focus(&messageInput);
    // Cleared on each refresh, so a submit suppresses activation for one refresh only.
    eatActivation = false;

    // Return in the input ends its editing (the context takes the keys from it); the press must not
    // bring them straight back.
    messageInput.onSubmit = [this, frame](const std::string&) {
        Submit(frame);
        eatActivation = true;
    };
    // The button has to give up the focus itself; no key was pressed, so eatActivation is not
    // needed.
    sendButton.onClick = [this, frame] {
        Submit(frame);
        context_.Focus(nullptr);
    };
}

}  // namespace dm
