#pragma once

#include "TorvelCore/Jump/HerdrAgent.h"
#include "TorvelCore/Jump/HerdrServerInfo.h"

#include <optional>

namespace torvel {

// A session looked up in a fresh roster, with the server that answered.
struct HerdrResolution {
    std::optional<HerdrAgent> agent;
    HerdrServerInfo server;

    bool operator==(const HerdrResolution&) const = default;
};

} // namespace torvel
