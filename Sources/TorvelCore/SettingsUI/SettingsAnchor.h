#pragma once

#include "TorvelCore/SettingsUI/SettingsPage.h"

#include <optional>
#include <string_view>

namespace torvel {

// A spot within a settings page that a deep link scrolls to; the value is also the identity of
// the section it names.
enum class SettingsAnchor { usage, islandMascot };

namespace SettingsAnchors {

std::string_view rawValue(SettingsAnchor anchor);
std::optional<SettingsAnchor> fromRaw(std::string_view raw);
// The page whose view consumes the anchor.
SettingsPage page(SettingsAnchor anchor);
// What stays of a pending anchor once `selected` is shown: an anchor of another page is dropped,
// one of the shown page is left for that page to consume.
std::optional<SettingsAnchor> afterSelecting(std::optional<SettingsAnchor> pending, SettingsPage selected);

} // namespace SettingsAnchors

} // namespace torvel
