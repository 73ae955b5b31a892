#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Answers whether the app may end now. Held permission requests whose agent would run the command
// on a missing decision are denied first, and the end waits until every denial has reached its
// agent or 2 s have passed; a second quit meanwhile is refused. Main thread only.
class QuitGate {
public:
    enum class TerminateReply { now, cancel, later };

    // Everything the gate does goes through these, all called on the main thread.
    struct Hooks {
        // Denies the held gate commands; gives their prompt ids.
        std::function<std::vector<std::string>()> denyHeldGateCommands;
        // Calls the completion once every listed reply was written (at once for none).
        std::function<void(std::set<std::string> promptIds, std::function<void()> completion)> whenRepliesWritten;
        // Arms a one-shot timer; gives the function that disarms it.
        std::function<std::function<void()>(double seconds, std::function<void()> fire)> armBound;
        // Lets a deferred end go ahead.
        std::function<void()> replyToAppKit;
        std::function<void(const std::string& message)> log;
    };

    static constexpr double boundSeconds = 2.0;
    static constexpr std::string_view reason = "appQuit";

    explicit QuitGate(Hooks hooks);
    ~QuitGate();
    QuitGate(const QuitGate&) = delete;
    QuitGate& operator=(const QuitGate&) = delete;

    TerminateReply shouldTerminate();
    // A deferred end still waits for its denied replies.
    bool isAwaitingReply() const { return awaitingReply; }

private:
    // Ends a deferred end at most once, whichever of its two events comes first.
    void replyOnce(const std::string& after);

    Hooks hooks;
    bool awaitingReply = false;
    bool deciding = false;
    bool dueWhileDeciding = false;
    std::function<void()> cancelBound;
    // Lets the timer and the ledger reach the gate only while it exists.
    std::shared_ptr<QuitGate*> lifeline;
};

} // namespace torvel
