#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Status/Driver/StatusDriverLogCategory.h"

#include <string>

namespace torvel {

// What the memory of "Always" needs of the store.
class AlwaysAllowMemoryHost {
public:
    virtual ~AlwaysAllowMemoryHost() = default;

    // The card a permission ask of the event is held under.
    virtual std::string askCardId(const HookEvent& event) = 0;
    virtual void driverLog(const std::string& text, StatusDriverLogCategory category) = 0;
};

} // namespace torvel
