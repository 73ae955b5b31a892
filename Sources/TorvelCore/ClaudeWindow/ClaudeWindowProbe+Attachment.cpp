#include "TorvelCore/ClaudeWindow/ClaudeWindowProbe.h"

#include "TorvelCore/ClaudeWindow/ClaudeWindowAXContract.h"

namespace torvel {

namespace {

constexpr std::string_view manualAccessibility = "AXManualAccessibility";

} // namespace

std::optional<bool> ClaudeWindowProbe::readManualAccessibility() {
    for (int attempt = 0; attempt < limits.writeAttempts; ++attempt) {
        const std::optional<ClaudeAXValue> value = guardedRead(manualAccessibility, *app, limits.writeTimeout);
        if (const bool* on = value ? value->as<bool>() : nullptr) return *on;
    }
    return std::nullopt;
}

bool ClaudeWindowProbe::writeManualAccessibility(bool value) {
    for (int attempt = 0; attempt < limits.writeAttempts; ++attempt) {
        if (!ClaudeWindowAXContract::allowsWrite(manualAccessibility)) {
            refuse();
            continue;
        }
        ++axCalls;
        if (ax->setValue(value, manualAccessibility, *app, limits.writeTimeout) == ClaudeAXError::success) return true;
    }
    return false;
}

void ClaudeWindowProbe::attach(const ProcessIdentity& process, bool voiceOver, TimePoint now) {
    app = ax->applicationElement(process.pid);
    isAttached = true;
    // VoiceOver and Switch Control need the tree: it is never touched while they are on.
    if (voiceOver) {
        ownership->release(process);
        return;
    }
    if (!app) {
        log("claude window: tree state unreadable, read only");
        return;
    }
    const std::optional<bool> on = readManualAccessibility();
    if (!on) {
        log("claude window: tree state unreadable, read only");
        return;
    }
    if (*on) {
        const std::optional<ProcessIdentity> owned = ownership->owned();
        if (owned == process) {
            weSetManualAccessibility = true;
            log("claude window: tree left on by an earlier run, taken back");
        } else if (owned && owned->pid == process.pid) {
            // The memo names this pid but another process: that tree is someone else's now.
            ownership->setOwned(std::nullopt);
        }
        return;
    }
    // Named first, so that a crash after the write still lets a later run give the tree back.
    ownership->setOwned(process);
    const bool requested = writeManualAccessibility(true);
    weSetManualAccessibility = true;
    warmUntil = addingSeconds(now, limits.warmUp);
    log(requested ? "claude window: tree requested" : "claude window: tree request failed");
}

void ClaudeWindowProbe::detach(bool voiceOver) {
    if (!isAttached) return;
    if (weSetManualAccessibility && app && attachedPid) {
        if (voiceOver) {
            ownership->release(*attachedPid);
        } else if (writeManualAccessibility(false)) {
            ownership->release(*attachedPid);
            log("claude window: tree released");
        } else {
            // The memo keeps the process, so that a later run takes the tree back.
            log("claude window: tree release failed");
        }
    }
    isAttached = false;
    weSetManualAccessibility = false;
    warmUntil.reset();
    windowStates.clear();
    unresolvedStreak = 0;
    app.reset();
}

void ClaudeWindowProbe::forgetClaudeProcess() {
    // The process went away or was replaced: nothing is written to any process.
    if (attachedPid) ownership->release(*attachedPid);
    isAttached = false;
    weSetManualAccessibility = false;
    warmUntil.reset();
    windowStates.clear();
    unresolvedStreak = 0;
    app.reset();
    tripped.reset();
    trippedConversation.reset();
}

} // namespace torvel
