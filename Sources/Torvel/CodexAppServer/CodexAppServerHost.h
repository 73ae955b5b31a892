#pragma once

#include "TorvelCore/CodexTrust/CodexTrustRPC.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Status/Engine/StatusInput.h"
#include "TorvelCore/Status/PromptKind.h"
#include "TorvelCore/Status/QuestionRequest.h"
#include "TorvelCore/Status/StatusRemovalReason.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What the Codex desktop-app watcher, its thread inventory and its questions need of the store,
// the Codex switch and the hook-trust model. Main thread only.
class CodexAppServerHost {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    virtual ~CodexAppServerHost() = default;

    // Runs the work as one store operation, so its changes are announced once.
    virtual void asStoreOperation(const std::function<void()>& work) = 0;

    // ----- the Codex switch and home
    virtual bool codexEnabled() const = 0;
    // Calls `changed` (on any thread) whenever the switch is written.
    virtual UserDefaults::Observation observeCodexSwitch(std::function<void()> changed) = 0;
    virtual std::string codexHome() const = 0;
    virtual std::string homeFolder() const = 0;

    // ----- cards
    virtual const Sessions& sessions() const = 0;
    // Writes the card, adding it when it is new.
    virtual void storeSession(const std::string& sessionId, SessionSnapshot card) = 0;
    virtual const StatusEngine& statusEngine() const = 0;
    virtual void promptInput(const StatusInput& input, const std::string& sessionId) = 0;
    virtual void removeSession(const std::string& sessionId, StatusRemovalReason reason) = 0;
    virtual std::optional<std::string> findSessionId(const std::string& providerSessionId) = 0;
    virtual void noteGroupCloseHostGone(const std::string& bundleId) = 0;
    virtual void retireProcessTracking(const std::string& sessionId) = 0;
    virtual void attachTranscriptTailerIfNeeded(const std::string& sessionId) = 0;
    // Settles the archive undo stack when its newest receipt no longer holds.
    virtual void settleArchiveUndoIfStale() = 0;
    virtual void refreshDerivedState(TimePoint now) = 0;
    // The needs-you shortcut takes the card's current ask as already standing.
    virtual void markStanding(const std::string& sessionId) = 0;
    virtual void autoOpenForAppAsk(const std::string& sessionId, PromptKind kind) = 0;
    // Whether the desktop app's own transcript shows open asks for the card.
    virtual bool hasCodexAppAsks(const std::string& sessionId) const = 0;
    virtual TimePoint now() const = 0;

    // ----- questions
    virtual const std::vector<QuestionRequest>& questions() const = 0;
    virtual void bindQuestionDraft(const std::string& promptId, const std::string& sessionKey, const HookEvent& event,
                                   const std::vector<std::string>& questionTexts, bool isSecret) = 0;
    // Appends the question, prunes the deferred ones; the queue's length after.
    virtual std::size_t queueQuestion(QuestionRequest question) = 0;
    // Puts the question back at the head of the queue: its answer did not leave.
    virtual void requeueQuestion(QuestionRequest question) = 0;
    // Removes the matching questions in order, prunes the deferred ones; their prompt ids.
    virtual std::vector<std::string> withdrawQuestions(const std::function<bool(const QuestionRequest&)>& matching) = 0;
    // The first question of the queue opening: the card becomes active and, when the question
    // may open, the island shows it.
    virtual void presentFirstQuestion(const std::string& sessionId, const std::string& promptId) = 0;
    virtual void showNextPending() = 0;
    virtual void playSound(const std::string& eventName) = 0;
    // Tells the views that an answer's delivery changed.
    virtual void questionDeliveryChanged() = 0;

    // ----- the Codex hook-trust model
    virtual void armHookTrust() = 0;
    virtual void disarmHookTrust() = 0;
    virtual void hookTrustClientDidConnect(const std::shared_ptr<CodexTrustRPC>& client) = 0;
    virtual void clearHookTrustClient() = 0;
};

} // namespace torvel
