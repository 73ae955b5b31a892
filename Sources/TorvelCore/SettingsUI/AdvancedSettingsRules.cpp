/*
 * Converts between the Advanced page's controls and the stored numbers and texts. The functions
 * keep no state; both auto-approve functions read the stored list through pieces, so they agree on
 * what counts as a tool.
 */
#include "TorvelCore/SettingsUI/AdvancedSettingsRules.h"

#include "TorvelCore/Text/Text.h"

#include <cmath>
#include <set>

namespace torvel::AdvancedSettingsRules {

namespace {

std::set<std::string> pieces(std::string_view stored) {
    const std::vector<std::string> split = Text::split(stored, ',', true);
    return {split.begin(), split.end()};
}

} // namespace

double roundedHeight(double points) { return std::round(points); }

bool animatesMascots(std::int64_t speed) { return speed > 0; }

std::int64_t mascotSpeed(bool animates) { return animates ? 100 : 0; }

bool autoApproves(std::string_view stored, std::string_view tool) { return pieces(stored).contains(std::string(tool)); }

// Going through a set makes switching on twice harmless and also tidies the old text: "B,,A,B"
// with "C" switched on becomes "A,B,C". Names that are not offered on the page are kept.
std::string autoApproveWritten(std::string_view stored, std::string_view tool, bool on) {
    std::set<std::string> tools = pieces(stored);
    if (on)
        tools.emplace(tool);
    else
        tools.erase(std::string(tool));
    return Text::join({tools.begin(), tools.end()}, ",");
}

PortEntry readPort(std::string_view typed) {
    constexpr PortEntry refused{.valid = false, .port = std::nullopt};
    const std::string text = Text::trimmed(typed);
    // The default entry is valid without a port, which keeps a blank field distinct from a refused
    // one.
    if (text.empty()) return {};
    std::string_view digits = text;
    if (digits.front() == '+') digits.remove_prefix(1);
    // Five digits at most keep the sum below 100000, so it cannot overflow. Leading zeros count:
    // "00022" gives 22, "000022" is refused.
    if (digits.empty() || digits.size() > 5) return refused;
    int port = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return refused;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return refused;
    return {.valid = true, .port = port};
}

std::string uninstallFailureLine(const std::vector<UninstallFailure>& failures) {
    std::vector<std::string> parts;
    for (const UninstallFailure& failure : failures) parts.push_back(failure.cliName + ": " + failure.reason);
    return Text::join(parts, " ");
}

} // namespace torvel::AdvancedSettingsRules
