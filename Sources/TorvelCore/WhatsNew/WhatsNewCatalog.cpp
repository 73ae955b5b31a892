/*
 * Holds the built-in release entries and finds one for a version, either by equality or as the
 * newest fitting one of the same major.minor line. Both lookups parse the entries' version texts
 * on each call, skip those that do not parse, and return copies that do not depend on the
 * catalogue's lifetime.
 */
#include "TorvelCore/WhatsNew/WhatsNewCatalog.h"

#include "TorvelCore/WhatsNew/MarketingVersion.h"

namespace torvel {

const WhatsNewCatalog& WhatsNewCatalog::shipped() {
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    // The three booleans are positional and follow the field order of WhatsNewEntry.
    static const WhatsNewCatalog catalog{{
        WhatsNewEntry{
            "0.1",
            {
                {"checkmark", "whats_new_0_1_cards_title", "whats_new_0_1_cards_sentence"},
                {"questionmark", "whats_new_0_1_answers_title", "whats_new_0_1_answers_sentence"},
                {"scope", "whats_new_0_1_jump_title", "whats_new_0_1_jump_sentence"},
                {"alarm", "whats_new_0_1_reminders_title", "whats_new_0_1_reminders_sentence"},
            },
            false,
            false,
            false,
        },
    }};
    return catalog;
}

std::optional<WhatsNewEntry> WhatsNewCatalog::entryFor(std::string_view version) const {
    const std::optional<MarketingVersion> wanted = MarketingVersion::make(version);
    if (!wanted) return std::nullopt;
    for (const WhatsNewEntry& entry : entries) {
        const std::optional<MarketingVersion> own = MarketingVersion::make(entry.version);
        if (own && *own == *wanted) return entry;
    }
    return std::nullopt;
}

std::optional<WhatsNewEntry> WhatsNewCatalog::entryForAbout(std::string_view runningVersion) const {
    const std::optional<MarketingVersion> running = MarketingVersion::make(runningVersion);
    if (!running) return std::nullopt;
    const WhatsNewEntry* best = nullptr;
    std::optional<MarketingVersion> bestVersion;
    for (const WhatsNewEntry& entry : entries) {
        const std::optional<MarketingVersion> own = MarketingVersion::make(entry.version);
        // With entries 1.2, 1.2.3 and 1.3, running 1.2.2 gets 1.2: 1.2.3 is too new and 1.3
        // belongs to another line.
        if (!own || own->family() != running->family() || *running < *own) continue;
        // Of equal versions the earlier entry stays.
        if (!bestVersion || *bestVersion < *own) {
            best = &entry;
            bestVersion = own;
        }
    }
    if (!best) return std::nullopt;
    return *best;
}

} // namespace torvel
