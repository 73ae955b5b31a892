#include "Torvel/Store/AppState.h"

#include "TorvelCore/Jump/QuotedText.h"
#include "TorvelCore/Support/Log.h"

#include <QThread>

namespace torvel {

namespace {

const Log& hoverLog() {
    static const Log log("Hover");
    return log;
}

const Log& jumpLog() {
    static const Log log("Jump");
    return log;
}

std::string surfaceDescription(const IslandSurface& surface) {
    const auto card = [&surface](const char* name) {
        return std::string(name) + "(sessionId: " + QuotedText::quoted(surface.sessionId().value_or("")) + ")";
    };
    switch (surface.kind()) {
    case IslandSurface::Kind::approvalCard: return card("approvalCard");
    case IslandSurface::Kind::questionCard: return card("questionCard");
    case IslandSurface::Kind::completionCard: return card("completionCard");
    case IslandSurface::Kind::collapsed: return "collapsed";
    case IslandSurface::Kind::sessionList: return "sessionList";
    }
    return "unknown";
}

// A menu, drag or dialog turns a nested event loop, the way a tracking mode would.
std::string eventLoopMode() {
    const int level = QThread::currentThread()->loopLevel();
    if (level <= 0) return "none";
    return level == 1 ? "default" : "nested";
}

template <typename Record>
void appendKeepingNewest(std::vector<Record>& ring, Record record, std::size_t capacity) {
    ring.push_back(std::move(record));
    if (ring.size() > capacity) ring.erase(ring.begin(), ring.end() - static_cast<std::ptrdiff_t>(capacity));
}

const char* boolText(bool value) { return value ? "true" : "false"; }

} // namespace

void AppState::recordHoverGate(const std::string& decision, bool hovering, const std::string& detail) {
    HoverGateRecord record;
    record.timestamp = now();
    record.hovering = hovering;
    record.decision = decision;
    record.surface = surfaceDescription(surfaceValue);
    record.activeSessionId = activeSessionIdValue;
    record.runLoopMode = eventLoopMode();
    record.detail = detail;
    hoverLog().info("hover gate decision=" + decision + " hovering=" + boolText(hovering) +
                    " surface=" + record.surface + " active=" + activeSessionIdValue.value_or("nil") +
                    " mode=" + record.runLoopMode + (detail.empty() ? "" : " " + detail));
    appendKeepingNewest(recentHoverGateRing, std::move(record), maxRecentHoverGates);
}

std::uint64_t AppState::beginJump() {
    ++jumpGenerationValue;
    dismissedJumpFailureSessionIDsValue.clear();
    return jumpGenerationValue;
}

void AppState::recordJumpOutcome(const JumpOutcome& outcome, const std::string& forSession, bool wasRetry) {
    appendKeepingNewest(recentJumpOutcomeRing, JumpOutcomeRecord{now(), forSession, outcome, wasRetry},
                        maxRecentJumpOutcomes);
    jumpLog().info("jump outcome session=" + forSession + " outcome=" + outcome.description() +
                   " retry=" + boolText(wasRetry));
    std::map<std::string, JumpFailure> failures = jumpFailuresValue;
    if (outcome.failure()) failures.insert_or_assign(forSession, *outcome.failure());
    else failures.erase(forSession);
    setJumpFailures(std::move(failures));
}

void AppState::dismissJumpFailure(const std::string& forSession) {
    dismissedJumpFailureSessionIDsValue.insert(forSession);
    forgetJumpFailure(forSession);
}

void AppState::forgetJumpFailure(const std::string& sessionId) {
    if (!jumpFailuresValue.contains(sessionId)) return;
    std::map<std::string, JumpFailure> failures = jumpFailuresValue;
    failures.erase(sessionId);
    setJumpFailures(std::move(failures));
}

void AppState::setJumpFailures(std::map<std::string, JumpFailure> failures) {
    assignObserved(jumpFailuresValue, std::move(failures), &AppState::jumpFailuresChanged);
}

QStringList AppState::jumpFailureSessionIdsForViews() const {
    QStringList ids;
    for (const auto& entry : jumpFailuresValue) ids.append(QString::fromStdString(entry.first));
    return ids;
}

} // namespace torvel
