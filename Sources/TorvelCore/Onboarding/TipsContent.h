#pragma once

#include "TorvelCore/Organization/Tabs/PanelTab.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The content of the tips card: what the panel's tabs, Focus switch, cards, usage meters and hot
// keys do, in the card's order. Texts are wording keys, hot keys come rendered and localised.
namespace torvel::TipsContent {

enum class Section { tabs, focus, cards, usage, keyboard };
inline constexpr std::array<Section, 5> allSections{Section::tabs, Section::focus, Section::cards, Section::usage,
                                                    Section::keyboard};
// The section's header key ("settings_tabs", "focus_switch", ...).
std::string_view headerKey(Section section);

struct Shortcut {
    std::string combo;
    std::string label;
    bool operator==(const Shortcut&) const = default;
};

struct Row {
    enum class Kind { tab, sentence, legend, shortcut };
    Section section = Section::tabs;
    Kind kind = Kind::sentence;
    // The wording key of a tab, sentence or legend entry.
    std::string key;
    Shortcut shortcut;
    bool operator==(const Row&) const = default;
};

inline constexpr std::array<std::string_view, 8> legendKeys{
    "tick_mark", "tick_marked",  "remind_seat",          "park_session_menu",
    "pin",       "archive_session_menu", "cowork_access_folder", "conversation_well_open_spoken"};

std::vector<Row> rows(bool clickCombines, bool showsUsage, const std::vector<Shortcut>& shortcuts);

// The panel tab a tab key names ("tab_all", "chip_working", ..., "chip_parked" for priority).
std::optional<PanelTab> tabForKey(std::string_view tabKey);
// The meaning shown beside a tab's name ("chip_working" gives "chip_meaning_working"); none for
// the all tab and for a key that names no tab.
std::optional<std::string> tabMeaningKey(std::string_view tabKey);

// The symbol beside a sentence, with its size in points and whether it is semibold (else medium).
struct Glyph {
    std::string_view symbol;
    double points = 11;
    bool semibold = false;
    bool operator==(const Glyph&) const = default;
};
Glyph sentenceGlyph(std::string_view sentenceKey);

// What a legend entry draws beside its label.
struct LegendGlyph {
    enum class Kind { none, tickRest, tickDone, symbol, priorityMark, folder };
    Kind kind = Kind::none;
    std::string_view symbol = {};
    double points = 0;
    bool bold = false;  // else medium
    bool operator==(const LegendGlyph&) const = default;
};
LegendGlyph legendGlyph(std::string_view legendKey);

// The focus sentence with its leading word marked, when it leads with the switch's label
// ("Focus: show only..." gives "*Focus*: show only..."); otherwise unchanged.
std::string focusEmphasis(std::string_view label, std::string_view tip);

// A sentence split at its marks: the words between a pair of asterisks are emphasised, and after
// an unpaired one the rest is. Empty pieces are dropped.
struct InkSegment {
    std::string text;
    bool emphasised = false;
    bool operator==(const InkSegment&) const = default;
};
std::vector<InkSegment> inkSegments(std::string_view sentence);
// The segments in Qt's styled text: emphasised ones at medium weight in `emphasisColor`, the rest
// at regular weight in `plainColor` (colours as "#rrggbb"), every character of the text escaped.
std::string inked(std::string_view sentence, std::string_view plainColor, std::string_view emphasisColor);

// Two columns: the legend's tick lines stand above them; of the other keys the left column takes
// the larger half.
struct LegendLayout {
    std::vector<std::string> ticks;
    std::vector<std::string> left;
    std::vector<std::string> right;
    bool operator==(const LegendLayout&) const = default;
};
LegendLayout legendLayout(const std::vector<std::string>& keys);

// Hot keys read across two columns: even positions left, odd ones right.
struct ShortcutColumns {
    std::vector<Shortcut> left;
    std::vector<Shortcut> right;
    bool operator==(const ShortcutColumns&) const = default;
};
ShortcutColumns shortcutColumns(const std::vector<Shortcut>& shortcuts);

} // namespace torvel::TipsContent
