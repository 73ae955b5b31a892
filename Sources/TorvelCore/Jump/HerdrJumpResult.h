#pragma once

#include "TorvelCore/Jump/HerdrServerInfo.h"
#include "TorvelCore/Jump/JumpOutcome.h"

#include <optional>

namespace torvel {

// A herdr jump's outcome with the server of the roster it used; none when no roster came.
struct HerdrJumpResult {
    JumpOutcome outcome;
    std::optional<HerdrServerInfo> server;

    bool operator==(const HerdrJumpResult&) const = default;
};

} // namespace torvel
