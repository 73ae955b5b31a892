#pragma once

#include "TorvelCore/Process/AncestryEntry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Recognises agent processes on the process ancestry of a hook: by the executable's path (its
// base name with or without ".exe"), by the kernel's command name, and for a script interpreter
// by the script it runs; a packager's wrapper name (".claude-wrapped") counts as the program's.
namespace torvel::CLIProcessResolver {

// Processes from the hook's own parent outwards, as the process reader walks them.
using Ancestry = std::vector<AncestryEntry>;

// True when `path` looks like the executable of the agent `source` (any spelling of it).
bool sourceMatchesExecutablePath(std::string_view path, std::optional<std::string_view> source);

// True when the process looks like the agent `source`.
bool sourceMatchesProcess(const AncestryEntry& entry, std::optional<std::string_view> source);

// The built-in command-line source of the nearest recognisable process; custom sources are never inferred.
std::optional<std::string> inferSource(const Ancestry& ancestry);

// "cursor-cli" or "qoder-cli" when a declared IDE source really runs as its command-line tool.
std::optional<std::string> cliVariantOverride(std::optional<std::string_view> declaredSource,
                                              const Ancestry& ancestry);

// The nearest process of the source, else the nearest that is no shell (the program that ran the
// hook), else the immediate parent.
std::int32_t resolvedTrackedPID(std::int32_t immediateParentPID, std::optional<std::string_view> source,
                                const Ancestry& ancestry);

// The outermost process of the source, else as `resolvedTrackedPID`.
std::int32_t resolvedSessionPID(std::int32_t immediateParentPID, std::optional<std::string_view> source,
                                const Ancestry& ancestry);

} // namespace torvel::CLIProcessResolver
