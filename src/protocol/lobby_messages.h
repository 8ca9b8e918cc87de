#pragma once
// The messages of the login and the character lobby, which travel before a connection has a player
// object. Each says whether its handler needs a logged-in connection (kNeedsLogin), for the registration.
// Choosing a character is not a message of its own: it is the add-player request (AddPlayerMsg) with the
// character index as its extra bytes (see protocol/add_player.h).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/message.h"
#include "engine/net/message_registry.h"
#include "protocol/character_preview.h"
#include "protocol/wire_records.h"

namespace dm {

// Client to server: the account, the password hash (40 hexadecimal characters) and the application version.
struct LoginMsg {
    static constexpr net::MessageId kId = 0x0100;
    static constexpr const char* kName = "LoginMsg";
    static constexpr net::NeedsLogin kNeedsLogin = net::NeedsLogin::No;
    std::string account;
    std::string password;
    std::string version;

    void Write(net::NetWriter& w) const {
        w.WriteString(account);
        w.WriteString(password);
        w.WriteString(version);
    }
    void Read(net::NetReader& r) {
        account = r.ReadString();
        password = r.ReadString();
        version = r.ReadString();
    }
};

// Server to client: the login succeeded.
struct LoginSuccessMsg {
    static constexpr net::MessageId kId = 0x0101;
    static constexpr const char* kName = "LoginSuccessMsg";
    static constexpr net::NeedsLogin kNeedsLogin = net::NeedsLogin::No;

    void Write(net::NetWriter&) const {}
    void Read(net::NetReader&) {}
};

// Server to client: a refusal to show; with causesDisconnect the server closes the connection after it.
struct ErrorMsg {
    static constexpr net::MessageId kId = 0x0102;
    static constexpr const char* kName = "ErrorMsg";
    static constexpr net::NeedsLogin kNeedsLogin = net::NeedsLogin::No;
    std::string text;
    bool causesDisconnect = false;

    void Write(net::NetWriter& w) const {
        w.WriteString(text);
        w.WriteBool(causesDisconnect);
    }
    void Read(net::NetReader& r) {
        text = r.ReadString();
        causesDisconnect = r.ReadBool();
    }
};

// Server to client: the account's characters, in their order (the index the other messages use).
struct CharactersAvailableMsg {
    static constexpr net::MessageId kId = 0x0103;
    static constexpr const char* kName = "CharactersAvailableMsg";
    static constexpr net::NeedsLogin kNeedsLogin = net::NeedsLogin::Yes;
    std::vector<CharacterPreview> characters;

    void Write(net::NetWriter& w) const { wire::WriteArray(w, characters); }
    void Read(net::NetReader& r) {
        characters = wire::ReadOptionalArray<CharacterPreview>(r).value_or(std::vector<CharacterPreview>());
    }
};

// Client to server: create a character of the class at `classIndex` in the server's class list.
struct CharacterCreateMsg {
    static constexpr net::MessageId kId = 0x0104;
    static constexpr const char* kName = "CharacterCreateMsg";
    static constexpr net::NeedsLogin kNeedsLogin = net::NeedsLogin::Yes;
    std::string name;
    int32_t classIndex = 0;

    void Write(net::NetWriter& w) const {
        w.WriteString(name);
        w.WriteInt32(classIndex);
    }
    void Read(net::NetReader& r) {
        name = r.ReadString();
        classIndex = r.ReadInt32();
    }
};

// Client to server: delete the character at `index` of the account's list.
struct CharacterDeleteMsg {
    static constexpr net::MessageId kId = 0x0105;
    static constexpr const char* kName = "CharacterDeleteMsg";
    static constexpr net::NeedsLogin kNeedsLogin = net::NeedsLogin::Yes;
    int32_t index = 0;

    void Write(net::NetWriter& w) const { w.WriteInt32(index); }
    void Read(net::NetReader& r) { index = r.ReadInt32(); }
};

}  // namespace dm
