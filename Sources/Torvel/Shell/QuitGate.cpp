/*
 * Decides whether a quit goes ahead at once, is refused or waits for denied replies to be written.
 * A deferred quit has two possible triggers, the time bound and the completion of the replies, and
 * both lead to replyOnce, where awaitingReply lets only the first through.
 */
#include "Torvel/Shell/QuitGate.h"

#include <utility>

namespace torvel {

QuitGate::QuitGate(Hooks hooks) : hooks(std::move(hooks)), lifeline(std::make_shared<QuitGate*>(this)) {}

QuitGate::~QuitGate() { *lifeline = nullptr; }

QuitGate::TerminateReply QuitGate::shouldTerminate() {
    if (awaitingReply) {
        hooks.log("quit: refused a second quit while the first waits for its denied replies reason=appQuit");
        return TerminateReply::cancel;
    }
    const std::vector<std::string> denied = hooks.denyHeldGateCommands();
    if (denied.empty()) return TerminateReply::now;

    hooks.log("quit: denied " + std::to_string(denied.size()) +
              " held gate command(s) reason=appQuit — terminating once their replies are written");
    // These flags are set before the hooks run because the completion may be called inside
    // whenRepliesWritten. In that case replyOnce only records it, and the answer becomes now
    // without a call to replyToAppKit.
    awaitingReply = true;
    deciding = true;
    dueWhileDeciding = false;

    const std::weak_ptr<QuitGate*> weakGate = lifeline;
    cancelBound = hooks.armBound(boundSeconds, [weakGate] {
        if (const auto gate = weakGate.lock(); gate && *gate) (*gate)->replyOnce("the 2 s bound ran out");
    });
    hooks.whenRepliesWritten(std::set<std::string>(denied.begin(), denied.end()), [weakGate] {
        if (const auto gate = weakGate.lock(); gate && *gate) (*gate)->replyOnce("every denied reply was written");
    });
    deciding = false;
    return dueWhileDeciding ? TerminateReply::now : TerminateReply::later;
}

void QuitGate::replyOnce(const std::string& after) {
    if (!awaitingReply) return;
    awaitingReply = false;
    if (cancelBound) {
        const std::function<void()> cancel = std::exchange(cancelBound, nullptr);
        cancel();
    }
    hooks.log("quit: terminating after " + after + " reason=appQuit");
    if (deciding) {
        dueWhileDeciding = true;
    } else {
        hooks.replyToAppKit();
    }
}

} // namespace torvel
