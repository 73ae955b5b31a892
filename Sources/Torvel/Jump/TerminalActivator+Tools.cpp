/*
 * Turns the raw text of terminal tools and environment variables into the ids, addresses and
 * process numbers a jump needs. The small parsers at the top answer malformed input with nothing
 * instead of throwing, and the public lookups build on them: a JSON listing is parsed, its shape
 * is checked, and its rows are searched in listing order. An absent result can therefore mean
 * unreadable text as well as no match. No state changes from call to call, and the one question
 * put to the system is who owns a socket file.
 */
#include "Torvel/Jump/TerminalActivator.h"

#include "TorvelCore/Text/Text.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <sstream>

namespace torvel::TerminalActivator {
namespace {

// The whole text must be digits after an optional sign. The check comes first because stoll alone
// skips leading spaces and stops quietly at trailing junk: "12ab" gives none here, not 12.
std::optional<std::int64_t> decimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t index = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (index == text.size()) return std::nullopt;
    for (std::size_t at = index; at < text.size(); ++at)
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
    // Digits that do not fit 64 bits make stoll throw, which ends as none too.
    try {
        return std::stoll(text);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<nlohmann::json> parsed(const std::string& text) {
    // The false turns exceptions off, so bad JSON comes back as a discarded value.
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> integerField(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    // A quoted number or a fraction counts as absent; nothing is converted.
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

std::optional<std::string> textField(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// An empty array passes, so an empty listing is valid and just holds no match.
bool isArrayOfObjects(const nlohmann::json& value) {
    if (!value.is_array()) return false;
    for (const auto& row : value)
        if (!row.is_object()) return false;
    return true;
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Two characters must follow the percent sign: "%41" has size 3, so 0 + 2 < 3 holds and it
        // becomes "A". A cut-off or non-hex escape is copied as it stands.
        if (text[at] == '%' && at + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[at + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[at + 2]))) {
            out.push_back(static_cast<char>(std::stoi(text.substr(at + 1, 2), nullptr, 16)));
            at += 2;
        } else {
            out.push_back(text[at]);
        }
    }
    return out;
}

// The size check keeps the root: "/" stays "/", while "/home/a//" becomes "/home/a".
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

} // namespace

std::optional<std::int64_t> parseZellijPaneId(const std::optional<std::string>& paneId) {
    if (!paneId) return std::nullopt;
    // "7" and "terminal_7" both give 7; another prefix gives none.
    if (auto number = decimal(*paneId)) return number;
    static const std::string prefix = "terminal_";
    if (paneId->rfind(prefix, 0) == 0) return decimal(paneId->substr(prefix.size()));
    return std::nullopt;
}

std::optional<std::int64_t> zellijTabForPane(const std::string& listing, std::int64_t pane) {
    const auto value = parsed(listing);
    if (!value) return std::nullopt;
    std::vector<nlohmann::json> rows;
    if (isArrayOfObjects(*value)) {
        rows.assign(value->begin(), value->end());
    } else if (value->is_object()) {
        for (const auto& [key, group] : value->items()) {
            // One value of another shape rejects the whole listing instead of leaving a partial
            // search.
            if (!isArrayOfObjects(group)) return std::nullopt;
            rows.insert(rows.end(), group.begin(), group.end());
        }
    }
    for (const auto& row : rows) {
        // Plugin panes count their ids apart from terminal panes.
        const auto plugin = row.find("is_plugin");
        if (plugin != row.end() && plugin->is_boolean() && plugin->get<bool>()) continue;
        // A row without an integer id compares unequal to every pane number, so it is passed over.
        if (integerField(row, "id") != pane) continue;
        const auto position = integerField(row, "tab_position");
        // The pane was found, so a missing position ends the search instead of trying later rows.
        if (!position) return std::nullopt;
        // Positions count from 0 and tabs from 1: position 0 is tab 1.
        return *position + 1;
    }
    return std::nullopt;
}

std::optional<Environment> tmuxProcessEnv(const std::optional<std::string>& tmuxEnv) {
    if (!tmuxEnv) return std::nullopt;
    const std::string value = Text::trimmed(*tmuxEnv);
    if (value.empty()) return std::nullopt;
    return Environment{{"TMUX", value}};
}

std::optional<std::int32_t> tmuxClientPid(const std::string& listing, const std::optional<std::string>& clientTty) {
    std::optional<std::int32_t> first;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string row = Text::trimmed(line);
        // Splitting at the last space keeps a tty that itself holds spaces whole: "/dev/pts/3
        // 4120" gives pid 4120.
        const auto space = row.rfind(' ');
        if (space == std::string::npos) continue;
        const auto pid = decimal(row.substr(space + 1));
        if (!pid || *pid < 2) continue;
        const std::string tty = Text::trimmed(row.substr(0, space));
        if (clientTty && !clientTty->empty() && tty == *clientTty) return static_cast<std::int32_t>(*pid);
        // Remembered in case no row has the wanted tty, or none was asked for.
        if (!first) first = static_cast<std::int32_t>(*pid);
    }
    return first;
}

std::optional<std::string> kittyListenTarget(const Environment& environment, const TerminalHost& host) {
    const auto found = environment.find("KITTY_LISTEN_ON");
    if (found == environment.end()) return std::nullopt;
    const std::string address = Text::trimmed(found->second);
    static const std::string unixPrefix = "unix:";
    if (address.rfind(unixPrefix, 0) != 0) return std::nullopt;
    const std::string rest = address.substr(unixPrefix.size());
    if (rest.empty()) return std::nullopt;
    // An abstract socket has no file, so there is no owner to compare.
    if (rest[0] == '@') return address;
    // Relative paths are refused, and so is a file path when the host cannot look up owners.
    if (rest[0] != '/' || !host.fileOwner) return std::nullopt;
    const auto owner = host.fileOwner(rest);
    if (!owner || *owner != host.userId) return std::nullopt;
    return address;
}

std::optional<std::int64_t> kittyWindowForFolder(const std::string& listing, const std::string& folder) {
    const auto value = parsed(listing);
    if (!value || !isArrayOfObjects(*value)) return std::nullopt;
    const std::string wanted = withoutTrailingSlashes(folder);
    for (const auto& osWindow : *value) {
        const auto tabs = osWindow.find("tabs");
        if (tabs == osWindow.end() || !tabs->is_array()) continue;
        for (const auto& tab : *tabs) {
            if (!tab.is_object()) continue;
            const auto windows = tab.find("windows");
            if (windows == tab.end() || !windows->is_array()) continue;
            for (const auto& window : *windows) {
                if (!window.is_object()) continue;
                const auto cwd = textField(window, "cwd");
                const auto id = integerField(window, "id");
                // Both sides lose their trailing slashes, so "/src/app/" matches "/src/app". The
                // first match wins when several windows share the folder.
                if (cwd && id && withoutTrailingSlashes(*cwd) == wanted) return id;
            }
        }
    }
    return std::nullopt;
}

bool weztermCwdMatches(const std::string& reported, const std::string& folder) {
    std::string path = reported;
    static const std::string scheme = "file://";
    if (path.rfind(scheme, 0) == 0) {
        const auto slash = path.find('/', scheme.size());
        if (slash == std::string::npos) return false;
        path = percentDecoded(path.substr(slash));
    }
    return !folder.empty() && withoutTrailingSlashes(path) == withoutTrailingSlashes(folder);
}

WeztermTarget weztermTargetFor(const std::string& listing, const std::vector<std::string>& ttys,
                               const std::optional<std::string>& cwd) {
    const auto value = parsed(listing);
    if (!value || !isArrayOfObjects(*value)) return {};
    const auto targetOf = [](const nlohmann::json& row) {
        return WeztermTarget{integerField(row, "pane_id"), integerField(row, "tab_id")};
    };
    for (const std::string& tty : ttys) {
        // "/dev/tty" means the calling process's own terminal, so it cannot tell panes apart.
        if (tty.empty() || tty == "/dev/tty") continue;
        for (const auto& row : *value) {
            if (textField(row, "tty_name") != tty) continue;
            const WeztermTarget target = targetOf(row);
            if (target.paneId || target.tabId) return target;
            // The row has neither id, so the next candidate tty is tried.
            break;
        }
    }
    // The folder comes last because several panes can share one, while a tty belongs to a single
    // pane.
    if (cwd && !cwd->empty()) {
        for (const auto& row : *value) {
            const auto reported = textField(row, "cwd");
            if (reported && weztermCwdMatches(*reported, *cwd)) return targetOf(row);
        }
    }
    return {};
}

} // namespace torvel::TerminalActivator
