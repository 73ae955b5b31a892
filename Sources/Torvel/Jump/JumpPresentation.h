#pragma once

#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Jump/JumpStore.h"
#include "Torvel/Jump/TerminalActivator.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The app's jump presenter: brings a session's terminal or pane to the front, records the outcome
// in the store, and on a failure plays the error sound and opens the list from the closed island;
// retries once, silently, a blocked switch while the same window owner stays in front. The
// outcome `jump` returns is the first attempt's: a card folds on `succeeded` and leaves a
// failure's feedback to the presenter and its banner. Main thread.
namespace JumpPresentation {

using Environment = std::map<std::string, std::string>;

// What a jump needs of the machine and the app, injected so tests drive it by hand.
struct Context {
    // One attempt: the activator with the context the presenter gathered.
    std::function<JumpOutcome(const SessionSnapshot& session, const std::string& sessionId,
                              const std::vector<Environment>& peerEnvironments,
                              const std::set<std::string>& islandLiveSessionIDs,
                              const DaemonCodexJumpContext& daemonCodex,
                              const TerminalActivator::DeferredFailure& onDeferredFailure,
                              const TerminalActivator::ResumeOnMain& resume)>
        activate;
    // The process that owns the frontmost window, none when none is known.
    std::function<std::optional<std::int32_t>()> frontmostPid;
    // Runs work on the main thread after a delay (0 for "as soon as it can").
    std::function<void(double seconds, std::function<void()> work)> onMainThreadAfter;
    std::function<TimePoint()> now;
    std::function<bool(const ProcessIdentity&)> isLive;
    std::function<void(const std::string& sound)> playSound;
};

inline constexpr double silentRetryDelay = 0.9;
inline constexpr const char* failureSound = "8bit_error";

JumpPresenter make(std::shared_ptr<const Context> context);
// The presenter over this machine's desktop and tools.
JumpPresenter live();

// The captured environments of the other cards, by ascending session id.
std::vector<Environment> peerEnvironments(const JumpStore::Cards& cards, const std::string& excluding);
// The cards whose agent still runs (the same process, not a zombie), with their agent-list
// session ids; never a card the Claude desktop app hosts.
std::set<std::string> islandLiveSessionIDs(const JumpStore::Cards& cards,
                                           const std::function<bool(const ProcessIdentity&)>& isLive);

} // namespace JumpPresentation
} // namespace torvel
