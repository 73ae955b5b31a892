#pragma once

#include "TorvelCore/Discovery/CoworkVMPresence.h"
#include "TorvelCore/Process/ProcessReader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The machine's answer: the VM's disk image exists and a virtual-machine host process holds it
// open. Only processes whose short command name starts with `vmHostCommPrefix` are listed, and
// only those whose executable is the platform's VM host have their open files read; a Linux
// machine has no such host, so the VM is never seen running here.
class SystemCoworkVMProbe final : public CoworkVMProbe {
public:
    struct ProcessEntry {
        std::int32_t pid = 0;
        std::string executablePath;

        bool operator==(const ProcessEntry&) const = default;
    };
    using ProcessSnapshot = std::function<std::vector<ProcessEntry>()>;

    // The first 16 characters of the VM host's name.
    static constexpr std::string_view vmHostCommPrefix = "com.apple.Virtua";

    // `configHome` is ${XDG_CONFIG_HOME:-~/.config}; the process list and open files from `processes`.
    explicit SystemCoworkVMProbe(const std::string& configHome, ProcessReader processes = ProcessReader());
    SystemCoworkVMProbe(std::string rootfsPath, ProcessSnapshot processSnapshot, ProcessReader processes);

    std::optional<CoworkVMPresence> currentPresence() const override;
    // The process has the VM's disk image open.
    bool holdsCoworkRootfs(std::int32_t pid) const;

    // The processes whose executable's file name begins with `prefix`, with their executable
    // paths; empty when the table cannot be read.
    static std::vector<ProcessEntry> processSnapshotOf(const ProcessReader& processes, std::string_view prefix);

private:
    std::string rootfsPath;
    ProcessSnapshot processSnapshot;
    ProcessReader processes;
};

} // namespace torvel
