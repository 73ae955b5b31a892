/*
 * Writes the account selection and the forgotten accounts as two separate versioned JSON documents
 * in the user defaults, and reads them back strictly. Loading checks the object, its version, the
 * shape of its members and then every id; one bad part discards the whole document instead of
 * keeping the valid rest. Saving encodes the document completely before it touches the defaults.
 * Ids are made by hashing provider and account key, and loading accepts only text in the form that
 * hash produces.
 */
#include "TorvelCore/UsagePicker/UsageSelectionStore.h"

#include "TorvelCore/Support/Digest/LowercaseHex.h"
#include "TorvelCore/Support/Digest/SHA256.h"
#include "TorvelCore/Support/SecondsSince1970.h"

#include <cmath>
#include <cstdint>

namespace torvel {

namespace {

// The length of 27 is given explicitly because it counts the closing NUL, which a view made from
// the bare literal would leave out. Changing a byte here changes every id, and ids already stored
// would no longer match their accounts.
constexpr std::string_view label{"skerrow.usage-selection.v1\0", 27};
constexpr std::int64_t documentVersion = 1;

constexpr std::string_view versionKey = "version";
constexpr std::string_view selectionMember = "selection";
constexpr std::string_view initializedKey = "initialized";
constexpr std::string_view orderedIDsKey = "orderedIDs";
constexpr std::string_view mainIDKey = "mainID";
constexpr std::string_view forgottenMember = "forgotten";
constexpr std::string_view watchKey = "watch";

// Writes the length as eight bytes, highest first, then the text: 5 bytes of text get seven zero
// bytes and a 5 in front. The length is widened to 64 bits first, since a shift by 56 is undefined
// on a narrower type.
void appendLengthPrefixed(std::string& buffer, std::string_view bytes) {
    const auto length = static_cast<std::uint64_t>(bytes.size());
    for (int shift = 56; shift >= 0; shift -= 8) buffer.push_back(static_cast<char>((length >> shift) & 0xff));
    buffer.append(bytes);
}

// The document as stored, or none when the key holds no data or the data is not a JSON object.
std::optional<JSON> storedObject(const UserDefaults& defaults, std::string_view key) {
    const std::optional<Bytes> data = defaults.dataForKey(key);
    if (!data) return std::nullopt;
    std::optional<JSON> json = JSONReading::parse(asStringView(*data));
    if (!json || !json->is_object()) return std::nullopt;
    return json;
}

bool hasVersionOne(const JSON& document) { return JSONReading::integer(document, versionKey) == documentVersion; }

// A template because the two documents use different JSON types, one keeping insertion order and
// one sorting its keys. `dump` throws on text that is not UTF-8, and the catch turns that into a
// returned error.
template <typename Document>
std::variant<Bytes, UsageSelectionStore::SaveError> encoded(const Document& document) {
    try {
        return bytesOf(document.dump());
    } catch (const JSON::exception& error) {
        return UsageSelectionStore::SaveError{error.what()};
    }
}

// An encoding error is passed on before the defaults are touched, so a failed save leaves the
// earlier document in place.
std::optional<UsageSelectionStore::SaveError> store(UserDefaults& defaults, std::string_view key,
                                                   std::variant<Bytes, UsageSelectionStore::SaveError> bytes) {
    if (auto* error = std::get_if<UsageSelectionStore::SaveError>(&bytes)) return std::move(*error);
    defaults.set(std::get<Bytes>(std::move(bytes)), key);
    return std::nullopt;
}

} // namespace

std::string UsageSelectionStore::opaqueID(MeterProvider provider, std::string_view accountKey) {
    std::string buffer(label);
    appendLengthPrefixed(buffer, rawValue(provider));
    appendLengthPrefixed(buffer, accountKey);
    return lowercaseHex(SHA256::digest(buffer));
}

// A SHA-256 digest has 32 bytes, hence 64 hex digits. Capital digits are refused, as `opaqueID`
// writes lower case only.
bool UsageSelectionStore::isOpaqueID(std::string_view text) {
    if (text.size() != 64) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

UsageSelection UsageSelectionStore::load() const {
    // Asks for any object, not just data, so a value of the wrong type under the key counts as a
    // choice made and not as a first start.
    if (!defaults->objectForKey(selectionKey)) return {};
    const UsageSelection madeChoiceShowingNothing = UsageSelection::make(true, {}, std::nullopt);
    const std::optional<JSON> document = storedObject(*defaults, selectionKey);
    if (!document || !hasVersionOne(*document)) return madeChoiceShowingNothing;
    const JSON* selectionJSON = JSONReading::member(*document, selectionMember);
    if (!selectionJSON) return madeChoiceShowingNothing;
    // The whole document stands or falls together, so the ids are checked before the
    // selection's own decoding drops repeats.
    std::optional<UsageSelection> selection = UsageSelection::fromJSON(*selectionJSON);
    if (!selection) return madeChoiceShowingNothing;
    // Reads the list without checks of its own: the lookup needs the key to exist and `get_ref`
    // throws on anything but a string. It may therefore run only after `fromJSON` has accepted the
    // selection.
    for (const JSON& id : (*selectionJSON)[std::string(orderedIDsKey)]) {
        if (!isOpaqueID(id.get_ref<const std::string&>())) return madeChoiceShowingNothing;
    }
    if (selection->mainID && !isOpaqueID(*selection->mainID)) return madeChoiceShowingNothing;
    return *selection;
}

std::optional<UsageSelectionStore::SaveError> UsageSelectionStore::save(const UsageSelection& selection) const {
    // The ordered type writes members as they are added: version, then selection with its flag,
    // ids and main id. Without a main account that last key is left out, not written as null.
    nlohmann::ordered_json inner = nlohmann::ordered_json::object();
    inner[std::string(initializedKey)] = selection.initialized;
    inner[std::string(orderedIDsKey)] = selection.orderedIDs;
    if (selection.mainID) inner[std::string(mainIDKey)] = *selection.mainID;
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document[std::string(versionKey)] = documentVersion;
    document[std::string(selectionMember)] = std::move(inner);
    return store(*defaults, selectionKey, encoded(document));
}

// Unlike `load`, this gives the same empty result for an absent document and an invalid one. A bad
// entry or watch id also drops whatever was collected before it.
ForgottenAccounts UsageSelectionStore::loadForgotten() const {
    const std::optional<JSON> document = storedObject(*defaults, forgottenKey);
    if (!document || !hasVersionOne(*document)) return {};
    const JSON* entries = JSONReading::member(*document, forgottenMember);
    if (!entries || !entries->is_object()) return {};
    ForgottenAccounts forgotten;
    for (const auto& [id, seconds] : entries->items()) {
        if (!isOpaqueID(id) || !seconds.is_number()) return {};
        const double value = seconds.get<double>();
        if (!std::isfinite(value)) return {};
        forgotten.entries.emplace(id, *saturatingTimePointFromSeconds(value));
    }
    // The watch list may be absent, and the entries then stand alone; one that is present but not
    // an array voids the document.
    if (const JSON* watch = JSONReading::member(*document, watchKey)) {
        if (!watch->is_array()) return {};
        for (const JSON& id : *watch) {
            if (!id.is_string() || !isOpaqueID(id.get_ref<const std::string&>())) return {};
            forgotten.watch.insert(id.get<std::string>());
        }
    }
    return forgotten;
}

std::optional<UsageSelectionStore::SaveError> UsageSelectionStore::saveForgotten(const ForgottenAccounts& forgotten) const {
    if (forgotten.isEmpty()) {
        defaults->removeObject(forgottenKey);
        return std::nullopt;
    }
    // nlohmann's default object keeps its keys sorted, and a std::set iterates in ascending order.
    JSON entries = JSON::object();
    // Times are stored as seconds since 1970, the unit `loadForgotten` reads back.
    for (const auto& [id, at] : forgotten.entries) entries[id] = secondsSince1970(at);
    JSON document = JSON::object();
    document[std::string(forgottenMember)] = std::move(entries);
    document[std::string(versionKey)] = documentVersion;
    document[std::string(watchKey)] = JSON(forgotten.watch);
    return store(*defaults, forgottenKey, encoded(document));
}

} // namespace torvel
