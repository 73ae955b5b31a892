#include "Torvel/Store/Asks/QuestionJumpDestinations.h"

#include "Torvel/Store/Asks/QuestionJumpDestinationsHost.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"

#include "Torvel/ClaudeApp/DesktopHostBundleId.h"
#include "Torvel/Jump/TerminalActivator.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Codex/CodexTerminalRule.h"
#include "TorvelCore/Jump/HerdrStrategy.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Text/Text.h"

#include <map>
#include <set>
#include <string_view>

namespace torvel {

namespace {

constexpr std::string_view claudeDisplayNameFallback = "Claude";
constexpr std::string_view codexDisplayNameFallback = "Codex";
constexpr std::string_view chatGPTAppName = "ChatGPT";

bool isDesktopHostedSource(std::string_view source) { return source == "cowork" || source == "claudechat"; }

bool isBlank(const std::optional<std::string>& text) { return !text || Text::trimmed(*text).empty(); }

// Sources whose agents run in a desktop app of their own rather than in a terminal.
bool sourceHasNativeApp(const std::string& source) {
    static const std::set<std::string> sources{"codex",  "cursor",     "trae",        "traecn",   "qoder",
                                               "droid",  "codebuddy",  "codybuddycn", "stepfun",  "opencode",
                                               "workbuddy", "cowork", "claudechat"};
    return sources.contains(source);
}

// The name the card's terminal badge gives the app with this bundle identifier.
std::string appDisplayName(std::string_view bundleId, std::string_view fallback, const TorvelClock& clock) {
    SessionSnapshot probe(std::nullopt, clock);
    probe.termBundleId = std::string(bundleId);
    return probe.terminalName().value_or(std::string(fallback));
}

// Something places the session in a terminal or a multiplexer pane.
bool questionJumpHasTerminalEvidence(const SessionSnapshot& session) {
    if (HerdrStrategy::environmentProvesHerdr(session.capturedEnvironment) || session.termBundleId) return true;
    if (!isBlank(session.termApp) || !isBlank(session.ttyPath)) return true;
    if (SessionSnapshot::ideHostSources().contains(session.source)) return false;
    return !sourceHasNativeApp(session.source);
}

} // namespace

// Where the session's question card offers to jump; none when it offers no jump.
std::optional<QuestionJumpDestination>
QuestionJumpDestinations::questionJumpDestination(const std::string& forSession) const {
    StoreCards& cards = host.cards();
    const SessionSnapshot* card = cards.card(forSession);
    if (!card) return std::nullopt;
    const SessionSnapshot& session = *card;
    if (session.isRemote() || !host.canJumpFromNativeListCard(forSession)) return std::nullopt;

    if (CodexTerminalRule::isLocalCodexTerminalCard(session, forSession)) return QuestionJumpDestination::terminal();
    if (host.codexWaitIsAnsweredInChatGPT(forSession)) return QuestionJumpDestination::app(std::string(chatGPTAppName));
    const TorvelClock& clock = cards.clock();
    if (TerminalActivator::isClaudeDesktopHostedCard(session) || isDesktopHostedSource(session.source)) {
        return QuestionJumpDestination::app(appDisplayName(claudeDesktopBundleId, claudeDisplayNameFallback, clock));
    }
    // A Claude Code run in a terminal inside the desktop app is answered in that terminal.
    if (session.termBundleId != claudeDesktopBundleId) {
        if (session.isNativeAppMode()) {
            if (std::optional<std::string> name = session.terminalName()) return QuestionJumpDestination::app(*name);
        }
        if (forSession.starts_with(StatusDriverRouting::codexAppSessionPrefix)) {
            return QuestionJumpDestination::app(
                appDisplayName(CodexTerminalRule::codexAppBundleId, codexDisplayNameFallback, clock));
        }
    }
    return questionJumpHasTerminalEvidence(session) ? QuestionJumpDestination::terminal()
                                                    : QuestionJumpDestination::unknown();
}

// After a successful jump from the question card on screen the island folds away, so it does
// not cover the place the user jumped to; the question stays held.
void QuestionJumpDestinations::collapseAskSurfaceAfterJump(const std::string& promptId) {
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    if (cards.surface().kind() != IslandSurface::Kind::questionCard) return;
    if (host.visiblePromptId(cards.surface()) != promptId) return;
    host.recordHoverGate("ask-jump-collapsed", false, "");
    cards.setSurface(IslandSurface::collapsed());
}

} // namespace torvel
