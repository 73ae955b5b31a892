#pragma once

#include "TorvelCore/SettingsUI/BundledText.h"
#include "TorvelCore/Support/MainExecutor.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The release notes, read off the main thread for the About page and the What's New window.
namespace torvel::ChangelogLoader {

using Read = std::function<std::optional<std::string>()>;
using Background = std::function<void(std::function<void()> work)>;

// The first candidate that reads as non-empty text; none when none does.
std::optional<std::string> text(const std::vector<std::string>& candidates, const BundledText::ReadFile& readFile);

// Runs `read` once through `background` (never on the caller's thread) and hands its text to
// `loaded` on the main executor.
void loadText(Read read, const Background& background, MainExecutor& main,
              std::function<void(std::optional<std::string>)> loaded);

} // namespace torvel::ChangelogLoader
