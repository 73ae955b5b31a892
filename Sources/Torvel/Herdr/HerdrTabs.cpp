/*
 * Supplies a set of tab functions that know no tab and no socket, so callers can use each one
 * without checking for an empty function.
 */
#include "Torvel/Herdr/HerdrTabs.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

HerdrTabs HerdrTabs::standIn() {
    HerdrTabs tabs;
    tabs.label = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    tabs.paneCount = [](const std::string&) -> std::optional<std::int64_t> { return std::nullopt; };
    tabs.socketPath = []() -> std::optional<std::string> {
        logStandInOnce("herdr tabs");
        return std::nullopt;
    };
    tabs.renameTab = [](const std::string&, const std::string&, const std::string&, std::function<void(bool)> done) {
        // Refuses at once, before `renameTab` returns, so the caller's completion still runs.
        done(false);
    };
    tabs.noteTabRenamed = [](const std::string&, const std::string&) {};
    return tabs;
}

} // namespace torvel
