#pragma once

#include "TorvelCore/List/Drag/AppGroupHeaderModel.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <optional>
#include <string>
#include <string_view>

// The sections that hold a desktop app's cards. Their cards live in that app, so no card of the
// panel can be dropped into them, and their drop indicators take the app's colour.
namespace torvel::AppGroupRule {

// The app-group source of a section ("codex", "cowork" or "claudechat"), none for any other:
// a trailing section headed by the Codex app header, or one whose source is an app's other than
// "codex" (a trailing section of Codex command-line cards is no app group); never a family header.
std::optional<std::string> appGroupSource(bool isTrailing, const std::optional<std::string>& source,
                                          std::string_view label);

// The colour of a section's drop line and halo: the app's colour for an app group, else the
// label's workspace hue.
ThemeColor sectionDropHue(bool isTrailing, const std::optional<std::string>& source, std::string_view label);

// "%1$@ lives in the %2$@ app. Cards can't move here." filled with the group's and the app's names,
// from the localised `format`; none for a source that has no app group.
std::optional<std::string> appGroupRefusalCaption(const std::optional<std::string>& source, std::string_view format);


} // namespace torvel::AppGroupRule
