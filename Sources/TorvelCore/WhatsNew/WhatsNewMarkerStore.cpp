/*
 * Keeps one version text in the user's settings and compares it as a version before replacing it.
 * settle is claim without the answer, so both follow one rule; the settings object must not be
 * null.
 */
#include "TorvelCore/WhatsNew/WhatsNewMarkerStore.h"

#include "TorvelCore/WhatsNew/MarketingVersion.h"

namespace torvel {

WhatsNewMarkerStore::WhatsNewMarkerStore(std::shared_ptr<UserDefaults> defaults) : defaults(std::move(defaults)) {}

std::optional<std::string> WhatsNewMarkerStore::settledVersion() const { return defaults->stringForKey(key); }

void WhatsNewMarkerStore::settle(const std::string& version) { (void)claim(version); }

bool WhatsNewMarkerStore::claim(const std::string& version) {
    const auto given = MarketingVersion::make(version);
    if (!given) return false;
    if (const auto storedText = settledVersion()) {
        const auto stored = MarketingVersion::make(*storedText);
        // Equal counts as recorded: with "1.2" stored, claiming "1.2.0" writes nothing.
        if (stored && *stored >= *given) return false;
    }
    defaults->set(given->description(), key);
    return true;
}

} // namespace torvel
