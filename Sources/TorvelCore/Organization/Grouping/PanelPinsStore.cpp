/*
 * Reads, toggles and reorders the pin lists, each chosen by its defaults key. The list under
 * `workspacesKey` goes through the organisation document's `pinnedGroups` field, while a list
 * under another key is kept as JSON text directly in the defaults. Every change loads the current
 * list, edits that copy and stores the whole list again.
 */
#include "TorvelCore/Organization/Grouping/PanelPinsStore.h"

#include "TorvelCore/Organization/Document/OrganizationFieldStore.h"
#include "TorvelCore/Organization/Grouping/PanelGroupOrder.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"

#include <algorithm>

namespace torvel::PanelPinsStore {

namespace {

// Judges a pin by the prefix before the bar. For "codex|" the rest of the key is read as a folder
// path, and only a folder in the managed worktree root makes the pin unpinnable.
bool isUnpinnable(const std::string& pin) {
    if (pin.starts_with("claudechat|") || pin.starts_with("cowork|")) return true;
    constexpr std::string_view codex = "codex|";
    return pin.starts_with(codex) &&
           PanelGrouping::isCodexManagedWorktree(std::string_view(pin).substr(codex.size()), std::nullopt);
}

void store(const std::vector<std::string>& pins, std::string_view forKey, UserDefaults& defaults) {
    // This branch has to mirror the one in `list`, or a saved pin would not be read back from
    // where it was written.
    if (forKey == workspacesKey) {
        OrganizationFieldStore::write(defaults, workspacesKey, JSON(pins),
                                      [&](OrganizationEnvelope& document) { document.pinnedGroups = pins; });
        return;
    }
    defaults.set(bytesOf(OrganizationJSON::text(JSON(pins))), forKey);
}

} // namespace

std::vector<std::string> list(std::string_view forKey, const UserDefaults& defaults) {
    using List = std::vector<std::string>;
    if (forKey == workspacesKey) {
        return OrganizationFieldStore::read<List>(
            defaults, workspacesKey, [](const OrganizationEnvelope& document) { return document.pinnedGroups; },
            OrganizationJSON::stringList);
    }
    // Missing data, text that does not parse and JSON that is not a list of strings each leave the
    // list empty.
    List pins;
    if (const auto bytes = defaults.dataForKey(forKey)) {
        if (const auto json = JSONReading::parse(asStringView(*bytes))) {
            pins = OrganizationJSON::stringList(*json).value_or(List{});
        }
    }
    // Filtering happens on reading, so the next toggle of a session pin also writes the list back
    // without the filtered keys.
    if (forKey == sessionsKey) std::erase_if(pins, isUnpinnable);
    return pins;
}

void toggle(const std::string& item, std::string_view forKey, UserDefaults& defaults) {
    std::vector<std::string> pins = list(forKey, defaults);
    if (std::find(pins.begin(), pins.end(), item) == pins.end()) {
        // A new pin goes to the front: toggling "c" on {"a", "b"} gives {"c", "a", "b"}. Unpinning
        // removes every copy of the item.
        pins.insert(pins.begin(), item);
    } else {
        std::erase(pins, item);
    }
    store(pins, forKey, defaults);
}

void moveWorkspace(const std::string& label, long long to, const std::vector<std::string>& among,
                   UserDefaults& defaults) {
    const std::vector<std::string> pinned = list(workspacesKey, defaults);
    const auto isPinned = [&](const std::string& candidate) {
        return std::find(pinned.begin(), pinned.end(), candidate) != pinned.end();
    };
    // Every label in `among` must be pinned already, because `moved` puts all of them into its
    // result and would otherwise pin a group the user never pinned.
    if (!isPinned(label) || std::find(among.begin(), among.end(), label) == among.end() ||
        !std::all_of(among.begin(), among.end(), isPinned)) {
        return;
    }
    // Pinned labels missing from `among` keep their place behind the label they followed. The move
    // also applies the `capacity` of 48, a limit that `toggle` does not have.
    store(PanelGroupOrder(pinned).moved(label, to, among).labels, workspacesKey, defaults);
}

} // namespace torvel::PanelPinsStore
