#pragma once

#include "Torvel/Jump/TerminalProbe.h"
#include "Torvel/Store/IslandSurface.h"
#include "TorvelCore/Status/PermissionRequest.h"
#include "TorvelCore/Status/QuestionRequest.h"

#include <cstddef>
#include <optional>
#include <string>

namespace torvel {

class PendingAsksHost;

// Which held ask the island shows, and bringing up the next one.
class PendingAsks {
public:
    explicit PendingAsks(PendingAsksHost& host) : host(host) {}

    bool showNextPending(const TerminalProbe& isTerminalFrontmost);
    bool showNextPending();
    std::optional<std::string> visiblePromptId(const IslandSurface& on) const;
    std::optional<std::size_t> nextVisiblePermissionIndex() const;
    std::optional<std::size_t> nextVisibleQuestionIndex() const;
    std::optional<QuestionRequest> visibleQuestion(const std::string& forSession) const;
    std::optional<PermissionRequest> shownPermissionRequest(const IslandSurface& on) const;
    bool mayOpenSurface(const IslandSurface& replacing) const;
    void markPromptEngaged(const std::string& promptId);
    // Moves the held question to the head of the queue; a deferred question stays deferred.
    void moveQuestionToFront(std::size_t index);

private:
    PendingAsksHost& host;
};

} // namespace torvel
