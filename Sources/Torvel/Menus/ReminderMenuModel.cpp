/*
 * Lists the rows of a reminder menu in display order from three facts, then gives each row its
 * text. Each optional block brings its own separator on the side facing the rows that are always
 * present, so no combination leaves a stray one. A row's text is either the label it carries or a
 * phrase from the lookup.
 */
#include "Torvel/Menus/ReminderMenuModel.h"

#include "Torvel/L10n/L10n.h"

namespace torvel {

ReminderMenuModel ReminderMenuModel::make(const std::optional<std::string>& standing, bool soundPlays,
                                          const std::optional<std::string>& tomorrow) {
    // With no standing reminder, no tomorrow and the sound playing, this gives six rows: four
    // presets, a separator and AtATime. A standing reminder adds four more, two at each end.
    ReminderMenuModel model;
    auto& rows = model.rows;
    if (standing) {
        rows.emplace_back(Standing{*standing});
        rows.emplace_back(Separator{});
    }
    for (int minutes : presets) rows.emplace_back(Preset{minutes});
    if (tomorrow) rows.emplace_back(Tomorrow{*tomorrow});
    rows.emplace_back(Separator{});
    rows.emplace_back(AtATime{});
    if (standing) {
        rows.emplace_back(Separator{});
        rows.emplace_back(Remove{});
    }
    if (!soundPlays) {
        rows.emplace_back(Separator{});
        rows.emplace_back(SoundOff{});
    }
    return model;
}

std::string ReminderMenuModel::title(const Row& row, const TextLookup& string) {
    if (const auto* standing = std::get_if<Standing>(&row)) return L10n::format(string("remind_row"), {standing->label});
    if (const auto* preset = std::get_if<Preset>(&row)) {
        // 120 and 60 minutes have phrases of their own; 5 and 30 are filled into the shared one.
        if (preset->minutes == 120) return string("remind_in_two_hours");
        if (preset->minutes == 60) return string("remind_in_hour");
        return L10n::format(string("remind_in_minutes"), {std::to_string(preset->minutes)});
    }
    if (const auto* tomorrow = std::get_if<Tomorrow>(&row)) return tomorrow->label;
    if (std::holds_alternative<AtATime>(row)) return string("remind_at_time");
    if (std::holds_alternative<Remove>(row)) return string("remind_remove");
    if (std::holds_alternative<SoundOff>(row)) return string("remind_sound_off");
    // A separator ends up here, as it has no text.
    return {};
}

} // namespace torvel
