#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// One top-level window as the window manager lists it.
struct DesktopWindow {
    std::uint32_t id = 0;
    // The owning process, none when the window gives no pid or comes from another host.
    std::optional<std::int32_t> pid;
    std::string title;
    std::string windowClass;          // the class part of WM_CLASS ("XTerm", "kitty")
    std::optional<std::uint32_t> desktop;
    bool hidden = false;              // minimised

    bool operator==(const DesktopWindow&) const = default;
};

} // namespace torvel
