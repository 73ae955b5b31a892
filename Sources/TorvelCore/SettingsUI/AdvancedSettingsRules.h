#pragma once

#include "TorvelCore/Installer/UninstallFailure.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules the Advanced page applies between its controls and the stored settings.
namespace torvel::AdvancedSettingsRules {

// The custom island height as stored and shown: whole points, halves away from zero.
double roundedHeight(double points);

// "Animate mascots" is on for any positive speed; the switch stores full speed or none.
bool animatesMascots(std::int64_t mascotSpeed);
std::int64_t mascotSpeed(bool animates);

// The tools the Advanced page offers to approve without asking, in its order; each is described
// by the text of "auto_approve_" and its name.
inline constexpr std::array<std::string_view, 10> allAutoApproveTools{
    "TaskCreate", "TaskUpdate", "TaskGet", "TaskList", "TaskOutput", "TaskStop", "TodoRead", "TodoWrite",
    "EnterPlanMode", "ExitPlanMode"};

// The tool's switch over the comma-separated "autoApproveTools" text: on when one non-empty piece
// equals the name exactly.
bool autoApproves(std::string_view stored, std::string_view tool);
// The text stored after switching `tool`: the distinct non-empty pieces in ascending order.
std::string autoApproveWritten(std::string_view stored, std::string_view tool, bool on);

// An SSH port typed for a remote host: blank gives no port, a whole number 1–65535 (a leading
// plus allowed, blanks around trimmed) gives that port, anything else is refused.
struct PortEntry {
    bool valid = true;
    std::optional<int> port;

    bool operator==(const PortEntry&) const = default;
};
PortEntry readPort(std::string_view typed);

// What an uninstall left behind, on the Repair section's one result line: "name: reason" each,
// joined by single spaces.
std::string uninstallFailureLine(const std::vector<UninstallFailure>& failures);

} // namespace torvel::AdvancedSettingsRules
