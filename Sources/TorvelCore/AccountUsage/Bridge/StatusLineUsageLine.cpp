/*
 * Turns rate windows into one line of text, using wording that travels through a small JSON file.
 * `encoded` produces that file's content and `parse` accepts it back only within strict limits on
 * size, labels and format, with `fallback` supplying the wording when there is no valid file.
 * `compose` then drops lapsed windows and puts each figure into the chosen wording.
 */
#include "TorvelCore/AccountUsage/Bridge/StatusLineUsageLine.h"

#include "TorvelCore/Support/JSONWriting.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::StatusLineUsageLine {

namespace {

constexpr std::size_t maximumFileSize = 4096;
constexpr std::size_t maximumLabelLength = 24;
constexpr std::size_t maximumLeftFormatLength = 40;
constexpr std::string_view placeholder = "%@";

std::size_t occurrences(std::string_view text, std::string_view needle) {
    std::size_t count = 0;
    // Resumes after the whole match, so overlapping matches are not counted.
    for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

std::string replacingPlaceholders(std::string_view format, std::string_view figure) {
    std::string result;
    std::size_t from = 0;
    // Only the original format is searched; an inserted figure is not scanned again, so its
    // percent sign cannot be taken for a placeholder.
    for (std::size_t at = format.find(placeholder); at != std::string_view::npos; at = format.find(placeholder, from)) {
        result.append(format.substr(from, at - from));
        result.append(figure);
        from = at + placeholder.size();
    }
    result.append(format.substr(from));
    return result;
}

std::string figureText(std::int64_t usedPercentage, const Display& display) {
    const std::string figure = std::to_string(reading(display.frame, usedPercentage)) + "%";
    // The `used` frame prints the bare figure. Otherwise "70%" with the format "%@ left" becomes
    // "70% left".
    if (display.frame == UsageDisplayValue::used) return figure;
    return replacingPlaceholders(display.leftFormat, figure);
}

} // namespace

Bytes Display::encoded() const {
    // `leftFormat` is written for the `used` frame as well, because `parse` refuses a file without
    // it.
    const JSON object = {{"schema", 1},
                         {"frame", frame == UsageDisplayValue::remaining ? "left" : "used"},
                         {"five", five},
                         {"week", week},
                         {"leftFormat", leftFormat}};
    const std::optional<std::string> text = JSONWriting::write(object);
    return text ? bytesOf(*text) : Bytes{};   // nothing for text that is not UTF-8
}

std::optional<Display> Display::parse(const Bytes& bytes) {
    // Checked before parsing, so an oversized file costs no JSON work.
    if (bytes.size() > maximumFileSize) return std::nullopt;
    const auto json = JSONReading::parse(asStringView(bytes));
    if (!json || !json->is_object()) return std::nullopt;
    const auto frameWord = JSONReading::string(*json, "frame");
    if (!frameWord || (*frameWord != "left" && *frameWord != "used")) return std::nullopt;
    auto five = JSONReading::string(*json, "five");
    auto week = JSONReading::string(*json, "week");
    auto leftFormat = JSONReading::string(*json, "leftFormat");
    if (!five || !week || !leftFormat || five->empty() || week->empty()) return std::nullopt;
    // Lengths count graphemes rather than bytes, so an accented letter or an emoji uses one place
    // of the limit.
    if (Text::graphemeCount(*five) > maximumLabelLength || Text::graphemeCount(*week) > maximumLabelLength ||
        Text::graphemeCount(*leftFormat) > maximumLeftFormatLength) {
        return std::nullopt;
    }
    // The bridge fills the placeholder itself; any other format directive would print as junk.
    if (occurrences(*leftFormat, placeholder) != 1 || Text::contains(*leftFormat, "%%") ||
        Text::contains(replacingPlaceholders(*leftFormat, ""), "%")) {
        // "%@ left" passes, since blanking the placeholder leaves no percent sign. "%@ of 100%"
        // fails on the sign left over, and "%@ %@" on the count.
        return std::nullopt;
    }
    return Display{*frameWord == "left" ? UsageDisplayValue::remaining : UsageDisplayValue::used, std::move(*five),
                   std::move(*week), std::move(*leftFormat)};
}

const Display& Display::fallback() {
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static const Display display{UsageDisplayValue::used, "5h", "7d", "%@ left"};
    return display;
}

std::string displayFilePath(std::string_view homeDir) {
    return std::string(homeDir) + "/.torvel/statusline-display.json";
}

std::optional<std::string> compose(const RateWindows& windows, TimePoint now, const Display& display) {
    // A window that resets exactly at `now` already counts as lapsed.
    const auto isLive = [now](const std::optional<RateWindow>& window) { return window && window->resetsAt > now; };
    const bool fiveLive = isLive(windows.fiveHour);
    const bool weekLive = isLive(windows.sevenDay);
    if (!fiveLive && !weekLive) return std::nullopt;
    // A lapsed five-hour window beside a live weekly one is shown as unused.
    std::string line = display.five + " " + figureText(fiveLive ? windows.fiveHour->usedPercentage : 0, display);
    // With the fallback wording and both windows live, 12 and 40 percent used give "5h 12% · 7d
    // 40%".
    if (weekLive) line += " \u00B7 " + display.week + " " + figureText(windows.sevenDay->usedPercentage, display);
    return line;
}

} // namespace torvel::StatusLineUsageLine
