#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <optional>
#include <string_view>

namespace torvel {

// The kind of access a Codex permission request wants.
enum class CodexPermissionKind { network, fileSystem };

std::string_view rawValue(CodexPermissionKind kind);

// Exact and case-sensitive: "file_system" (the key a request's arguments use) is no kind.
template <>
std::optional<CodexPermissionKind> fromRaw<CodexPermissionKind>(std::string_view raw);

} // namespace torvel
