/*
 * Works out which terminal shows a session and brings its window forward. Identification goes from
 * strong to weak evidence: a trusted window, a trusted bundle id, the recorded terminal name and
 * at last whatever known terminal is running. Activation goes through the desktop's windows or,
 * for iTerm2 and Terminal, through AppleScript. iTerm2 scripts run as background jobs and report
 * failures through onFailure, while the Terminal script is waited for.
 */
#include "Torvel/Jump/TerminalClaims.h"

#include "Torvel/Jump/AppCardClaims.h"
#include "Torvel/Jump/Scripting/TerminalAutomation.h"
#include "Torvel/Jump/Scripting/TerminalScripts.h"
#include "Torvel/Jump/TerminalIdentity.h"
#include "TorvelCore/Jump/HerdrStrategy.h"
#include "TorvelCore/Text/Text.h"

#include <set>

namespace torvel::TerminalActivator {
namespace {

constexpr std::string_view kTerminalAppBundleId = "com.apple.Terminal";

bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

const std::set<std::string>& nativeAppBundles() {
    static const std::set<std::string> bundles{
        "com.openai.codex",        "com.todesktop.230313mzl4w4u92", "com.trae.app",           "com.qoder.ide",
        "com.factory.app",         "com.tencent.codebuddy",         "com.tencent.codebuddy.cn", "com.stepfun.app",
        "ai.opencode.desktop",     "com.workbuddy.workbuddy",       "com.anthropic.claudefordesktop",
    };
    return bundles;
}

// A host that cannot list apps gets the unavailable value, so callers need no check of their own
// for a missing callback.
RunningApplications running(const TerminalHost& host) {
    return host.runningApplications ? host.runningApplications() : RunningApplications::unavailable();
}

// The windows a terminal of that name shows, by their class; topmost last.
std::vector<DesktopWindow> windowsNamed(const JumpContext& context, const std::string& name) {
    const std::string wanted = Text::lowercased(name);
    std::vector<DesktopWindow> found;
    for (const DesktopWindow& window : context.windows) {
        const std::string known = Text::lowercased(TerminalIdentity::terminalName(window.windowClass).value_or(""));
        // A window matches by the terminal name known for its class or by the class itself, so a
        // terminal missing from the name lookup can still be found.
        if (known == wanted || Text::lowercased(window.windowClass) == wanted) found.push_back(window);
    }
    return found;
}

} // namespace

// The order is a ranking, because detectRunningTerminal returns the first entry that runs. With
// kitty and Ghostty both running it answers Ghostty, and Terminal stands last so that any other
// entry beats it.
const std::vector<KnownTerminal>& knownTerminals() {
    static const std::vector<KnownTerminal> terminals{
        {"cmux", "com.cmuxterm.app"},          {"Ghostty", "com.mitchellh.ghostty"},
        {"iTerm2", "com.googlecode.iterm2"},    {"WezTerm", "com.github.wez.wezterm"},
        {"Kaku", "fun.tw93.kaku"},              {"kitty", "net.kovidgoyal.kitty"},
        {"Alacritty", "org.alacritty"},         {"Terax", "app.crynta.terax"},
        {"Warp", "dev.warp.Warp-Stable"},       {"Terminal", kTerminalAppBundleId},
    };
    return terminals;
}

bool isNativeAppBundle(const std::string& bundleId) { return nativeAppBundles().contains(bundleId); }

const std::vector<std::string>& supersetBundleIDs() {
    static const std::vector<std::string> ids{"com.superset.desktop", "com.superset.desktop.canary"};
    return ids;
}

// The inherited environment counts only when nothing was captured from the session itself.
// __CFBundleIdentifier is the variable in which macOS names the app a process was started from.
std::optional<std::string> inheritedTerminalBundleId(const SessionSnapshot& session) {
    if (!session.capturedEnvironment.empty() || session.inheritedEnvironment.empty()) return std::nullopt;
    const auto found = session.inheritedEnvironment.find("__CFBundleIdentifier");
    if (found == session.inheritedEnvironment.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

// An untrustworthy environment voids termBundleId too, not just the inherited value.
std::optional<std::string> trustedTerminalBundleId(const SessionSnapshot& session) {
    if (!HerdrStrategy::envIsTrustworthy(sessionEnvironment(session))) return std::nullopt;
    if (session.termBundleId) return session.termBundleId;
    return inheritedTerminalBundleId(session);
}

std::optional<std::string> runningInheritedTerminalName(const SessionSnapshot& session, const TerminalHost& host) {
    if (!nonEmpty(session.termBundleId)) return std::nullopt;
    for (const KnownTerminal& terminal : knownTerminals()) {
        if (terminal.bundleId != *session.termBundleId) continue;
        if (!running(host).knownRunning(terminal.bundleId)) return std::nullopt;
        return std::string(terminal.name);
    }
    return std::nullopt;
}

std::string detectRunningTerminal(const TerminalHost& host) {
    const RunningApplications apps = running(host);
    for (const KnownTerminal& terminal : knownTerminals())
        if (apps.knownRunning(terminal.bundleId)) return std::string(terminal.name);
    return "Terminal";
}

// A trusted bundle id settles the matter alone: with iTerm2's id the answer is false even if the
// resolved name is "Terminal".
bool terminalAppBranchClaims(const std::optional<std::string>& trustedBundleId, const std::string& resolvedTerminal) {
    if (trustedBundleId) return *trustedBundleId == kTerminalAppBundleId;
    return Text::lowercased(resolvedTerminal) == "terminal";
}

// Climbs from the CLI process to the nearest ancestor that is a regular app but neither a known
// terminal nor an agent's own app. With 900 under 850 under 400, where only 400 is such an app,
// the third step returns its bundle id. An excluded app does not stop the climb; its parent is
// looked at next.
std::optional<std::string> resolveHostClientBundleId(const SessionSnapshot& session, const TerminalHost& host) {
    if (!session.cliPid || *session.cliPid < 1 || !host.regularApplicationBundleIds || !host.parentOf) return std::nullopt;
    if (!host.isLive || !host.isLive(ProcessIdentity{*session.cliPid, session.cliStartTime})) return std::nullopt;
    const std::map<std::int32_t, std::string> apps = host.regularApplicationBundleIds();
    if (apps.empty()) return std::nullopt;
    // The agent apps' set holds every source's own desktop app too.
    std::set<std::string> excluded(nativeAppBundles());
    for (const KnownTerminal& terminal : knownTerminals()) excluded.insert(std::string(terminal.bundleId));
    std::set<std::int32_t> visited;
    std::int32_t current = *session.cliPid;
    for (int step = 0; step < 32; ++step) {
        // A pid seen twice means a loop in the parent data, and the search gives up.
        if (!visited.insert(current).second) return std::nullopt;
        const auto app = apps.find(current);
        if (app != apps.end() && !excluded.contains(app->second)) return app->second;
        const auto parent = host.parentOf(current);
        if (!parent || *parent <= 1) return std::nullopt;
        current = *parent;
    }
    return std::nullopt;
}

bool JumpContext::activateTrustedWindow() const {
    return trustedWindow && host.desktop && host.desktop->activate(trustedWindow->id);
}

// Each kind of evidence is tried only if the stronger ones gave no name. A trusted bundle id
// missing from the table is not the end: the recorded name is tried next.
std::string identifyTerminal(const JumpContext& context, const std::optional<std::string>& trustedBundleId) {
    const SessionSnapshot& session = context.session;
    if (context.trustedWindow)
        return TerminalIdentity::terminalName(context.trustedWindow->windowClass)
            .value_or(context.trustedWindow->windowClass);
    if (trustedBundleId)
        for (const KnownTerminal& terminal : knownTerminals())
            if (terminal.bundleId == *trustedBundleId) return std::string(terminal.name);
    if (HerdrStrategy::envIsTrustworthy(sessionEnvironment(session)) && nonEmpty(session.termApp)) {
        const std::string lower = Text::lowercased(*session.termApp);
        // tmux and screen name the multiplexer, not the terminal around it, so the search goes on.
        if (lower != "tmux" && lower != "screen") return *session.termApp;
    }
    if (auto name = runningInheritedTerminalName(session, context.host)) return *name;
    return detectRunningTerminal(context.host);
}

bool bringToFront(const JumpContext& context, const std::string& name) {
    if (context.activateTrustedWindow()) return true;
    const auto windows = windowsNamed(context, name);
    return !windows.empty() && context.host.desktop && context.host.desktop->activate(windows.back().id);
}

bool activateTerminalWindow(const JumpContext& context, const std::string& fallbackName) {
    if (context.activateTrustedWindow()) return true;
    const auto windows = windowsNamed(context, fallbackName);
    if (!windows.empty()) {
        const auto pid = windows.back().pid;
        // The topmost window settles only which process is meant; the choice among the windows
        // then also takes the session's folder into account. With no pid or no preferred window,
        // bringToFront takes the topmost one.
        if (pid) {
            if (const auto window = TerminalIdentity::preferredWindow(windows, *pid, context.session.cwd))
                return context.host.desktop && context.host.desktop->activate(window->id);
        }
    }
    return bringToFront(context, fallbackName);
}

namespace {

// True means the script was queued. An error from running it arrives through onFailure, so a
// caller must not read true as a session shown.
bool runITermScript(const JumpContext& context, const std::string& script) {
    if (script.empty() || !context.host.runner || !context.host.runInBackground) return false;
    const auto runner = context.host.runner;
    const DeferredFailure failed = context.onFailure;
    context.host.runInBackground([runner, script, failed] {
        if (auto failure = TerminalAutomation::runOsaScriptSync(*runner, script, TerminalAutomation::Target::iterm2))
            failed(*failure);
    });
    return true;
}

} // namespace

bool activateITerm(const JumpContext& context, const std::string& sessionId) {
    return runITermScript(context, TerminalScripts::iTermSessionScript(sessionId));
}

bool activateITermByTtyOrCwd(const JumpContext& context, const std::optional<std::string>& tty) {
    return runITermScript(context, TerminalScripts::iTermTtyOrCwdScript(tty, context.session.cwd));
}

// Waits for the script to finish, so unlike the iTerm2 calls the outcome reflects whether it ran
// without failure.
JumpOutcome activateTerminalApp(const JumpContext& context, const std::optional<std::string>& tty) {
    // A Terminal that is not running would have to be opened, which shows no session.
    if (!running(context.host).knownRunning(kTerminalAppBundleId) || !context.host.runner)
        return JumpOutcome::failed(JumpFailure::noForegroundClient());
    // Both values are escaped because they are placed inside AppleScript text, where a raw quote
    // would end the string.
    const std::string script = TerminalScripts::terminalAppScript(TerminalScripts::appleScriptEscaped(tty.value_or("")),
                                                                  TerminalScripts::folderNameEscaped(context.session.cwd));
    if (auto failure =
            TerminalAutomation::runOsaScriptSync(*context.host.runner, script, TerminalAutomation::Target::terminal))
        return JumpOutcome::failed(*failure);
    return JumpOutcome::succeeded("terminal.app");
}

} // namespace torvel::TerminalActivator
