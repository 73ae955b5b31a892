#pragma once

#include "TorvelCore/Status/PermissionRequest.h"
#include "TorvelCore/Status/QuestionRequest.h"

#include <set>
#include <string>
#include <vector>

namespace torvel {

class PromptDraftStore;
struct StatusEngine;
class StoreCards;

// What the carried asks need of the store: the two ask queues, the drafts filed under their
// asks, the dismissed approvals, and the engine a failure is repeated with.
class CarriedAsksHost {
public:
    virtual ~CarriedAsksHost() = default;

    virtual StoreCards& cards() = 0;
    virtual const std::vector<PermissionRequest>& permissions() const = 0;
    virtual const std::vector<QuestionRequest>& questions() const = 0;
    // The queues for writing: each hand-out marks its queue changed.
    virtual std::vector<PermissionRequest>& permissionQueue() = 0;
    virtual std::vector<QuestionRequest>& questionQueue() = 0;
    virtual void pruneDeferredQuestions() = 0;
    virtual PromptDraftStore& promptDrafts() = 0;
    // The parent's merged sub-agent shows it waits on the user.
    virtual void markMergedSubagentWaiting(const std::string& sessionId, const std::string& agentId) = 0;
    virtual const std::set<std::string>& dismissedPermissionSessionIds() const = 0;
    virtual void setDismissedPermissionSessionIds(std::set<std::string> ids) = 0;
    virtual const StatusEngine& statusEngine() const = 0;
};

} // namespace torvel
