#pragma once

#include "Torvel/Persistence/PromptDraft.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

struct SessionDiscovery;
struct SessionLiveness;
struct StatusEngine;
class StoreCards;
class UserDefaults;

// What the restore at start needs of the store.
class RestoreHost {
public:
    virtual ~RestoreHost() = default;

    virtual StoreCards& cards() = 0;
    // The engine the saved limit stalls, server waits and background ledgers are read through.
    virtual const StatusEngine& engine() const = 0;
    // The liveness answers a saved record is judged by, and the watch and stamps a restored card takes.
    virtual SessionLiveness& liveness() = 0;
    // What discovery says of a card's desktop-app bundle and of its ancestors' environment.
    virtual const SessionDiscovery& discovery() const = 0;
    virtual void putSession(const std::string& sessionId, SessionSnapshot card) = 0;

    // Each restored card's follow-ups.
    virtual void restorePromptDrafts(const std::string& sessionId, const SessionPromptDrafts& drafts) = 0;
    virtual void readProviderTitle(const std::string& sessionId) = 0;
    virtual void refreshGitBranch(const std::string& sessionId) = 0;
    virtual void resolveAccount(const std::string& sessionId) = 0;
    // A desktop-app card merged into its thread's card hands on its unseen failure and the user's
    // marks, and the thread's card tails its transcript.
    virtual void transferUnseenFailure(const std::string& from, const std::string& to) = 0;
    virtual void carryUserMarks(const SessionSnapshot& from, const std::string& to) = 0;
    virtual void attachTranscriptTailerIfNeeded(const std::string& sessionId) = 0;

    // Once the cards are back: the subagent folds, the active card, the names, the derived state,
    // the needs-you command's seed and the save.
    virtual void applySubsessionModesToKnownSessions() = 0;
    virtual void foldRestoredClaudeChildCards() = 0;
    virtual const std::optional<std::string>& activeSessionId() const = 0;
    virtual void setActiveSessionId(std::optional<std::string> sessionId) = 0;
    virtual void rebuildSessionNameInputs(UserDefaults& defaults) = 0;
    virtual void refreshDerivedState(TimePoint now) = 0;
    virtual void seedNeedsYouShortcut() = 0;
    virtual void saveNow() = 0;
};

} // namespace torvel
