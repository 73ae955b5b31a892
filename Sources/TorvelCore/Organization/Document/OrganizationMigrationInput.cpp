/*
 * Turns the migration's input into a JSON object and back, member by member. The store writes the
 * result of `toJSON` as its snapshot and later hands the parsed text to `fromJSON`, so an
 * interrupted migration can start again from the same facts. Both directions share one table of
 * member names, and reading gives either a complete input or nothing.
 */
#include "TorvelCore/Organization/Document/OrganizationMigrationInput.h"

#include "TorvelCore/Organization/Document/OrganizationJSON.h"

namespace torvel {

namespace Key {
// These names are part of the stored snapshot. If one changes, `fromJSON` no longer finds that
// member in a snapshot written earlier and refuses the whole of it.
constexpr std::string_view oldGroupOrder = "oldGroupOrder";
constexpr std::string_view oldDerivedGroupOrder = "oldDerivedGroupOrder";
constexpr std::string_view oldPinnedGroups = "oldPinnedGroups";
constexpr std::string_view oldFoldedGroups = "oldFoldedGroups";
constexpr std::string_view oldCards = "oldCards";
constexpr std::string_view oldHomes = "oldHomes";
constexpr std::string_view newGroupByConversation = "newGroupByConversation";
constexpr std::string_view conversationByOldCard = "conversationByOldCard";
constexpr std::string_view currentConversationsByOldHomeKey = "currentConversationsByOldHomeKey";
constexpr std::string_view oldGroupByConversation = "oldGroupByConversation";
constexpr std::string_view retainedConversations = "retainedConversations";
} // namespace Key

JSON OrganizationMigrationInput::toJSON() const {
    JSON json = JSON::object();
    json[Key::oldGroupOrder] = oldGroupOrder;
    json[Key::oldDerivedGroupOrder] = oldDerivedGroupOrder;
    json[Key::oldPinnedGroups] = oldPinnedGroups;
    json[Key::oldFoldedGroups] = OrganizationJSON::sortedArray(oldFoldedGroups);
    json[Key::oldCards] = oldCards;
    json[Key::oldHomes] = oldHomes;
    json[Key::newGroupByConversation] = newGroupByConversation;
    json[Key::conversationByOldCard] = conversationByOldCard;
    // A map of sets is built entry by entry, so that each inner set also goes through
    // `sortedArray`.
    JSON byHomeKey = JSON::object();
    for (const auto& [key, conversations] : currentConversationsByOldHomeKey) {
        byHomeKey[key] = OrganizationJSON::sortedArray(conversations);
    }
    json[Key::currentConversationsByOldHomeKey] = std::move(byHomeKey);
    json[Key::oldGroupByConversation] = oldGroupByConversation;
    json[Key::retainedConversations] = OrganizationJSON::sortedArray(retainedConversations);
    return json;
}

std::optional<OrganizationMigrationInput> OrganizationMigrationInput::fromJSON(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    // The return type is the reader's own optional, so a missing member and a member of the wrong
    // shape both end as nothing, and one check below covers both.
    const auto read = [&](std::string_view key, auto reader) -> decltype(reader(json)) {
        const JSON* value = JSONReading::member(json, key);
        if (!value) return std::nullopt;
        return reader(*value);
    };
    auto oldGroupOrder = read(Key::oldGroupOrder, OrganizationJSON::stringList);
    auto oldDerivedGroupOrder = read(Key::oldDerivedGroupOrder, OrganizationJSON::stringList);
    auto oldPinnedGroups = read(Key::oldPinnedGroups, OrganizationJSON::stringList);
    auto oldFoldedGroups = read(Key::oldFoldedGroups, OrganizationJSON::stringSet);
    auto oldCards = read(Key::oldCards, OrganizationJSON::stringListMap);
    auto oldHomes = read(Key::oldHomes, OrganizationJSON::stringMap);
    auto newGroupByConversation = read(Key::newGroupByConversation, OrganizationJSON::stringMap);
    auto conversationByOldCard = read(Key::conversationByOldCard, OrganizationJSON::stringMap);
    auto byHomeKey = read(Key::currentConversationsByOldHomeKey, OrganizationJSON::stringSetMap);
    auto oldGroupByConversation = read(Key::oldGroupByConversation, OrganizationJSON::stringMap);
    auto retained = read(Key::retainedConversations, OrganizationJSON::stringSet);
    // This tests whether each member was read, not whether it holds anything: an `oldCards` of {}
    // passes, while an input without `oldCards` is refused.
    if (!oldGroupOrder || !oldDerivedGroupOrder || !oldPinnedGroups || !oldFoldedGroups || !oldCards || !oldHomes ||
        !newGroupByConversation || !conversationByOldCard || !byHomeKey || !oldGroupByConversation || !retained) {
        return std::nullopt;
    }
    // The values are matched to the fields by position, so their order must follow the declaration
    // in the header. Neighbours such as `oldHomes` and `newGroupByConversation` have the same
    // type, and a swap would still compile.
    return OrganizationMigrationInput{std::move(*oldGroupOrder),          std::move(*oldDerivedGroupOrder),
                                      std::move(*oldPinnedGroups),        std::move(*oldFoldedGroups),
                                      std::move(*oldCards),               std::move(*oldHomes),
                                      std::move(*newGroupByConversation), std::move(*conversationByOldCard),
                                      std::move(*byHomeKey),              std::move(*oldGroupByConversation),
                                      std::move(*retained)};
}

} // namespace torvel
