#pragma once

#include "TorvelCore/AccountUsage/Model/AccountMeter.h"

#include <string>

namespace torvel {

// An account offered to the usage selection: an opaque id with the account's current meter.
struct UsageCandidate {
    std::string id;
    AccountMeter meter;

    bool operator==(const UsageCandidate&) const = default;
};

} // namespace torvel
