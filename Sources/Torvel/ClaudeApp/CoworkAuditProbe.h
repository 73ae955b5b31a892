#pragma once

#include "Torvel/ClaudeApp/CoworkAuditSessionHandle.h"
#include "TorvelCore/Support/Time.h"

#include <vector>

namespace torvel {

// Lists the local Cowork sessions whose audit log was written within the freshness window. Any
// thread; reads folder entries and file attributes only.
class CoworkAuditProbe {
public:
    virtual ~CoworkAuditProbe() = default;
    virtual std::vector<CoworkAuditSessionHandle> liveAuditSessions(TimePoint now) const = 0;
};

} // namespace torvel
