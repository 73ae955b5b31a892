/*
 * Waits after a jump until its destination is seen, then asks the store to collapse the question
 * surface. A task alternates between a pause, a probe on the thread pool and a result queued back
 * to the application's thread, until one probe succeeds or the pauses run out. It remembers the
 * store's jump generation from the start, so a later jump makes its collapse do nothing.
 */
#include "Torvel/Jump/AskJumpCollapse.h"

#include "TorvelCore/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>

namespace torvel::AskJumpCollapse {

namespace {

constexpr std::string_view herdrVia = "herdr";

const std::set<std::string, std::less<>>& desktopAppJumpVias() {
    static const std::set<std::string, std::less<>> vias{"claude-chat-link", "claude-app"};
    return vias;
}

// One qualifying jump, alive until it collapses the island or runs out of checks.
struct Task : std::enable_shared_from_this<Task> {
    explicit Task(SessionSnapshot session) : session(std::move(session)) {}

    // The task shares ownership, so the pointer stays valid while checks are pending; alive() is
    // what tells whether the store is still in use.
    std::shared_ptr<JumpStore> store;
    SessionSnapshot session;
    std::string promptId;
    std::uint64_t generation = 0;
    std::vector<double> pauses;
    std::size_t nextPause = 0;
    Checks checks;
    Pause pause;

    void collapse() const {
        // This is tested at the moment of collapse, because another jump may have begun during a
        // pause or a probe.
        if (!store->alive() || store->jumpGeneration() != generation) return;
        store->collapseAskSurfaceAfterJump(promptId);
    }

    void waitForNextCheck() {
        // With no pause left nothing new is scheduled, so no callback keeps the task and it goes
        // away with the island still open.
        if (nextPause >= pauses.size()) return;
        const double seconds = pauses[nextPause++];
        pause(seconds, [self = shared_from_this()] { self->check(); });
    }

    void check() {
        if (!store->alive()) return;  // the store is gone: nothing is left to close
        QThreadPool::globalInstance()->start([self = shared_from_this()] {
            // An unset probe counts as not seen, and the second one runs only when the first says
            // no.
            const bool seen = (self->checks.isSessionTabVisible && self->checks.isSessionTabVisible(self->session)) ||
                              (self->checks.isJumpDestinationFrontmostForSession &&
                               self->checks.isJumpDestinationFrontmostForSession(self->session));
            // Queuing to the application object brings the result back to its thread, where the
            // store is used and the next pause begins.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, seen] {
                    if (seen) self->collapse();
                    else self->waitForNextCheck();
                },
                Qt::QueuedConnection);
        });
    }
};

} // namespace

std::vector<double> checkPauses(const std::string& via) {
    // Each pause starts after the previous check, so checks fall at about 0.12, 0.44 and 1.08
    // seconds plus probe time. The longer list adds about 2.08 and 4.08.
    std::vector<double> pauses{0.12, 0.32, 0.64};
    if (desktopAppJumpVias().contains(via)) {
        pauses.push_back(1.0);
        pauses.push_back(2.0);
    }
    return pauses;
}

void afterJump(const JumpOutcome& outcome, const SessionSnapshot& session, const std::string& promptId,
               std::shared_ptr<JumpStore> store) {
    Checks checks{store->sessionTabVisibleProbe(), nullptr};
    Pause pause = [](double seconds, std::function<void()> work) {
        QTimer::singleShot(static_cast<int>(std::lround(seconds * 1000)), QCoreApplication::instance(), std::move(work));
    };
    afterJump(outcome, session, promptId, std::move(store), std::move(checks), std::move(pause));
}

void afterJump(const JumpOutcome& outcome, const SessionSnapshot& session, const std::string& promptId,
               std::shared_ptr<JumpStore> store, Checks checks, Pause pause) {
    const std::optional<std::string> via = outcome.via();
    // An outcome without a via has no destination to wait for.
    if (!via) return;
    if (!SettingsStore::defaults()->boolForKey("autoCollapseAfterSessionJump")) return;
    if (session.isRemote()) return;

    auto task = std::make_shared<Task>(session);
    // The generation must be read before the next line moves the store pointer away.
    task->generation = store->jumpGeneration();
    task->store = std::move(store);
    task->promptId = promptId;
    task->pauses = checkPauses(*via);
    task->checks = std::move(checks);
    task->pause = std::move(pause);

    if (*via == herdrVia) {
        // A pane switch is done once it returns; there is nothing to wait for.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [task] { task->collapse(); }, Qt::QueuedConnection);
        return;
    }
    task->waitForNextCheck();
}

} // namespace torvel::AskJumpCollapse
