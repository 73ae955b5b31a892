#pragma once

#include "TorvelCore/Approvals/JumpCheckPlan.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <QObject>

#include <cstdint>
#include <functional>

namespace torvel {

// Watches whether an approval card's jump landed: after each wait of its plan it asks off the main
// thread whether the session is on screen. Landed calls `landed`; every wait passing without it
// calls `missed`; a visibility this desktop cannot tell ends the check quietly, as it is not a
// failure. Each start or cancel bumps a generation, so a late answer of an older check does nothing.
class ApprovalJumpCheck : public QObject {
    Q_OBJECT

public:
    enum class Visibility { visible, notVisible, unavailable };

    // May block; runs on a worker thread with its own copy of the snapshot.
    using Probe = std::function<Visibility(const SessionSnapshot& session)>;
    // Runs `work` on the main thread once `seconds` have passed.
    using Pause = std::function<void(double seconds, std::function<void()> work)>;

    // By default pauses are Qt timers and the probe knows nothing (Linux has no visibility source yet).
    explicit ApprovalJumpCheck(Probe probe = {}, Pause pause = {}, QObject* parent = nullptr);

    void setProbe(Probe newProbe) { probe = std::move(newProbe); }
    void setPause(Pause newPause) { pause = std::move(newPause); }

    std::function<void()> landed = [] {};
    std::function<void()> missed = [] {};

    void start(const JumpCheckPlan& plan, const SessionSnapshot& session);
    void cancel() {
        ++generation;
        running = false;
    }
    bool isRunning() const { return running; }

private:
    void waitFor(std::uint64_t token, std::size_t step);
    void checkJumpSucceeded(std::uint64_t token, std::size_t step);
    void finished(std::uint64_t token, std::size_t step, Visibility visibility);

    Probe probe;
    Pause pause;
    JumpCheckPlan plan;
    std::optional<SessionSnapshot> session;
    std::uint64_t generation = 0;
    bool running = false;
};

} // namespace torvel
