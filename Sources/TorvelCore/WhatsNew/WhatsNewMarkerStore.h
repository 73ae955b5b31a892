#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The newest version whose What's New was settled (shown or recorded as seen). The marker
// only moves forward, except that an unreadable stored version is always replaced.
class WhatsNewMarkerStore {
public:
    static constexpr std::string_view key = "whats_new_settled_version";

    explicit WhatsNewMarkerStore(std::shared_ptr<UserDefaults> defaults);

    // The stored text, or none when nothing readable as text is stored.
    std::optional<std::string> settledVersion() const;

    void settle(const std::string& version);
    // As `settle`, and reports whether it wrote: false means the version (or a newer one) was
    // already recorded, or the given text is not a version.
    bool claim(const std::string& version);

private:
    std::shared_ptr<UserDefaults> defaults;
};

} // namespace torvel
