#pragma once

#include "TorvelCore/Claude/ClaudeChildLinkParent.h"

#include <string>
#include <variant>

namespace torvel::ClaudeChildLink {

// What the session registry says about one background job process.
struct ParkedJobReading {
    // The process is this job, and exactly one live session parks it.
    struct Parked {
        std::string jobID;
        Parent parent;
        bool operator==(const Parked&) const = default;
    };
    // No registry entry of this process names a job id.
    struct Unregistered {
        bool operator==(const Unregistered&) const = default;
    };
    // A registered job that no single live session can be shown to park.
    struct NotParked {
        bool operator==(const NotParked&) const = default;
    };

    std::variant<Parked, Unregistered, NotParked> value = Unregistered{};

    static ParkedJobReading parked(std::string jobID, Parent parent) {
        return {Parked{std::move(jobID), std::move(parent)}};
    }
    static ParkedJobReading unregistered() { return {Unregistered{}}; }
    static ParkedJobReading notParked() { return {NotParked{}}; }

    // The job and its parent, or null for the other readings.
    const Parked* parkedJob() const { return std::get_if<Parked>(&value); }

    bool operator==(const ParkedJobReading&) const = default;
};

} // namespace torvel::ClaudeChildLink
