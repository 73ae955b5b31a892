#pragma once

#include <set>
#include <string>

namespace torvel::testing {

// The panel sentences whose table wording this platform lays over the core's English defaults
// (SettingsUI/LinuxWording): the jump failures about the other platform's permissions, Spaces,
// scripting errors and tool folders. Their wording is LinuxWording's own test.
inline const std::set<std::string>& linuxWorded() {
    static const std::set<std::string> names{"jumpAutomationDenied",          "jumpAccessibilityDenied",
                                             "jumpHelperNotFound",            "jumpSpaceSwitchBlockedSettingOff",
                                             "jumpSpaceSwitchBlockedSettingOn", "jumpTerminalAutomationDenied"};
    return names;
}

} // namespace torvel::testing
