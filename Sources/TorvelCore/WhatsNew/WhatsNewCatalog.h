#pragma once

#include "TorvelCore/WhatsNew/WhatsNewEntry.h"

#include <optional>
#include <string_view>
#include <vector>

namespace torvel {

// The curated release highlights, oldest first. Lookups take the catalogue as a value so that
// tests can hand in one of their own.
struct WhatsNewCatalog {
    std::vector<WhatsNewEntry> entries = {};

    static const WhatsNewCatalog& shipped();

    // The entry written for exactly this version (2.0.0 finds "2.0"); none for text that is no version.
    std::optional<WhatsNewEntry> entryFor(std::string_view version) const;
    // The newest entry of the running version's major.minor line that is not newer than it.
    std::optional<WhatsNewEntry> entryForAbout(std::string_view runningVersion) const;
};

} // namespace torvel
