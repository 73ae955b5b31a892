/*
 * Describes each hover decision as text, logs it and keeps it in a bounded ring. The surface and
 * the event loop are read at the moment of the decision, as both may differ by the time someone
 * looks at the record.
 */
#include "Torvel/Store/Records/HoverGateRecords.h"

#include "Torvel/Store/Records/AppendKeepingNewest.h"
#include "TorvelCore/Jump/QuotedText.h"
#include "TorvelCore/Log/Log.h"

#include <QThread>

namespace torvel {

namespace {

const Log& hoverLog() {
    static const Log log("Hover");
    return log;
}

std::string surfaceDescription(const IslandSurface& surface) {
    const auto card = [&surface](const char* name) {
        // A card surface without a session id is still described, with an empty text quoted in its
        // place.
        return std::string(name) + "(sessionId: " + QuotedText::quoted(surface.sessionId().value_or("")) + ")";
    };
    switch (surface.kind()) {
    case IslandSurface::Kind::approvalCard: return card("approvalCard");
    case IslandSurface::Kind::questionCard: return card("questionCard");
    case IslandSurface::Kind::completionCard: return card("completionCard");
    case IslandSurface::Kind::collapsed: return "collapsed";
    case IslandSurface::Kind::sessionList: return "sessionList";
    }
    // The switch has no default, so a compiler can warn about a kind left out; only a value
    // outside the cases gets here.
    return "unknown";
}

// A menu, drag or dialog turns a nested event loop, the way a tracking mode would.
std::string eventLoopMode() {
    // The level is 0 before the application's loop runs, 1 inside it and 2 when a dialog runs its
    // own loop on top, which gives "nested".
    const int level = QThread::currentThread()->loopLevel();
    if (level <= 0) return "none";
    return level == 1 ? "default" : "nested";
}

} // namespace

void HoverGateRecords::record(const std::string& decision, bool hovering, const std::string& detail,
                              const IslandSurface& surface, const std::optional<std::string>& activeSessionId,
                              TimePoint at) {
    HoverGateRecord record;
    record.timestamp = at;
    record.hovering = hovering;
    record.decision = decision;
    record.surface = surfaceDescription(surface);
    record.activeSessionId = activeSessionId;
    record.runLoopMode = eventLoopMode();
    record.detail = detail;
    // Logged before the record is moved into the ring, since the line still reads its surface and
    // mode.
    hoverLog().info("hover gate decision=" + decision + " hovering=" + (hovering ? "true" : "false") +
                    " surface=" + record.surface + " active=" + activeSessionId.value_or("nil") +
                    " mode=" + record.runLoopMode + (detail.empty() ? "" : " " + detail));
    appendKeepingNewest(ring, std::move(record), maxRecent);
}

} // namespace torvel
