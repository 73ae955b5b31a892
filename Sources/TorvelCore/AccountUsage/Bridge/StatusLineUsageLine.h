#pragma once

#include "TorvelCore/AccountUsage/Model/RateWindows.h"
#include "TorvelCore/AccountUsage/Model/UsageDisplayValue.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <string_view>

// The one-line usage summary that the bridge prints into Claude Code's status line, worded by a
// small display file that the app writes (the bridge has no access to the app's settings or
// language).
namespace torvel::StatusLineUsageLine {

// How the line is worded.
struct Display {
    UsageDisplayValue frame = UsageDisplayValue::used;
    std::string five;         // label of the five-hour window
    std::string week;         // label of the weekly window
    std::string leftFormat;   // wording of a figure left; holds "%@" once, where the figure goes

    // The file content: compact JSON with sorted keys; empty when it cannot be serialised.
    Bytes encoded() const;
    // The value in a display file's bytes, or none when they are not a valid display file.
    static std::optional<Display> parse(const Bytes& bytes);
    // Used when there is no valid file.
    static const Display& fallback();

    bool operator==(const Display&) const = default;
};

// The home folder followed by "/.torvel/statusline-display.json".
std::string displayFilePath(std::string_view homeDir);

// The five-hour part and, when the weekly window is live, the weekly part, joined by " · "; none
// when neither window is live (its reset not later than `now`).
std::optional<std::string> compose(const RateWindows& windows, TimePoint now, const Display& display);

} // namespace torvel::StatusLineUsageLine
