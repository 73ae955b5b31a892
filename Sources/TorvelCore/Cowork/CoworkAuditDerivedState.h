#pragma once

#include "TorvelCore/Cowork/CoworkAuditActivity.h"

#include <optional>
#include <string>

namespace torvel {

// The verdict of one audit log's tail.
struct CoworkAuditDerivedState {
    CoworkAuditActivity activity;
    std::optional<std::string> model;  // of the latest "init" in the window that named one
    bool sawRateLimit = false;
    std::optional<std::string> pendingQuestionHeader;  // cleaned; only with one outstanding request

    bool operator==(const CoworkAuditDerivedState&) const = default;
};

} // namespace torvel
