#include "Torvel/Approvals/ApprovalJumpCheck.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <cmath>

namespace torvel {

ApprovalJumpCheck::ApprovalJumpCheck(Probe probe, Pause pause, QObject* parent)
    : QObject(parent),
      probe(probe ? std::move(probe) : Probe([](const SessionSnapshot&) { return Visibility::unavailable; })),
      pause(pause ? std::move(pause) : Pause([this](double seconds, std::function<void()> work) {
          QTimer::singleShot(static_cast<int>(std::lround(seconds * 1000)), this, std::move(work));
      })) {}

void ApprovalJumpCheck::start(const JumpCheckPlan& newPlan, const SessionSnapshot& snapshot) {
    const std::uint64_t token = ++generation;
    plan = newPlan;
    session = snapshot;
    running = false;
    switch (plan.kind) {
    case JumpCheckPlan::Kind::none: return;
    case JumpCheckPlan::Kind::landedAtOnce: landed(); return;
    case JumpCheckPlan::Kind::poll: break;
    }
    running = true;
    waitFor(token, 0);
}

void ApprovalJumpCheck::waitFor(std::uint64_t token, std::size_t step) {
    QPointer<ApprovalJumpCheck> guarded(this);
    pause(plan.waits[step], [guarded, token, step] {
        if (guarded && guarded->generation == token) guarded->checkJumpSucceeded(token, step);
    });
}

void ApprovalJumpCheck::checkJumpSucceeded(std::uint64_t token, std::size_t step) {
    QPointer<ApprovalJumpCheck> guarded(this);
    QThreadPool::globalInstance()->start([guarded, token, step, probe = probe, snapshot = *session] {
        const Visibility visibility = probe(snapshot);
        // The answer goes back through the application, which outlives the check.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guarded, token, step, visibility] {
                if (guarded) guarded->finished(token, step, visibility);
            },
            Qt::QueuedConnection);
    });
}

void ApprovalJumpCheck::finished(std::uint64_t token, std::size_t step, Visibility visibility) {
    if (token != generation) return;
    switch (visibility) {
    case Visibility::visible:
        running = false;
        landed();
        return;
    case Visibility::unavailable: running = false; return;
    case Visibility::notVisible: break;
    }
    if (step + 1 < plan.waits.size()) {
        waitFor(token, step + 1);
        return;
    }
    running = false;
    missed();
}

} // namespace torvel
