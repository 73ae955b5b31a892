#pragma once

#include "Torvel/Store/IslandSurface.h"
#include "TorvelCore/Status/PermissionRequest.h"
#include "TorvelCore/Status/QuestionRequest.h"

#include <cstddef>
#include <optional>
#include <string>

namespace torvel {

// The held asks as the rest of the store reads them, reached as `store.shownAsks()`: which ask a
// surface shows, and whether another surface may take its place. What a reader includes, so it
// does not rebuild with the queue's own work; `PendingAsks` is the one implementation.
class ShownAsks {
public:
    virtual std::optional<std::string> visiblePromptId(const IslandSurface& on) const = 0;
    virtual std::optional<std::size_t> nextVisiblePermissionIndex() const = 0;
    virtual std::optional<QuestionRequest> visibleQuestion(const std::string& forSession) const = 0;
    virtual std::optional<PermissionRequest> shownPermissionRequest(const IslandSurface& on) const = 0;
    // False while the shown ask is engaged or holds an answer the user has not sent.
    virtual bool mayOpenSurface(const IslandSurface& replacing) const = 0;

protected:
    ~ShownAsks() = default;
};

} // namespace torvel
