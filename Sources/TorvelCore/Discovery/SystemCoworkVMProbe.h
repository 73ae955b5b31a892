#pragma once

#include "TorvelCore/Discovery/CoworkVMPresence.h"
#include "TorvelCore/Process/ProcessReader.h"

#include <string>

namespace torvel {

// The machine's answer: the VM image under the desktop app's configuration folder, held open by
// one of the user's processes. No image, or nobody holding it, is no presence; a VM this user
// cannot look into is not seen either.
class SystemCoworkVMProbe final : public CoworkVMProbe {
public:
    // `configHome` is ${XDG_CONFIG_HOME:-~/.config}.
    explicit SystemCoworkVMProbe(const std::string& configHome, ProcessReader processes = ProcessReader());

    static std::string rootfsImagePath(const std::string& configHome);

    std::optional<CoworkVMPresence> currentPresence() const override;

private:
    std::string image;
    ProcessReader processes;
};

} // namespace torvel
