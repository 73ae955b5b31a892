/*
 * Decides whether a session card belongs to the Claude or Codex desktop app, and if so opens a
 * deep link or raises the app. The witness, bundle id and URL functions only judge the card; the
 * activate and open functions act on that judgement through the callbacks in TerminalHost. An
 * outcome of nullopt means the card is not claimed and another way can be tried, while a failed
 * outcome means it was claimed but nothing came forward.
 */
#include "Torvel/Jump/AppCardClaims.h"

#include "Torvel/ClaudeApp/DesktopHostBundleId.h"
#include "Torvel/Jump/ClaudeLaunchWait.h"
#include "Torvel/Jump/TerminalActivator.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Support/UUID.h"
#include "TorvelCore/Text/Text.h"

#include <map>

namespace torvel::TerminalActivator {
namespace {

constexpr std::string_view kCodexBundleId = "com.openai.codex";
// The host part the Claude app's chat links carry.
constexpr std::string_view kClaudeChatHost = "app";

bool isBlank(const std::optional<std::string>& text) { return !text || Text::trimmed(*text).empty(); }

// The text comes back trimmed but with its letter case kept, since parsing only tests it. A caller
// that needs one case must fold it, as claudeChatURL does.
std::optional<std::string> trimmedUUID(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string trimmed = Text::trimmed(*text);
    if (trimmed.empty() || !UUID::fromString(trimmed)) return std::nullopt;
    return trimmed;
}

bool raiseByBundleId(const TerminalHost& host, std::string_view bundleId) {
    return host.activateByBundleId && host.activateByBundleId(std::string(bundleId));
}

bool openLink(const TerminalHost& host, const std::string& url) { return host.openDeepLink && host.openDeepLink(url); }

// A true result also proves that cliPid holds a value, and callers dereference it on that ground.
// The recorded start time goes along with the pid because a pid alone can be reused by a later
// process.
bool liveCard(const SessionSnapshot& session, const TerminalHost& host) {
    return session.cliPid && *session.cliPid > 0 && host.isLive &&
           host.isLive(ProcessIdentity{*session.cliPid, session.cliStartTime});
}

bool appServerChild(const TerminalHost& host, std::int32_t pid) {
    return host.isCodexAppServerChild && host.isCodexAppServerChild(pid);
}

// With no callback the answer is undecided, which codexGuessStillStands takes as a no and
// codexDesktopFallbackApplies as a yes.
TerminalHost::CodexAppVerdict verdict(const TerminalHost& host, std::int32_t pid) {
    return host.codexAppWitnessVerdict ? host.codexAppWitnessVerdict(pid) : TerminalHost::CodexAppVerdict::undecided;
}

JumpOutcome raisedOrNothing(bool raised, std::string via) {
    return raised ? JumpOutcome::succeeded(std::move(via)) : JumpOutcome::failed(JumpFailure::noForegroundClient());
}

} // namespace

std::string_view caseName(ClaudeDesktopWitness witness) {
    switch (witness) {
    case ClaudeDesktopWitness::runs: return "runs";
    case ClaudeDesktopWitness::doesNotRun: return "doesNotRun";
    case ClaudeDesktopWitness::unreadable: return "unreadable";
    }
    return "unreadable";
}

const std::set<std::string>& claudeAppJumpVias() {
    static const std::set<std::string> vias{"claude-chat-link", "claude-app"};
    return vias;
}

const std::set<std::string>& desktopHostedSources() {
    static const std::set<std::string> sources{"cowork", "claudechat"};
    return sources;
}

// Climbs from pid through its parents until it meets a Claude desktop process. With desktopPIDs
// {500} and the chain 900, 700, 500, hop 0 sees 700 and hop 1 sees 500, so the answer is runs. If
// 700 had parent 1 instead, hop 1 would give doesNotRun, as does a chain longer than maxHops.
ClaudeDesktopWitness claudeDesktopWitness(std::optional<std::int32_t> pid,
                                          const std::function<bool(std::int32_t)>& isLive,
                                          const std::set<std::int32_t>& desktopPIDs,
                                          const std::function<std::optional<std::int32_t>(std::int32_t)>& parentOf,
                                          int maxHops) {
    if (!pid || *pid < 1 || !isLive(*pid)) return ClaudeDesktopWitness::unreadable;
    if (desktopPIDs.contains(*pid)) return ClaudeDesktopWitness::runs;
    std::set<std::int32_t> visited{*pid};
    std::int32_t current = *pid;
    for (int hop = 0; hop < maxHops; ++hop) {
        const std::optional<std::int32_t> parent = parentOf(current);
        // No parent on the first hop means nothing was learned about the process. Later on, at
        // least one ancestor was seen and ruled out, so the chain just ends.
        if (!parent) return hop == 0 ? ClaudeDesktopWitness::unreadable : ClaudeDesktopWitness::doesNotRun;
        if (desktopPIDs.contains(*parent)) return ClaudeDesktopWitness::runs;
        // Pids 0 and 1 are the top of the tree, and a parent already visited means a loop.
        if (*parent < 2 || !visited.insert(*parent).second) return ClaudeDesktopWitness::doesNotRun;
        current = *parent;
    }
    return ClaudeDesktopWitness::doesNotRun;
}

ClaudeDesktopWitness claudeDesktopWitness(const SessionSnapshot& session, const TerminalHost& host) {
    if (!session.cliPid || *session.cliPid < 1 || !host.isLive || !host.parentOf)
        return ClaudeDesktopWitness::unreadable;
    const auto startTime = session.cliStartTime;
    const auto isLive = [&host, startTime](std::int32_t pid) { return host.isLive(ProcessIdentity{pid, startTime}); };
    // Without this callback the set is empty, so the walk can no longer answer runs.
    const std::set<std::int32_t> desktop =
        host.runningClaudeDesktopPIDs ? host.runningClaudeDesktopPIDs() : std::set<std::int32_t>();
    return claudeDesktopWitness(session.cliPid, isLive, desktop, host.parentOf, 32);
}

// Process evidence decides when there is any. Only an unreadable witness falls back on the card's
// own fields: the bundle id must be Claude's and no tty may be recorded, since a tty points to a
// terminal.
std::optional<std::string> claudeDesktopHostBundleId(const SessionSnapshot& session, ClaudeDesktopWitness witness) {
    if (!claudeDesktopEntrypointClaims(session)) return std::nullopt;
    switch (witness) {
    case ClaudeDesktopWitness::runs: return std::string(claudeDesktopBundleId);
    case ClaudeDesktopWitness::doesNotRun: return std::nullopt;
    case ClaudeDesktopWitness::unreadable:
        if (session.termBundleId == claudeDesktopBundleId && isBlank(session.ttyPath))
            return std::string(claudeDesktopBundleId);
        return std::nullopt;
    }
    return std::nullopt;
}

// A key of "claudechat:" plus an upper-case UUID yields the path /chat/ plus the same UUID in
// lower case. Blanks around the UUID are dropped, and a rest that is no UUID gives nullopt.
std::optional<std::string> claudeChatURL(const std::optional<std::string>& key) {
    static constexpr std::string_view prefix = "claudechat:";
    if (!key || !key->starts_with(prefix)) return std::nullopt;
    const auto chat = trimmedUUID(key->substr(prefix.size()));
    if (!chat) return std::nullopt;
    return "claude://" + std::string(kClaudeChatHost) + "/chat/" + Text::lowercased(*chat);
}

// A valid parent thread id takes the place of the card's own id in the link. The own id must still
// parse as a UUID, or there is no link even when the parent id is good.
std::optional<std::string> codexThreadURL(const SessionSnapshot& session) {
    if (session.source != "codex" || session.termBundleId != kCodexBundleId) return std::nullopt;
    const auto own = trimmedUUID(session.providerSessionId);
    if (!own) return std::nullopt;
    return "codex://threads/" + trimmedUUID(session.codexParentThreadId).value_or(*own);
}

// A bundle id that is not a process guess stands at once. A guess needs a live process that is no
// app-server child, and a confirmed verdict; undecided is not enough. The live check has to come
// first, because it makes the dereference of cliPid valid.
bool codexGuessStillStands(const SessionSnapshot& session, const TerminalHost& host) {
    if (!session.codexAppBundleIsProcessGuess) return true;
    if (!liveCard(session, host) || appServerChild(host, *session.cliPid)) return false;
    return verdict(host, *session.cliPid) == TerminalHost::CodexAppVerdict::confirmed;
}

// Only codex cards can be turned away here. For a live one an undecided verdict still passes,
// unlike in codexGuessStillStands. Without a live process there is nothing to ask, so the card
// must be in native app mode with a bundle id that is no guess.
bool codexDesktopFallbackApplies(const SessionSnapshot& session, const TerminalHost& host) {
    if (session.source != "codex") return true;
    if (session.codexTerminalHook) return false;
    if (liveCard(session, host)) {
        if (appServerChild(host, *session.cliPid)) return false;
        return verdict(host, *session.cliPid) != TerminalHost::CodexAppVerdict::refuted;
    }
    return session.isNativeAppMode() && !session.codexAppBundleIsProcessGuess;
}

// The witness is passed in as a function and called only after the entrypoint claim holds, so
// other cards never trigger it.
std::optional<JumpOutcome> activateClaudeDesktopHost(const SessionSnapshot& session, const WitnessFor& witness,
                                                     const TerminalHost& host) {
    if (!claudeDesktopEntrypointClaims(session)) return std::nullopt;
    const ClaudeDesktopWitness seen = witness(session);
    Log("Jump").info("claude-desktop door: witness=" + std::string(caseName(seen)));
    const auto bundleId = claudeDesktopHostBundleId(session, seen);
    if (!bundleId) return std::nullopt;
    return raisedOrNothing(raiseByBundleId(host, *bundleId), "claude-desktop");
}

std::optional<JumpOutcome> activateClaudeAppCard(const SessionSnapshot& session,
                                                 const std::optional<std::string>& sessionId,
                                                 const TerminalHost& host) {
    // Stands before the source check so that a jump to a card of another source also cancels a
    // raise that an earlier chat link left armed.
    disarmClaudeLaunchRaise();
    if (!desktopHostedSources().contains(session.source)) return std::nullopt;
    const auto link = session.source == "claudechat" ? claudeChatURL(sessionId) : std::nullopt;
    std::string via = "claude-app";
    bool acted = false;
    if (link && openLink(host, *link)) {
        via = "claude-chat-link";
        acted = true;
        // A link opened in an app that was not running shows the chat once the app is up, but may
        // leave it behind other windows: it is raised when its launch is seen.
        const bool claudeRuns =
            host.runningApplications && host.runningApplications().knownRunning(claudeDesktopBundleId);
        // An unavailable list of running apps counts as not running, so the wait is armed then
        // too.
        if (!claudeRuns)
            awaitClaudeLaunch(host.launchCenter, std::string(claudeDesktopBundleId),
                              armClaudeLaunchRaise(host.activateByBundleId));
    } else {
        acted = raiseByBundleId(host, claudeDesktopBundleId);
    }
    Log("Jump").info("claude-app door: via=" + (acted ? via : std::string("none")));
    return raisedOrNothing(acted, via);
}

bool activateIDEWindow(const std::string& bundleId, const TerminalHost& host) { return raiseByBundleId(host, bundleId); }

std::optional<std::string> sourceToNativeAppBundleId(const std::string& source) {
    static const std::map<std::string, std::string> apps{
        {"codex", "com.openai.codex"},          {"cursor", "com.todesktop.230313mzl4w4u92"},
        {"trae", "com.trae.app"},               {"traecn", "com.trae.app"},
        {"qoder", "com.qoder.ide"},             {"droid", "com.factory.app"},
        {"codebuddy", "com.tencent.codebuddy"}, {"codybuddycn", "com.tencent.codebuddy.cn"},
        {"stepfun", "com.stepfun.app"},         {"opencode", "ai.opencode.desktop"},
        {"workbuddy", "com.workbuddy.workbuddy"}, {"cowork", std::string(claudeDesktopBundleId)},
        {"claudechat", std::string(claudeDesktopBundleId)},
    };
    const auto found = apps.find(source);
    if (found == apps.end()) return std::nullopt;
    return found->second;
}

// Gives nullopt for every miss, even a failed raise, and never a failed outcome, so a caller can
// go on to another way.
std::optional<JumpOutcome> activateSourceNativeApp(const SessionSnapshot& session, const TerminalHost& host) {
    const auto bundleId = sourceToNativeAppBundleId(session.source);
    if (!bundleId || !codexDesktopFallbackApplies(session, host) || !host.runningApplications) return std::nullopt;
    // Only an app known to run stands in; where running apps cannot be listed none is.
    if (!host.runningApplications().knownRunning(*bundleId)) return std::nullopt;
    if (!raiseByBundleId(host, *bundleId)) return std::nullopt;
    return JumpOutcome::succeeded("source-native-app");
}

std::optional<JumpOutcome> openCodexThread(const SessionSnapshot& session, const TerminalHost& host) {
    const auto link = codexThreadURL(session);
    if (!link || !codexGuessStillStands(session, host)) return std::nullopt;
    // From here on an outcome is certain: when the link cannot be opened the app is raised without
    // the thread, and if that fails too the result is noForegroundClient.
    if (openLink(host, *link)) return JumpOutcome::succeeded("codex-thread");
    return raisedOrNothing(activateIDEWindow(std::string(kCodexBundleId), host), "native-app");
}

std::optional<JumpOutcome> activateCodexAppCard(const SessionSnapshot& session, const TerminalHost& host) {
    if (session.source != "codex" || !session.codexAppHookProvenance || session.termBundleId != kCodexBundleId ||
        session.codexTerminalHook || session.codexDaemonHosted.has_value() || session.codexAppBundleIsProcessGuess)
        return std::nullopt;
    // Given the checks above, this yields nullopt only when providerSessionId is no UUID; the app
    // is then raised with no thread chosen.
    if (auto thread = openCodexThread(session, host)) return thread;
    return raisedOrNothing(activateIDEWindow(std::string(kCodexBundleId), host), "native-app");
}

} // namespace torvel::TerminalActivator
