#pragma once

#include "Torvel/Jump/TerminalProbe.h"
#include "TorvelCore/Jump/DaemonCodexJumpContext.h"
#include "TorvelCore/Jump/JumpFailure.h"
#include "TorvelCore/Jump/JumpOutcome.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <QMetaObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class QObject;

namespace torvel {

class AppState;

// What a jump, its failure banner and the ask card's fold after it read and change in the store.
// A jump's late steps outlive the call that started them, so each checks `alive()` first.
// Main thread only.
class JumpStore {
public:
    using Cards = std::map<std::string, SessionSnapshot>;

    virtual ~JumpStore() = default;

    // The store's own view; the store defines it.
    static std::shared_ptr<JumpStore> of(AppState& store);

    virtual bool alive() const = 0;

    // ----- the cards
    virtual const Cards& cards() const = 0;
    // A jump is a stir of the card, when the card is there.
    virtual void noteStir(const std::string& sessionId, TimePoint at) = 0;
    virtual void justDoneCardOpened(const std::string& sessionId) = 0;
    virtual void setActiveSessionId(const std::string& sessionId) = 0;
    virtual DaemonCodexJumpContext daemonCodexJumpContext() const = 0;

    // ----- the jumps and their outcomes
    virtual std::uint64_t beginJump() = 0;
    virtual std::uint64_t jumpGeneration() const = 0;
    virtual void recordJumpOutcome(const JumpOutcome& outcome, const std::string& sessionId, bool wasRetry) = 0;
    virtual void noteJumpOutcomeForReminder(const JumpOutcome& outcome, const std::string& sessionId,
                                            std::uint64_t attempt, TimePoint now) = 0;
    virtual const std::map<std::string, JumpFailure>& jumpFailures() const = 0;
    virtual const std::set<std::string>& dismissedJumpFailureSessionIDs() const = 0;
    virtual void dismissJumpFailure(const std::string& sessionId) = 0;
    // Calls `changed` on every change of the failures while `receiver` lives.
    virtual QMetaObject::Connection onJumpFailuresChanged(QObject* receiver, std::function<void()> changed) = 0;

    // ----- the island
    virtual bool islandIsCollapsed() const = 0;
    virtual void showSessionList() = 0;
    virtual void collapseAskSurfaceAfterJump(const std::string& promptId) = 0;
    // Whether the session's own tab or pane is the visible one of its terminal.
    virtual TerminalProbe sessionTabVisibleProbe() const = 0;
};

} // namespace torvel
