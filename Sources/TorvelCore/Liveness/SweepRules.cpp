/*
 * Holds the tests that decide whether background tasks or desktop-app cards may be swept, and
 * whether an executable belongs to a desktop app. They work on what the caller passes in; the only
 * lasting data is a fixed table of bundle path markers. Where the evidence is missing, such as an
 * unknown source or an unavailable set of running applications, the answer is false, so nothing is
 * removed on a guess.
 */
#include "TorvelCore/Liveness/SweepRules.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace torvel::SweepRules {

namespace {

// Markers must be written in lower case, since they are sought in a lowered path. The transparent
// comparator lets a string_view be looked up without building a string.
const std::map<std::string, std::vector<std::string>, std::less<>>& nativeAppBundleMarkers() {
    static const auto* const markers = new std::map<std::string, std::vector<std::string>, std::less<>>{
        {"cursor", {"/cursor.app/contents/"}},
        {"trae", {"/trae.app/contents/"}},
        {"traecn", {"/trae.app/contents/", "/traecn.app/contents/"}},
        {"qoder", {"/qoder.app/contents/"}},
        {"qoderwork", {"/qoderwork.app/contents/"}},
        {"droid", {"/factory.app/contents/"}},
        {"codebuddy", {"/codebuddy.app/contents/"}},
        {"codybuddycn", {"/codebuddycn.app/contents/", "/codebuddy.app/contents/"}},
        {"stepfun", {"/stepfun.app/contents/"}},
        {"codex", {"/codex.app/contents/"}},
        {"opencode", {"/opencode.app/contents/"}},
        {"antigravity", {"/antigravity.app/contents/"}},
        {"google-antigravity", {"/antigravity.app/contents/"}},
        {"workbuddy", {"/workbuddy.app/contents/"}},
        {"hermes", {"/hermes.app/contents/"}},
        {"claude", {"/claude.app/contents/"}},
        {"zcode", {"/zcode.app/contents/"}},
    };
    return *markers;
}

} // namespace

std::vector<std::string> reapableBackgroundTaskIds(const std::vector<BackgroundTask>& tasks, TimePoint now, double grace) {
    std::vector<std::string> ids;
    for (const BackgroundTask& task : tasks) {
        // The limit is inclusive: with a grace of 60, tasks started 60 or 90 seconds ago are
        // listed and one started 59 seconds ago is not.
        if (secondsBetween(task.startedAt, now) >= grace) ids.push_back(task.toolUseId);
    }
    return ids;
}

bool isNativeAppExecutablePath(std::string_view executablePath, std::string_view source) {
    const auto found = nativeAppBundleMarkers().find(source);
    if (found == nativeAppBundleMarkers().end()) return false;
    const std::string lowered = Text::lowercased(executablePath);
    // For "cursor", a path such as /Applications/Cursor.app/Contents/MacOS/Cursor matches once
    // lowered. The slash at each end of a marker keeps a bundle whose name merely ends the same
    // from matching.
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const std::string& marker) { return lowered.find(marker) != std::string::npos; });
}

bool isStandingStallTombstone(const SessionSnapshot& card) { return card.isTombstone && card.limitStall.has_value(); }

bool nativeAppSweepMayRemove(const SessionSnapshot& card, const RunningApplications& running,
                             const std::function<bool()>& ownProcessIsAlive) {
    // knownNotRunning is false for an unavailable set, so such a set keeps the card.
    if (!card.isNativeAppMode() || !card.termBundleId || !running.knownNotRunning(*card.termBundleId)) return false;
    if (card.holdsUnseenFailure() || card.exitSealed || isStandingStallTombstone(card)) return false;
    // The callback is asked last and only for a guessed bundle, so other cards cost no process
    // check.
    if (card.codexAppBundleIsProcessGuess) return !ownProcessIsAlive();
    return true;
}

} // namespace torvel::SweepRules
