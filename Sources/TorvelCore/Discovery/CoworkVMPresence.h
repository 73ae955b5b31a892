#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>

namespace torvel {

// The Cowork virtual machine seen running: its root file-system image's last change.
struct CoworkVMPresence {
    TimePoint rootfsModifiedAt{};

    bool operator==(const CoworkVMPresence&) const = default;
};

// Tells whether the Cowork virtual machine runs now.
class CoworkVMProbe {
public:
    virtual ~CoworkVMProbe() = default;
    // None when it does not run or cannot be seen. Any thread.
    virtual std::optional<CoworkVMPresence> currentPresence() const = 0;
};

} // namespace torvel
