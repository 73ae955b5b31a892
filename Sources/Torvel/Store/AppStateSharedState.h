#pragma once

#include "Torvel/HookServer/DiagnosticHookEvent.h"
#include "Torvel/Persistence/PromptDraftStore.h"
#include "Torvel/Store/IslandSurface.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Organization/Presentation/GroupCloseGuard.h"
#include "TorvelCore/Session/QuestionPayload.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Done/DoneRecordLog.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Status/PermissionRequest.h"
#include "TorvelCore/Status/PreToolUseRecord.h"
#include "TorvelCore/Status/QuestionRequest.h"

#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

class AppState;

// The state every topic of the store shares: the cards, the two ask queues, what the island shows
// and which ask is engaged, and the observation that announces their changes. Everyone reads it
// through the accessors below; only the store and its topics reach the fields.
class AppStateSharedState : public StoreTopic<AppStateSharedState> {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    // Read-only views of the observed collections; reading never announces.
    const Sessions& sessionMap() const { return sessionStore; }
    const std::vector<PermissionRequest>& permissions() const { return permissionStore; }
    const std::vector<QuestionRequest>& questions() const { return questionStore; }
    int permissionQueueLength() const { return static_cast<int>(permissionStore.size()); }
    int questionQueueLength() const { return static_cast<int>(questionStore.size()); }
    // Replaces the card map as one assignment.
    void setSessions(Sessions sessions);

    // Each write announces its property's change only when the value differs.
    const std::optional<std::string>& activeSessionId() const { return activeSessionIdValue; }
    void setActiveSessionId(std::optional<std::string> sessionId);
    const std::optional<std::string>& engagedPromptId() const { return engagedPromptIdValue; }
    void setEngagedPromptId(std::optional<std::string> promptId);
    // A question the question card shows when its session has no question of its own; the store
    // only keeps it.
    const std::optional<QuestionPayload>& previewQuestionPayload() const { return previewQuestionPayloadValue; }
    void setPreviewQuestionPayload(std::optional<QuestionPayload> payload);
    const IslandSurface& surface() const { return surfaceValue; }
    // Runs the surface's change handling after every assignment, also of an equal value.
    void setSurface(IslandSurface surface);
    const std::set<std::string>& dismissedPermissionSessionIds() const { return dismissedPermissionSessionIdsValue; }
    void setDismissedPermissionSessionIds(std::set<std::string> ids);
    const std::set<std::string>& dismissedQuestionPromptIds() const { return dismissedQuestionPromptIdsValue; }
    void setDismissedQuestionPromptIds(std::set<std::string> ids);
    PromptDraftStore& promptDrafts() { return promptDraftStore; }

protected:
    AppStateSharedState(std::function<TimePoint()> statusClock, std::shared_ptr<DoneRecordLog> doneRecordLog);

private:
    friend class AppState;
    friend class StoreCore;
    friend class AppStateStatusDriver;
    friend class AppStateDerivedState;
    // Store components' hosts
    friend class CodexCLIQuestionsStoreHost;
    friend class StoreCardsFromAppState;

    // ----- observation (AppState.cpp)
    enum Touched : unsigned { touchedSessions = 1, touchedPermissions = 2, touchedQuestions = 4 };
    // Announces what store operations inside it touched when the outermost one ends.
    class ObservationBatch {
    public:
        explicit ObservationBatch(AppStateSharedState& store);
        ~ObservationBatch();
        ObservationBatch(const ObservationBatch&) = delete;
        ObservationBatch& operator=(const ObservationBatch&) = delete;

    private:
        AppStateSharedState& store;
    };
    // The count the batch keeps; the components' `StoreOperation` keeps the same one.
    void beginObservation() { ++observationDepth; }
    void endObservation();
    void touch(Touched what);
    void announceTouched();
    // Stores the value and emits the signal only when it differs; defined beside the signals, in
    // the store's Qt face (AppState.h).
    template <typename Value>
    bool assignObserved(Value& field, Value value, void (AppState::*changed)());

    // The store's card of that id, or none. The card last found is kept: the hooks of one event
    // ask for its card many times over. It is kept only while no card can have gone, as every
    // hand-out of the map for writing forgets it and a card that came or went changes the count.
    Sessions::value_type* cardEntry(const std::string& sessionId) const;
    void forgetCardEntry() const { lastCardEntry = nullptr; }

    // ----- state
    Sessions sessionStore;
    mutable Sessions::value_type* lastCardEntry = nullptr;
    mutable std::size_t lastCardEntryCount = 0;
    std::vector<PermissionRequest> permissionStore;
    std::vector<QuestionRequest> questionStore;
    unsigned touched = 0;
    int observationDepth = 0;
    bool announcementQueued = false;

    std::optional<std::string> activeSessionIdValue;
    std::optional<std::string> engagedPromptIdValue;
    std::optional<QuestionPayload> previewQuestionPayloadValue;
    IslandSurface surfaceValue = IslandSurface::collapsed();
    std::set<std::string> dismissedPermissionSessionIdsValue;
    std::set<std::string> dismissedQuestionPromptIdsValue;
    PromptDraftStore promptDraftStore;

    std::map<std::string, PreToolUseRecord> pendingToolUseStore;
    GroupCloseGuard groupCloseGuardValue;
    StatusEngine engine;
    std::shared_ptr<DoneRecordLog> doneRecordLogValue;
    std::vector<DiagnosticHookEvent> recentHookEventRing;

};

} // namespace torvel
