#pragma once

#include "TorvelCore/Support/Time.h"

#include <string>

namespace torvel {

// One local Cowork session whose audit log was written lately.
struct CoworkAuditSessionHandle {
    std::string sessionUUID;  // the part of its file names after "local_"
    std::string auditPath;
    TimePoint modifiedAt{};   // of the audit log, when it was listed
    std::string sidecarPath;  // "local_<id>.json" in the scanned folder; it need not exist

    bool operator==(const CoworkAuditSessionHandle&) const = default;
};

} // namespace torvel
