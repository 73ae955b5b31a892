#pragma once

#include "Torvel/AppIntents/IntentJumpAnswer.h"
#include "Torvel/AppIntents/IntentStrings.h"
#include "Torvel/Jump/JumpPresenter.h"
#include "TorvelCore/Jump/JumpFailure.h"
#include "TorvelCore/Support/Time.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace torvel {

class AppState;

// How an intent brings a session to the front: what a click on its card does, then, after a
// success, a short wait for a failure the terminal reports late. Main thread.
namespace IntentJumpDoor {

inline constexpr double settleDelay = 1.5;

struct Services {
    JumpPresenter presenter = JumpPresenter::app();
    // Calls `work` on the main thread after `seconds`.
    std::function<void(double seconds, std::function<void()> work)> after;
};

// Answers through `done` on the main thread, at once or after the settle wait; a store that goes
// away meanwhile answers `opened`, as a cut-short wait does.
void go(const std::optional<std::string>& sessionId, AppState& store, bool showsNames, const IntentStrings& strings,
        std::function<void(IntentJumpAnswer)> done, const Services& services = {});

// The failure of the session's newest jump outcome since `since`, retries not counted.
std::optional<JumpFailure> lateFailure(const std::string& sessionId, TimePoint since, const AppState& store);
// The failure's sentence in the intents' language, without what must not leave the app: the
// multiplexer is herdr whatever it carries, the folder only while names are shared.
std::string failureSentence(const JumpFailure& failure, bool showsNames, const IntentStrings& strings);
NextNeedsYouTarget nextNeedsYouTarget(const AppState& store);

} // namespace IntentJumpDoor

} // namespace torvel
