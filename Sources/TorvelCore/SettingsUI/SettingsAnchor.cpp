/*
 * Maps settings anchors to their raw text and back, and to the page that holds them.
 * afterSelecting uses that page mapping to decide whether a pending anchor survives a page change.
 */
#include "TorvelCore/SettingsUI/SettingsAnchor.h"

namespace torvel::SettingsAnchors {

std::string_view rawValue(SettingsAnchor anchor) {
    switch (anchor) {
    case SettingsAnchor::usage: return "usage";
    case SettingsAnchor::islandMascot: return "islandMascot";
    }
    return "usage";
}

std::optional<SettingsAnchor> fromRaw(std::string_view raw) {
    // This list is written by hand: an anchor missing from it has a raw value that never parses
    // back, even if rawValue knows it.
    for (const SettingsAnchor anchor : {SettingsAnchor::usage, SettingsAnchor::islandMascot})
        if (rawValue(anchor) == raw) return anchor;
    return std::nullopt;
}

SettingsPage page(SettingsAnchor anchor) {
    switch (anchor) {
    case SettingsAnchor::usage: return SettingsPage::usage;
    case SettingsAnchor::islandMascot: return SettingsPage::mascots;
    }
    return SettingsPage::usage;
}

std::optional<SettingsAnchor> afterSelecting(std::optional<SettingsAnchor> pending, SettingsPage selected) {
    // With islandMascot pending, selecting usage drops it, while selecting mascots returns it
    // unchanged.
    if (pending && page(*pending) != selected) return std::nullopt;
    return pending;
}

} // namespace torvel::SettingsAnchors
