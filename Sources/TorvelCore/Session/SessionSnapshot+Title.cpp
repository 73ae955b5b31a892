/*
 * Chooses the texts that stand for a session on its card. `resolvedCardTitle` walks down a ladder
 * of sources, from the user's own name to the folder label, and returns the first usable text with
 * the rung it came from. `cardTitle` keeps just the text, while `displayTitle` reads the rung to
 * decide whether the session id says more. Values that pass through `present` count as missing
 * when blank, so the next source gets its turn.
 */
#include "TorvelCore/Session/SessionSnapshot.h"

#include "TorvelCore/Text/Text.h"

#include <utility>

namespace torvel {

namespace {

constexpr std::string_view fallbackTitle = "Session";

// The text trimmed, when it is set and something is left.
std::optional<std::string> present(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    std::string trimmed = Text::trimmed(*text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

} // namespace

SessionSnapshot::ResolvedCardTitle SessionSnapshot::resolvedCardTitle(
    std::optional<std::string_view> herdrPaneName) const {
    using Rung = SessionTitleRung;
    if (auto rename = present(userDisplayName)) return {std::move(*rename), Rung::userRename};
    // This source and the next one end the ladder here in every case, with a fixed name when their
    // title is blank, so pane names, tab labels and folders are not consulted for them.
    if (source == "cowork") return {present(coworkTitle).value_or("Cowork"), Rung::cowork};
    if (source == "claudechat") return {present(claudechatTitle).value_or("Claude Chat"), Rung::claudechat};

    // A generic launch name such as "claude" says little; it only beats the folder label.
    std::optional<std::string> junkCandidate;
    if (auto paneName = present(herdrPaneName)) {
        if (!isJunkAgentName(*paneName)) return {std::move(*paneName), Rung::agentName};
        // Set aside instead of returned: a session title of "Fix login" would still win over it,
        // while a card with nothing else but a working folder shows it.
        junkCandidate = std::move(paneName);
    }
    if (auto label = usableTabLabel(herdrTabLabel)) return {std::move(*label), Rung::tabLabel};
    if (source == "claude") {
        // Shares its rung with the session label below, so the rung alone does not tell a caller
        // which of the two was used.
        if (auto name = ClaudeAgentList::cleanName(claudeAgentListName)) return {std::move(*name), Rung::sessionTitle};
    }
    if (auto label = sessionLabel()) return {std::move(*label), Rung::sessionTitle};
    if (auto title = usableTerminalTitle(herdrTerminalTitle)) return {std::move(*title), Rung::terminalTitle};
    if (auto title = usableTerminalTitle(terminalTabTitle)) return {std::move(*title), Rung::terminalTitle};
    if (junkCandidate) return {std::move(*junkCandidate), Rung::junkAgentName};
    if (auto label = projectFolderLabel(cwd)) return {std::move(*label), Rung::cwdLeaf};
    // The last resort carries the folder rung as well, which makes `displayTitle` show the session
    // id instead of the bare word.
    return {std::string(fallbackTitle), Rung::cwdLeaf};
}

std::string SessionSnapshot::cardTitle(std::optional<std::string_view> herdrPaneName) const {
    return resolvedCardTitle(herdrPaneName).title;
}

std::string SessionSnapshot::displayTitle(std::string_view sessionId,
                                          std::optional<std::string_view> herdrPaneName) const {
    auto resolved = resolvedCardTitle(herdrPaneName);
    if (resolved.rung == SessionTitleRung::cwdLeaf) return std::string(sessionId);
    return std::move(resolved.title);
}

std::optional<std::string> SessionSnapshot::sessionLabel() const { return present(sessionTitle); }

std::string SessionSnapshot::displaySessionId(std::string_view sessionId) const {
    return present(providerSessionId).value_or(std::string(sessionId));
}

std::string SessionSnapshot::displayName() const {
    return projectFolderLabel(cwd).value_or(std::string(fallbackTitle));
}

std::optional<std::string> SessionSnapshot::remoteDisplayName() const { return present(remoteHostName); }

// False for just one case, a "cowork" session that is not audit driven; other sources ignore the
// flag.
bool SessionSnapshot::showsCardIdBadge() const { return !(source == "cowork" && !coworkAuditDriven); }

} // namespace torvel
