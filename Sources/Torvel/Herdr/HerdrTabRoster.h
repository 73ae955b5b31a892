#pragma once

#include "TorvelCore/Jump/HerdrTab.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The last "tab.list" herdr gave: cards borrow their tab's label and pane count from it. It only
// stores and looks up; the store decides when to fetch (`ttl` after `loadedAt`). Main thread.
class HerdrTabRoster {
public:
    explicit HerdrTabRoster(double ttl = 60, std::function<TimePoint()> now = [] {
        return WallClock::now();
    });

    // Replaces every tab; of two rows with one id the later wins.
    void ingest(const std::vector<HerdrTab>& tabs);
    // None for an empty id, an unknown tab or an empty label.
    std::optional<std::string> label(const std::string& forTabID) const;
    std::optional<std::int64_t> paneCount(const std::string& forTabID) const;

    double ttl;
    std::function<TimePoint()> now;
    std::map<std::string, HerdrTab> tabsByID;
    std::optional<TimePoint> loadedAt;
};

} // namespace torvel
