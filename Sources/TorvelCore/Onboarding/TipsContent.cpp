#include "TorvelCore/Onboarding/TipsContent.h"

namespace torvel::TipsContent {

std::string_view headerKey(Section section) {
    switch (section) {
    case Section::tabs: return "settings_tabs";
    case Section::focus: return "focus_switch";
    case Section::cards: return "cards_section";
    case Section::usage: return "usage";
    case Section::keyboard: return "keyboard_shortcuts_section";
    }
    return "settings_tabs";
}

std::vector<Row> rows(bool clickCombines, bool showsUsage, const std::vector<Shortcut>& shortcuts) {
    using Kind = Row::Kind;
    std::vector<Row> out;
    const auto add = [&](Section section, Kind kind, std::string_view key) {
        out.push_back(Row{section, kind, std::string(key), {}});
    };
    for (std::string_view tab : {"chip_working", "chip_pending", "chip_done", "chip_parked"}) {
        add(Section::tabs, Kind::tab, tab);
    }
    add(Section::tabs, Kind::sentence, clickCombines ? "tips_tabs_combine" : "tips_tabs_only");
    add(Section::tabs, Kind::sentence, "tips_tabs_archive");
    add(Section::focus, Kind::sentence, "focus_switch_tip");
    for (std::string_view key : {"tips_card_click", "tips_card_menu", "tips_card_drag"}) {
        add(Section::cards, Kind::sentence, key);
    }
    for (std::string_view key : legendKeys) add(Section::cards, Kind::legend, key);
    if (showsUsage) add(Section::usage, Kind::sentence, "tips_usage_details");
    for (const Shortcut& shortcut : shortcuts) out.push_back(Row{Section::keyboard, Kind::shortcut, {}, shortcut});
    return out;
}

std::string inked(std::string_view sentence) {
    std::string out;
    bool bold = false;
    for (char c : sentence) {
        switch (c) {
        case '*':
            out += bold ? "</b>" : "<b>";
            bold = !bold;
            break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += c;
        }
    }
    if (bold) out += "</b>";
    return out;
}

} // namespace torvel::TipsContent
