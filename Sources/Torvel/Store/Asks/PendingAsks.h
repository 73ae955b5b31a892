#pragma once

#include "Torvel/Jump/TerminalProbe.h"
#include "Torvel/Store/Asks/ShownAsks.h"

#include <cstddef>
#include <optional>
#include <string>

namespace torvel {

class PendingAsksHost;

// Which held ask the island shows, and bringing up the next one.
class PendingAsks final : public ShownAsks {
public:
    explicit PendingAsks(PendingAsksHost& host) : host(host) {}

    bool showNextPending(const TerminalProbe& isTerminalFrontmost);
    bool showNextPending();
    std::optional<std::string> visiblePromptId(const IslandSurface& on) const override;
    std::optional<std::size_t> nextVisiblePermissionIndex() const override;
    std::optional<std::size_t> nextVisibleQuestionIndex() const;
    std::optional<QuestionRequest> visibleQuestion(const std::string& forSession) const override;
    std::optional<PermissionRequest> shownPermissionRequest(const IslandSurface& on) const override;
    bool mayOpenSurface(const IslandSurface& replacing) const override;
    void markPromptEngaged(const std::string& promptId);
    // Moves the held question to the head of the queue; a deferred question stays deferred.
    void moveQuestionToFront(std::size_t index);

private:
    PendingAsksHost& host;
};

} // namespace torvel
