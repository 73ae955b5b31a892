#include "Torvel/Settings/Migrations/LegacyOrganizationKeys.h"

#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSON.h"

namespace torvel::LegacyOrganizationKeys {

namespace {

std::optional<JSON> document(const UserDefaults& defaults, std::string_view key) {
    const auto bytes = defaults.dataForKey(key);
    if (!bytes) return std::nullopt;
    return JSONReading::parse(asStringView(*bytes));
}

std::optional<std::vector<std::string>> strings(const JSON& json) {
    if (!json.is_array()) return std::nullopt;
    std::vector<std::string> found;
    found.reserve(json.size());
    for (const auto& element : json) {
        if (!element.is_string()) return std::nullopt;
        found.push_back(element.get<std::string>());
    }
    return found;
}

void store(UserDefaults& defaults, std::string_view key, const JSON& json) {
    // Labels are valid UTF-8 (they were decoded from JSON), so the dump cannot fail.
    const std::string text = json.dump(-1, ' ', false, JSON::error_handler_t::replace);
    defaults.set(bytesOf(text), key);
}

} // namespace

std::string noWorkspacePrefix() {
    std::string prefix(PanelGrouping::noWorkspaceHeader);
    prefix += PanelGrouping::headerSeparator;
    return prefix;
}

std::optional<std::vector<std::string>> labels(const UserDefaults& defaults, std::string_view key) {
    const auto json = document(defaults, key);
    if (!json) return std::nullopt;
    return strings(*json);
}

void storeLabels(UserDefaults& defaults, std::string_view key, const std::vector<std::string>& labels) {
    store(defaults, key, JSON(labels));
}

std::optional<CardOrder> cardOrder(const UserDefaults& defaults, std::string_view key) {
    const auto json = document(defaults, key);
    if (!json || !json->is_object()) return std::nullopt;
    CardOrder order;
    for (auto it = json->begin(); it != json->end(); ++it) {
        auto cards = strings(it.value());
        if (!cards) return std::nullopt;
        order.emplace(it.key(), std::move(*cards));
    }
    return order;
}

void storeCardOrder(UserDefaults& defaults, std::string_view key, const CardOrder& cardOrder) {
    store(defaults, key, JSON(cardOrder));
}

} // namespace torvel::LegacyOrganizationKeys
