/*
 * Checks input before a client, host or server acts on it. The validators plug into CLI11, where
 * an empty string accepts the value and other text is the error shown to the user.
 * LoadCheckedContent does the same for a content folder and makes it the current content only when
 * it has no errors.
 */
#include <cstdio>

#include "app/faces.h"
#include "content/content.h"
#include "engine/core/log.h"
#include "engine/net/host_port.h"
#include "protocol/network_authenticator_mmo.h"

namespace dm::app {

CLI::Validator ServerAddressValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (net::ParseHostPort(text, 1)) return "";
            return "not a server address: " + text + " (HOST or HOST:PORT, a port from 1 to 65535)";
        },
        "HOST[:PORT]");
}

CLI::Validator AccountNameValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string { return NetworkAuthenticatorMMO().AccountNameProblem(text); }, "ACCOUNT");
}

CLI::Validator PasswordValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string { return NetworkAuthenticatorMMO().PasswordProblem(text); }, "PASSWORD");
}

CLI::Validator PortValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // At most five digits get through, so std::stoi can neither throw nor overflow:
            // "65536" is turned down by the comparison, "123456" by its length.
            const bool digits = !text.empty() && text.size() <= 5 &&
                                text.find_first_not_of("0123456789") == std::string::npos;
            if (digits && std::stoi(text) <= 65535) return "";
            return "not a port: " + text + " (a number from 0 to 65535; 0 picks a free one)";
        },
        "PORT");
}

CLI::Validator LogLevelValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (log::IsLevelName(text)) return "";
            return "not a log level: " + text + " (debug, info, warning, error or off)";
        },
        "LEVEL");
}

// On errors it prints each one, returns false and does not touch the current content.
bool LoadCheckedContent(const std::string& dir) {
    ContentErrors errors = Content::FromFolder(dir)->CheckAll();
    if (!errors.empty()) {
        std::fprintf(stderr, "error: the content in %s has %zu error(s):\n", dir.c_str(), errors.size());
        for (const auto& e : errors) std::fprintf(stderr, "  %s\n", e.Text().c_str());
        return false;
    }
    // The folder is read a second time here; the copy that was checked is not the one that is
    // installed.
    SetCurrentContent(Content::FromFolder(dir));
    return true;
}

}  // namespace dm::app
