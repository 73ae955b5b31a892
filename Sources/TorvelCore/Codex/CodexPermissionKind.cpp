/*
 * Turns a permission kind into its text and back; both functions must use the same spellings for a
 * round trip to work.
 */
#include "TorvelCore/Codex/CodexPermissionKind.h"

namespace torvel {

std::string_view rawValue(CodexPermissionKind kind) {
    switch (kind) {
    case CodexPermissionKind::network: return "network";
    case CodexPermissionKind::fileSystem: return "fileSystem";
    }
    // Reached only by a value outside the enum.
    return "network";
}

template <>
std::optional<CodexPermissionKind> fromRaw<CodexPermissionKind>(std::string_view raw) {
    if (raw == "network") return CodexPermissionKind::network;
    if (raw == "fileSystem") return CodexPermissionKind::fileSystem;
    return std::nullopt;
}

} // namespace torvel
