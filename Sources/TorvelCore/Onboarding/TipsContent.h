#pragma once

#include <array>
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

// A sentence's emphasis marks ("*Click* a card") as bold in Qt's styled text, every other
// character escaped.
std::string inked(std::string_view sentence);

} // namespace torvel::TipsContent
