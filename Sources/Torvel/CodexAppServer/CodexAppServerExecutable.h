#pragma once

#include "Torvel/CodexAppServer/CodexAppFileManager.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Where the Codex desktop app keeps the `codex` program its app-server runs from. Paths are
// plain absolute paths; only the package manifest is read, the caller tests executability.
namespace CodexAppServerExecutable {

inline constexpr std::string_view desktopAppBundleId = "com.openai.codex";

// The entry point the folder's "codex-package.json" names, when it stays inside the folder.
std::optional<std::string> codexPackageEntrypoint(const std::string& in, const CodexAppFileManager& fileManager);
// Inside one desktop-app bundle, in the order to try.
std::vector<std::string> codexAppServerExecutableCandidates(const std::string& inBundle,
                                                            const CodexAppFileManager& fileManager);
// The fixed places the desktop app installs to, after the running bundles' candidates.
std::vector<std::string> fallbackPaths(const std::string& homeFolder);
// "codex" in each absolute folder of a PATH text, in its order; for callers that also take a
// command-line Codex.
std::vector<std::string> codexOnPath(std::string_view pathVariable);
// The first executable among the running bundles' candidates and the fallbacks, each path tried
// once.
std::optional<std::string> codexAppServerExecutableURL(const std::vector<std::string>& runningBundleURLs,
                                                       const std::vector<std::string>& fallbackPaths,
                                                       const CodexAppFileManager& fileManager);

} // namespace CodexAppServerExecutable

} // namespace torvel
