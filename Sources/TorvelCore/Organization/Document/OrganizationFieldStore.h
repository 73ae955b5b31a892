#pragma once

#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"
#include "TorvelCore/Organization/Document/OrganizationJSON.h"
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <functional>
#include <string_view>

// The pattern the five small stores share: the document's field once there is a document, the
// empty value while a migration is under way, else the legacy key.
namespace torvel::OrganizationFieldStore {

template <typename Value, typename Reader>
Value read(const UserDefaults& defaults, std::string_view legacyKey, const std::function<Value(const OrganizationEnvelope&)>& field,
           Reader decode) {
    if (const auto document = PanelOrganizationStore::load(defaults)) return field(*document);
    if (PanelOrganizationStore::hasMigration(defaults)) return Value{};
    const auto bytes = defaults.dataForKey(legacyKey);
    if (!bytes) return Value{};
    const auto json = JSONReading::parse(asStringView(*bytes));
    if (!json) return Value{};
    return decode(*json).value_or(Value{});
}

// Save errors are dropped: the callers reload their organisation afterwards.
inline void write(UserDefaults& defaults, std::string_view legacyKey, const JSON& legacyValue,
                  const std::function<void(OrganizationEnvelope&)>& change) {
    if (auto document = PanelOrganizationStore::load(defaults)) {
        change(*document);
        (void)PanelOrganizationStore::save(*document, defaults);
        return;
    }
    if (PanelOrganizationStore::hasMigration(defaults)) return;
    defaults.set(bytesOf(OrganizationJSON::text(legacyValue)), legacyKey);
}

} // namespace torvel::OrganizationFieldStore
