#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where the desktop app keeps the Cowork virtual machine, and what marks its host process.
namespace torvel::CoworkVMPaths {

inline constexpr std::string_view claudeDesktopBundleId = "com.anthropic.claudefordesktop";
inline constexpr std::string_view rootfsSuffix = "vm_bundles/claudevm.bundle/rootfs.img";
inline constexpr std::string_view vmHostExecutableFragment = "Virtualization.framework";
inline constexpr std::string_view vmHostExecutableName = "com.apple.Virtualization.VirtualMachine";

// The VM's disk image in the desktop app's folder under `configHome`
// (${XDG_CONFIG_HOME:-~/.config}), worked out on each call.
std::string rootfsPath(const std::string& configHome);

// One of the open files is the VM's disk image.
bool indicatesCoworkVM(const std::vector<std::string>& paths);

} // namespace torvel::CoworkVMPaths
