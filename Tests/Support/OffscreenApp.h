#pragma once

#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// The built app, offscreen, in the home `root`/home, with its settings (`root`/config/torvel),
// runtime folder (`root`/runtime, owner-only) and hook socket (`root`/hook.sock) beside it and
// nothing of this machine's own environment.
inline std::map<std::string, std::string> offscreenAppEnvironment(const std::string& root) {
    return {{"HOME", root + "/home"},
            {"XDG_CONFIG_HOME", root + "/config"},
            {"XDG_RUNTIME_DIR", root + "/runtime"},
            {"TORVEL_SOCKET_PATH", root + "/hook.sock"},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"TORVEL_LOG_STDERR", "1"},
            {"PATH", "/usr/bin:/bin"}};
}

// The cards the app saved in `home`/.torvel/sessions.json, each as it was written; none while the
// file is missing or half written.
inline std::vector<JSON> savedCards(const std::string& home) {
    const std::optional<Bytes> bytes = FileContents::read(home + "/.torvel/sessions.json");
    const std::optional<JSON> saved = bytes ? JSONReading::parse(asStringView(*bytes)) : std::nullopt;
    if (!saved || !saved->is_array()) return {};
    return std::vector<JSON>(saved->begin(), saved->end());
}

// The saved card of the session, if there is one.
inline std::optional<JSON> savedCard(const std::string& home, const std::string& sessionId) {
    for (const JSON& card : savedCards(home)) {
        if (card.is_object() && JSONReading::string(card, "sessionId") == sessionId) return card;
    }
    return std::nullopt;
}

} // namespace torvel::testing
