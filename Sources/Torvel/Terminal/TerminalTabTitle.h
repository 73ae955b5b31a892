#pragma once

#include <string>

namespace torvel {

// A custom title the user gave a terminal tab, by the tab's device.
struct TerminalTabTitle {
    std::string tty;     // begins with "/dev/"
    std::string title;   // as reported; never blank
    bool operator==(const TerminalTabTitle&) const = default;
};

} // namespace torvel
