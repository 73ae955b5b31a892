/*
 * Ties app sources to a group name, an app name and a mark in one fixed table, and answers the
 * drag and header questions from it. Whether a section is an app group depends on its position,
 * label and source together, and the drop colour builds on that answer. The refusal caption and
 * the header model look up the source alone, so they do not check the section.
 */
#include "TorvelCore/List/Drag/AppGroupRule.h"

#include "TorvelCore/List/Drag/AppGroupHeaderModel.h"
#include "TorvelCore/Text/Text.h"

#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Panel/PanelFormat.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <array>

namespace torvel::AppGroupRule {

namespace {

struct AppGroup {
    std::string_view source;
    std::string_view name;
    std::string_view appName;
    // Selects both the header's mark and the drop colour.
    bool claudeMark;
};

constexpr std::array<AppGroup, 3> appGroups{{
    {"codex", "Codex", "ChatGPT", false},
    {"cowork", "Cowork", "Claude", true},
    {"claudechat", "Claude Chat", "Claude", true},
}};

// The match is exact and case-sensitive; null means the source has no app group.
const AppGroup* appGroup(std::string_view source) {
    for (const AppGroup& group : appGroups) {
        if (group.source == source) return &group;
    }
    return nullptr;
}

} // namespace

std::optional<std::string> appGroupSource(bool isTrailing, const std::optional<std::string>& source,
                                          std::string_view label) {
    // Tested first, so a family header is turned down even when it is trailing and carries an
    // app's source.
    if (PanelFamily::source(label)) return std::nullopt;
    if (!isTrailing) return std::nullopt;
    // Accepted before the source is looked at, so this header counts even when the section has no
    // source.
    if (label == PanelGrouping::codexAppHeader) return std::string("codex");
    if (!source || *source == "codex" || !appGroup(*source)) return std::nullopt;
    return *source;
}

ThemeColor sectionDropHue(bool isTrailing, const std::optional<std::string>& source, std::string_view label) {
    const std::optional<std::string> app = appGroupSource(isTrailing, source, label);
    if (!app) return TorvelTheme::workspaceHue(label);
    // The lookup cannot give null here, because appGroupSource returns only sources that have a
    // row in the table. A new source returned there needs its row too.
    return appGroup(*app)->claudeMark ? TorvelTheme::textTertiary : TorvelTheme::codexMark;
}

std::optional<std::string> appGroupRefusalCaption(const std::optional<std::string>& source, std::string_view format) {
    if (!source) return std::nullopt;
    const AppGroup* group = appGroup(*source);
    if (!group) return std::nullopt;
    // The order of the arguments matters: for "cowork" the first is Cowork, the second Claude.
    return PanelFormat::format(format, {std::string(group->name), std::string(group->appName)});
}

} // namespace torvel::AppGroupRule

namespace torvel {

std::optional<AppGroupHeaderModel> AppGroupHeaderModel::make(const std::optional<std::string>& source,
                                                             std::string_view word) {
    if (!source) return std::nullopt;
    const AppGroupRule::AppGroup* group = AppGroupRule::appGroup(*source);
    if (!group) return std::nullopt;
    AppGroupHeaderModel model;
    model.mark = group->claudeMark ? Mark::claude : Mark::codex;
    model.name = group->name;
    model.appName = group->appName;
    model.word = word;
    model.accessibilityLabel = model.name + ", " + Text::lowercased(word);
    return model;
}

} // namespace torvel
