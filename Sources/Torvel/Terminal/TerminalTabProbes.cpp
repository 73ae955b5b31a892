/*
 * Asks tmux, zellij, WezTerm-style CLIs and kitty what is active and compares the answer with the
 * session's own pane or window. Each function that takes a host finds the binary, runs it under
 * the shared time limit and hands the text to a listing function, which decides from that text
 * alone and starts no process. A missing tool or unreadable JSON gives false; for tmux, a failed
 * pane listing still leaves a direct comparison with the active target.
 */
#include "Torvel/Terminal/TerminalTabProbes.h"

#include "Torvel/Jump/TerminalActivator.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Text/Text.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <sstream>

namespace torvel::TerminalTabProbes {
namespace {

// Parses with exceptions off, so malformed text gives nullopt instead of throwing. One row that is
// not an object rejects the whole array, which lets callers look up keys in every row; an empty
// array is accepted.
std::optional<nlohmann::json> arrayOfObjects(const std::string& text) {
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_array()) return std::nullopt;
    for (const auto& row : value)
        if (!row.is_object()) return std::nullopt;
    return value;
}

bool isTrue(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

// Checks every character before converting because stoll alone would read "12abc" as 12 and accept
// signs or leading spaces. "007" gives 7.
std::optional<std::int64_t> decimal(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    for (const char c : *text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    try {
        // Digits beyond the 64-bit range make stoll throw, which becomes nullopt.
        return std::stoll(*text);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

// Splits each row at its first space after any indent: "%3 main:1.0" gives the id "%3" and the
// target "main:1.0". The first row with the wanted id settles the answer, so the fallback below is
// reached only when no row names the pane. Later spaces stay in the target, which keeps session
// names containing spaces whole.
bool tmuxListingNamesActivePane(const std::optional<std::string>& listing, const std::string& pane,
                                const std::string& activeTarget) {
    if (listing) {
        std::istringstream lines(*listing);
        std::string line;
        while (std::getline(lines, line)) {
            const auto start = line.find_first_not_of(' ');
            if (start == std::string::npos) continue;
            const auto space = line.find(' ', start);
            if (space == std::string::npos) continue;
            if (line.substr(start, space - start) != pane) continue;
            return line.substr(space + 1) == activeTarget;
        }
    }
    // A pane given as a target ("main:1.0") rather than an id still matches.
    return pane == activeTarget;
}

bool isTmuxPaneActive(const TerminalHost& host, const std::string& pane, const std::optional<std::string>& tmuxEnv) {
    const auto tool = host.findBinary("tmux");
    if (!tool) return false;
    const auto env = TerminalActivator::tmuxProcessEnv(tmuxEnv);
    // This format must stay the same as the target half of the list-panes format below, since the
    // two results are compared as plain strings.
    const auto active =
        host.runTool(*tool, {"display-message", "-p", "#{session_name}:#{window_index}.#{pane_index}"}, env,
                     probeTimeLimit);
    if (!active || !Text::isValidUTF8(*active)) return false;
    // The tool's output ends with a newline, which would defeat the exact comparison.
    const std::string target = Text::trimmed(*active);
    if (target.empty()) return false;
    auto listing = host.runTool(
        *tool, {"list-panes", "-a", "-F", "#{pane_id} #{session_name}:#{window_index}.#{pane_index}"}, env,
        probeTimeLimit);
    // An unreadable listing is dropped rather than answered with false, so a pane given as a
    // target can still match.
    if (listing && !Text::isValidUTF8(*listing)) listing.reset();
    return tmuxListingNamesActivePane(listing, pane, target);
}

// Accepts two shapes: a flat array of panes, or an object whose values are such arrays, gathered
// into one list. Any other valid JSON leaves the list empty and gives false.
bool zellijListingShowsPaneActive(const std::string& listing, std::int64_t pane) {
    auto value = nlohmann::json::parse(listing, nullptr, false);
    if (value.is_discarded()) return false;
    std::vector<nlohmann::json> rows;
    if (const auto flat = arrayOfObjects(listing)) {
        rows.assign(flat->begin(), flat->end());
    } else if (value.is_object()) {
        for (const auto& [key, group] : value.items()) {
            const auto groupRows = arrayOfObjects(group.dump());
            // One malformed group rejects the whole listing, even if the pane was found in an
            // earlier group.
            if (!groupRows) return false;
            rows.insert(rows.end(), groupRows->begin(), groupRows->end());
        }
    }
    for (const auto& row : rows) {
        // Zellij numbers plugin and terminal panes separately, so a plugin may carry the same id
        // as the wanted terminal pane.
        if (isTrue(row, "is_plugin")) continue;
        const auto id = row.find("id");
        if (id == row.end() || !id->is_number_integer() || id->get<std::int64_t>() != pane) continue;
        const auto focused = row.find("is_focused");
        // A boolean is_focused outranks is_active: false with is_active true still answers false.
        // The second key counts only when the first is absent or not a boolean.
        if (focused != row.end() && focused->is_boolean()) return focused->get<bool>();
        return isTrue(row, "is_active");
    }
    return false;
}

bool isZellijPaneActive(const TerminalHost& host, const std::optional<std::string>& paneId,
                        const std::optional<std::string>& sessionName) {
    const auto tool = host.findBinary("zellij", {TorvelHome::current().path + "/.local/bin/zellij"});
    if (!tool) return false;
    const auto pane = TerminalActivator::parseZellijPaneId(paneId);
    if (!pane) return false;
    std::vector<std::string> arguments;
    // The session option belongs to zellij itself, so it goes before the action; an empty name is
    // left out.
    if (sessionName && !sessionName->empty()) arguments = {"--session", *sessionName};
    arguments.insert(arguments.end(), {"action", "list-panes", "--json", "--tab"});
    const auto listing = host.runTool(*tool, arguments, std::nullopt, probeTimeLimit);
    return listing && zellijListingShowsPaneActive(*listing, *pane);
}

// The first row marked active settles the answer, by the strongest evidence available: pane id,
// then tty, then working directory.
bool weztermListingShowsSession(const std::string& listing, const SessionSnapshot& session,
                                const std::vector<std::string>& sessionTtys) {
    const auto rows = arrayOfObjects(listing);
    if (!rows) return false;
    for (const auto& row : *rows) {
        if (!isTrue(row, "is_active")) continue;
        const auto paneId = row.find("pane_id");
        // When both ids are usable they decide alone: wanted "7" against an active pane_id of 8 is
        // false even if the tty or directory would match.
        if (const auto wanted = decimal(session.weztermPaneId); wanted && paneId != row.end() &&
                                                               paneId->is_number_integer())
            return paneId->get<std::int64_t>() == *wanted;
        const auto tty = row.find("tty_name");
        if (tty != row.end() && tty->is_string())
            for (const std::string& candidate : sessionTtys)
                if (!candidate.empty() && candidate != "/dev/tty" && candidate == tty->get<std::string>()) return true;
        const auto cwd = row.find("cwd");
        if (!session.cwd || cwd == row.end() || !cwd->is_string()) return false;
        return TerminalActivator::weztermCwdMatches(cwd->get<std::string>(), *session.cwd);
    }
    return false;
}

bool isWeztermFamilyTabActive(const TerminalHost& host, const SessionSnapshot& session, const std::string& cliName,
                              const std::vector<std::string>& extraBinaryPaths) {
    const auto tool = host.findBinary(cliName, extraBinaryPaths);
    if (!tool) return false;
    const auto listing = host.runTool(*tool, {"cli", "list", "--format", "json"}, std::nullopt, probeTimeLimit);
    if (!listing) return false;
    std::vector<std::string> ttys;
    // The lookup slot may be unset, and calling it then would throw. Its tty and the recorded one
    // are both kept as candidates, since either may match.
    if (session.cliPid && host.ttyForPid)
        if (auto tty = host.ttyForPid(*session.cliPid)) ttys.push_back(*tty);
    if (session.ttyPath) ttys.push_back(*session.ttyPath);
    return weztermListingShowsSession(*listing, session, ttys);
}

// Descends through the focused OS window and focused tab to the first focused window, whose id
// settles the answer. Levels that lack their array are skipped.
bool kittyListingShowsWindow(const std::string& listing, const std::optional<std::string>& kittyWindowId) {
    const auto osWindows = arrayOfObjects(listing);
    if (!osWindows) return false;
    for (const auto& osWindow : *osWindows) {
        if (!isTrue(osWindow, "is_focused")) continue;
        const auto tabs = osWindow.find("tabs");
        if (tabs == osWindow.end() || !tabs->is_array()) continue;
        for (const auto& tab : *tabs) {
            if (!tab.is_object() || !isTrue(tab, "is_focused")) continue;
            const auto windows = tab.find("windows");
            if (windows == tab.end() || !windows->is_array()) continue;
            for (const auto& window : *windows) {
                if (!window.is_object() || !isTrue(window, "is_focused")) continue;
                const auto id = window.find("id");
                if (!kittyWindowId || id == window.end() || !id->is_number_integer()) return false;
                // Compares decimal text, so id 7 matches "7" but not "07".
                return std::to_string(id->get<std::int64_t>()) == *kittyWindowId;
            }
        }
    }
    return false;
}

bool isKittyWindowActive(const TerminalHost& host, const SessionSnapshot& session) {
    const auto tool = host.findBinary("kitten");
    if (!tool) return false;
    std::vector<std::string> arguments{"@"};
    // The target option belongs to the remote-control command, so it goes before "ls"; without a
    // target it is omitted.
    if (const auto target = TerminalActivator::kittyListenTarget(TerminalActivator::sessionEnvironment(session), host))
        arguments.insert(arguments.end(), {"--to", *target});
    arguments.push_back("ls");
    const auto listing = host.runTool(*tool, arguments, std::nullopt, probeTimeLimit);
    return listing && kittyListingShowsWindow(*listing, session.kittyWindowId);
}

} // namespace torvel::TerminalTabProbes
