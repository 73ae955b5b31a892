/*
 * Keeps the whole map as one JSON text under a single defaults key, so each save replaces
 * everything stored before. Neither loading nor saving applies the capacity; a caller that wants
 * the bound passes the map through `bounded` first.
 */
#include "Torvel/Persistence/SweptSessionMemory.h"

#include <algorithm>
#include <vector>

namespace torvel::SweptSessionMemory {

Records load(const UserDefaults& defaults) {
    const std::optional<Bytes> data = defaults.dataForKey(defaultsKey);
    if (!data) return {};
    const std::optional<JSON> json =
        JSONReading::parse(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    if (!json || !json->is_object()) return {};
    Records records;
    for (const auto& [key, value] : json->items()) {
        if (std::optional<SweptSession> record = SweptSession::fromJSON(value)) records.emplace(key, std::move(*record));
    }
    return records;
}

void save(const Records& records, UserDefaults& defaults) {
    if (records.empty()) {
        defaults.removeObject(defaultsKey);
        return;
    }
    JSON json = JSON::object();
    for (const auto& [key, record] : records) json[key] = record.toJSON();
    // Text from other programs may hold invalid UTF-8; it is replaced rather than failing the save.
    const std::string text = json.dump(-1, ' ', false, JSON::error_handler_t::replace);
    defaults.set(Bytes(text.begin(), text.end()), defaultsKey);
}

Records bounded(const Records& records) {
    if (records.size() <= capacity) return records;
    std::vector<std::pair<std::string, SweptSession>> ordered(records.begin(), records.end());
    // Newest first, so the resize cuts off the oldest: of 130 records the two swept earliest go.
    // The input comes in key order and the sort is stable, so among equal times at the cut the
    // smaller keys stay.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& left, const auto& right) { return left.second.sweptAt > right.second.sweptAt; });
    ordered.resize(capacity);
    return Records(std::make_move_iterator(ordered.begin()), std::make_move_iterator(ordered.end()));
}

} // namespace torvel::SweptSessionMemory
