/*
 * Records what an arrangement changed, so that it can be undone, joined with the next one and put
 * into words. A receipt holds the values of chosen document fields before and after the change.
 * `arrangeValue` reads one field and `setting` writes one; capturing, checking and restoring are
 * built on this pair, so both must treat an absent entry alike.
 */
#include "TorvelCore/Organization/Drops/ArrangeReceipt.h"

#include "TorvelCore/Organization/Document/OrganizationText.h"

#include <algorithm>

namespace torvel {

// A missing home or card order is kept as an absent value, distinct from an empty list, so that
// undoing can remove the entry again.
ArrangeValue arrangeValue(const OrganizationEnvelope& document, const ArrangeField& of) {
    switch (of.kind) {
    case ArrangeField::Kind::home: {
        const auto found = document.homes.find(of.name);
        return ArrangeValue::home(found == document.homes.end() ? std::nullopt : std::optional(found->second));
    }
    case ArrangeField::Kind::cardOrder: {
        const auto found = document.cardOrder.find(of.name);
        return ArrangeValue::list(found == document.cardOrder.end() ? std::nullopt : std::optional(found->second));
    }
    case ArrangeField::Kind::groups: return ArrangeValue::list(document.groups);
    case ArrangeField::Kind::pinnedGroups: return ArrangeValue::list(document.pinnedGroups);
    }
    return ArrangeValue::list(std::nullopt);
}

// Works on a copy. An absent value erases the entry, and a value of the wrong kind for the field,
// such as a list for a home, changes nothing.
OrganizationEnvelope setting(const OrganizationEnvelope& document, const ArrangeValue& value, const ArrangeField& for_) {
    OrganizationEnvelope result = document;
    const auto* home = std::get_if<ArrangeValue::Home>(&value.value);
    const auto* list = std::get_if<ArrangeValue::List>(&value.value);
    switch (for_.kind) {
    case ArrangeField::Kind::home:
        if (!home) break;
        if (home->group) {
            result.homes[for_.name] = *home->group;
        } else {
            result.homes.erase(for_.name);
        }
        break;
    case ArrangeField::Kind::cardOrder:
        if (!list) break;
        if (list->items) {
            result.cardOrder[for_.name] = *list->items;
        } else {
            result.cardOrder.erase(for_.name);
        }
        break;
    case ArrangeField::Kind::groups:
        // The group lists are always present in a document, so an absent value becomes an empty
        // list.
        if (list) result.groups = list->items.value_or(std::vector<std::string>{});
        break;
    case ArrangeField::Kind::pinnedGroups:
        if (list) result.pinnedGroups = list->items.value_or(std::vector<std::string>{});
        break;
    }
    return result;
}

std::optional<ArrangeReceipt> ArrangeReceipt::capture(const ArrangeSubject& subject, std::optional<std::string> origin,
                                                      std::optional<std::string> destination,
                                                      const std::vector<ArrangeField>& fields,
                                                      const OrganizationEnvelope& from, const OrganizationEnvelope& to) {
    ArrangeReceipt receipt{subject, std::move(origin), std::move(destination), {}, {}};
    for (const ArrangeField& field : fields) {
        receipt.before.insert_or_assign(field, arrangeValue(from, field));
        receipt.after.insert_or_assign(field, arrangeValue(to, field));
    }
    // No receipt is made when the chosen fields did not change, which includes an empty choice of
    // fields.
    if (receipt.before == receipt.after) return std::nullopt;
    return receipt;
}

bool ArrangeReceipt::holds(const std::function<ArrangeValue(const ArrangeField&)>& reading) const {
    return std::all_of(after.begin(), after.end(),
                       [&](const auto& entry) { return reading(entry.first) == entry.second; });
}

bool ArrangeReceipt::holds(const OrganizationEnvelope& on) const {
    return holds([&](const ArrangeField& field) { return arrangeValue(on, field); });
}

// Joins two moves of the same card into one step. If its home went from A to B and then from B to
// C, the result runs from A to C; if the second move led back to A, nothing is left to undo. For
// any other pair the newer receipt stands alone.
std::optional<ArrangeReceipt> ArrangeReceipt::merging(const ArrangeReceipt& newer) const {
    if (subject.kind != ArrangeSubject::Kind::card || newer.subject.kind != ArrangeSubject::Kind::card ||
        subject.key != newer.subject.key) {
        return newer;
    }
    ArrangeReceipt merged{newer.subject, origin, newer.destination, newer.before, after};
    // The older value wins in `before` and the newer one in `after`. A field found in only one
    // receipt keeps that receipt's values on both sides.
    for (const auto& [field, value] : before) merged.before.insert_or_assign(field, value);
    for (const auto& [field, value] : newer.after) merged.after.insert_or_assign(field, value);
    if (merged.before == merged.after) return std::nullopt;
    return merged;
}

std::optional<OrganizationEnvelope> ArrangeReceipt::restoring(const OrganizationEnvelope& document) const {
    // Undo is refused as soon as one recorded field no longer has its `after` value, so a later
    // change is not overwritten. Fields outside the receipt keep their current values.
    if (!holds(document)) return std::nullopt;
    OrganizationEnvelope restored = document;
    for (const auto& [field, value] : before) restored = setting(restored, value, field);
    return restored;
}

// Gives the groups whose card order differs between the two sides, sorted by composed text.
std::vector<std::string> ArrangeReceipt::reseatedGroups() const {
    std::vector<std::string> groups;
    for (const auto& [field, value] : before) {
        if (field.kind != ArrangeField::Kind::cardOrder) continue;
        const auto later = after.find(field);
        if (later == after.end() || later->second != value) groups.push_back(field.name);
    }
    std::sort(groups.begin(), groups.end(),
              [](const std::string& a, const std::string& b) { return OrganizationText::ascending(a, b); });
    return groups;
}

ArrangeWords ArrangeReceipt::words() const {
    if (subject.kind == ArrangeSubject::Kind::group) return {ArrangeWords::Kind::groupMoved, {}};
    // A destination is named only if it differs from the origin. A card with no origin but a
    // destination counts as moved there.
    if (!destination || origin == destination) return {ArrangeWords::Kind::cardMoved, {}};
    return {ArrangeWords::Kind::moved, *destination};
}

} // namespace torvel
