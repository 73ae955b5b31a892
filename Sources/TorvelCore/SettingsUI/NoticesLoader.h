#pragma once

#include "TorvelCore/SettingsUI/BundledText.h"

#include <optional>
#include <string>
#include <vector>

// The open-source notices the About page's acknowledgements show.
namespace torvel::NoticesLoader {

// Where the app's compiled-in resources hold the notices.
std::vector<std::string> defaultCandidates();

// The first candidate that reads as non-empty text; none when none does.
std::optional<std::string> text(const std::vector<std::string>& candidates, const BundledText::ReadFile& readFile);

} // namespace torvel::NoticesLoader
