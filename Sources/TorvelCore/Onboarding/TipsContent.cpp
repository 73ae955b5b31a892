/*
 * Supplies the tips window's rows, glyphs, styled text and column layouts as plain data. rows
 * emits text keys section by section, and the glyph and tab functions take those keys back to find
 * what to draw beside them, so a key changed in one place must change in the others. For text,
 * focusEmphasis adds asterisks, inkSegments splits at them and inked turns the segments into HTML.
 * The functions share no mutable state.
 */
#include "TorvelCore/Onboarding/TipsContent.h"

namespace torvel::TipsContent {

namespace {

// The all tab has a name but no meaning; the priority tab keeps its older name.
std::string tabName(PanelTab tab) {
    switch (tab) {
    case PanelTab::all: return "all";
    case PanelTab::working: return "working";
    case PanelTab::pending: return "pending";
    case PanelTab::done: return "done";
    case PanelTab::priority: return "parked";
    }
    return "all";
}

// The one rule for tab keys, used both to build rows and to recognise them. Priority gives
// "chip_parked" and all gives "tab_all".
std::string tabKey(PanelTab tab) { return tab == PanelTab::all ? "tab_all" : "chip_" + tabName(tab); }

} // namespace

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
    // The all tab gets no row, as it has no meaning text to show.
    for (PanelTab tab : {PanelTab::working, PanelTab::pending, PanelTab::done, PanelTab::priority}) {
        add(Section::tabs, Kind::tab, tabKey(tab));
    }
    add(Section::tabs, Kind::sentence, clickCombines ? "tips_tabs_combine" : "tips_tabs_only");
    add(Section::tabs, Kind::sentence, "tips_tabs_archive");
    add(Section::focus, Kind::sentence, "focus_switch_tip");
    for (std::string_view key : {"tips_card_click", "tips_card_menu", "tips_card_drag"}) {
        add(Section::cards, Kind::sentence, key);
    }
    for (std::string_view key : legendKeys) add(Section::cards, Kind::legend, key);
    if (showsUsage) add(Section::usage, Kind::sentence, "tips_usage_details");
    // Shortcut rows leave the key empty and carry the shortcut itself; the other rows do the
    // reverse.
    for (const Shortcut& shortcut : shortcuts) out.push_back(Row{Section::keyboard, Kind::shortcut, {}, shortcut});
    return out;
}

// Tries each tab's key in turn, so the lookup stays the exact inverse of tabKey without a second
// table.
std::optional<PanelTab> tabForKey(std::string_view key) {
    for (PanelTab tab : PanelTabs::allCases) {
        if (key == tabKey(tab)) return tab;
    }
    return std::nullopt;
}

std::optional<std::string> tabMeaningKey(std::string_view key) {
    const std::optional<PanelTab> tab = tabForKey(key);
    // "chip_done" gives "chip_meaning_done"; a key that is no tab's and the all tab both give
    // none.
    if (!tab || *tab == PanelTab::all) return std::nullopt;
    return "chip_meaning_" + tabName(*tab);
}

Glyph sentenceGlyph(std::string_view sentenceKey) {
    if (sentenceKey == "tips_tabs_archive" || sentenceKey == "tips_card_menu") {
        return {"contextualmenu.and.cursorarrow", 10, false};
    }
    if (sentenceKey == "focus_switch_tip") return {"scope", 11, false};
    if (sentenceKey == "tips_card_drag") return {"arrow.up.arrow.down", 10.5, false};
    if (sentenceKey == "tips_usage_details") return {"chevron.down", 8, true};
    // The fallback serves the click sentences: tips_card_click, tips_tabs_combine and
    // tips_tabs_only. A new sentence gets this glyph too unless it has a branch above.
    return {"cursorarrow.click", 11, false};
}

LegendGlyph legendGlyph(std::string_view legendKey) {
    using Kind = LegendGlyph::Kind;
    if (legendKey == "tick_mark") return {Kind::tickRest};
    if (legendKey == "tick_marked") return {Kind::tickDone};
    if (legendKey == "remind_seat") return {Kind::symbol, "alarm", 10, false};
    if (legendKey == "park_session_menu") return {Kind::priorityMark};
    if (legendKey == "pin") return {Kind::symbol, "pin", 9, false};
    if (legendKey == "archive_session_menu") return {Kind::symbol, "archivebox", 10, false};
    if (legendKey == "cowork_access_folder") return {Kind::folder};
    if (legendKey == "conversation_well_open_spoken") return {Kind::symbol, "chevron.down", 9, true};
    // An unlisted key gets a default LegendGlyph, so a key added to legendKeys needs its own
    // branch here.
    return {};
}

std::string focusEmphasis(std::string_view label, std::string_view tip) {
    // Every string starts with an empty label, so without this test the tip would gain a bare pair
    // of asterisks. With the label "Focus", the tip "Focus hides the rest" becomes "*Focus* hides
    // the rest".
    if (label.empty() || !tip.starts_with(label)) return std::string(tip);
    return "*" + std::string(label) + "*" + std::string(tip.substr(label.size()));
}

// Each asterisk flips the emphasis and is dropped. "*Focus* hides" gives "Focus" emphasised, then
// " hides" plain; the empty piece before the first asterisk is skipped. An asterisk without a
// partner emphasises everything after it.
std::vector<InkSegment> inkSegments(std::string_view sentence) {
    std::vector<InkSegment> segments;
    bool emphasised = false;
    std::size_t start = 0;
    while (true) {
        const std::size_t mark = sentence.find('*', start);
        // Without a further asterisk, npos as the length takes the rest of the sentence.
        const std::string_view piece = sentence.substr(start, mark == std::string_view::npos ? mark : mark - start);
        if (!piece.empty()) segments.push_back({std::string(piece), emphasised});
        if (mark == std::string_view::npos) break;
        emphasised = !emphasised;
        // After a final asterisk, start equals the sentence's length, which substr still accepts;
        // the last piece is then empty and the loop ends.
        start = mark + 1;
    }
    return segments;
}

std::string inked(std::string_view sentence, std::string_view plainColor, std::string_view emphasisColor) {
    std::string out;
    for (const InkSegment& segment : inkSegments(sentence)) {
        out += "<span style=\"font-weight:";
        out += segment.emphasised ? "500" : "400";
        out += ";color:";
        out += segment.emphasised ? emphasisColor : plainColor;
        out += "\">";
        // Escaping goes character by character over the source text, so the ampersand that begins
        // a replacement is not escaped again.
        for (char c : segment.text) {
            switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
            }
        }
        out += "</span>";
    }
    return out;
}

LegendLayout legendLayout(const std::vector<std::string>& keys) {
    LegendLayout layout;
    std::vector<std::string> others;
    // Tick keys go to their own group; both groups keep the order of the input.
    for (const std::string& key : keys) (key.starts_with("tick_") ? layout.ticks : others).push_back(key);
    // Rounds up, so the left column takes the odd one: seven keys split into four and three.
    const std::size_t leftCount = (others.size() + 1) / 2;
    layout.left.assign(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(leftCount));
    layout.right.assign(others.begin() + static_cast<std::ptrdiff_t>(leftCount), others.end());
    return layout;
}

ShortcutColumns shortcutColumns(const std::vector<Shortcut>& shortcuts) {
    ShortcutColumns columns;
    // Alternating sides makes the shortcuts read across, row by row: of five, the first, third and
    // fifth go left, the second and fourth right.
    for (std::size_t i = 0; i < shortcuts.size(); ++i) (i % 2 == 0 ? columns.left : columns.right).push_back(shortcuts[i]);
    return columns;
}

} // namespace torvel::TipsContent
