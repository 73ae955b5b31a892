#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/JSONMemberIndex.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// One parsed hook payload. Agents name the same facts under different keys, so each fact
// is taken from the first usable key of a fixed list; the whole object stays in `rawJSON`
// for the readers that need more. The event name is kept as sent, not normalised. An event is
// never edited: a changed payload is parsed into a new event.
struct HookEvent {
    std::string eventName;                 // trimmed, never empty
    std::optional<std::string> sessionId;  // "remote:<host>:<id>" when relayed from a remote host
    std::optional<std::string> toolName;
    std::optional<std::string> toolUseId;
    std::optional<std::string> agentId;    // exactly as sent: untrimmed, may be empty
    std::optional<JSON> toolInput;         // always an object when present
    JSON rawJSON = JSON::object();

    // A copy has a key index of its own payload.
    HookEvent(const HookEvent& other);
    HookEvent& operator=(const HookEvent& other);
    HookEvent(HookEvent&&) noexcept = default;
    HookEvent& operator=(HookEvent&&) noexcept = default;
    ~HookEvent() = default;

    // The event the payload bytes hold, or nothing when they are not a JSON object with an
    // event name. Never throws.
    static std::optional<HookEvent> make(std::string_view bytes);

    // The agent id Kimi gives its main agent, which is no subagent of the card.
    static constexpr std::string_view kimiMainAgentId = "main";

    // What the todo-writing tool is shown as; the tool status line recognises this text.
    static constexpr std::string_view todoWriteDescription = "Updating tasks";

    // A few words on what the tool call does, for the card and its tool history.
    std::optional<std::string> toolDescription() const;

    // A "SessionStart" that an agent sends once it has compacted the conversation (Claude Code
    // and Codex name its source "compact"): the same session goes on, with its turn, its prompt
    // and its reply, so the card is neither restarted nor rested.
    bool continuesSession() const;

    // The canonical event name (`EventNormalizer::normalize` of `eventName`), worked out once.
    const std::string& normalizedName() const { return canonicalName; }

    // The payload's member `key`, as `JSONReading::member(rawJSON, key)`. Every reader of an event
    // asks for keys that only some agents send; a key this payload lacks is told without a search.
    const JSON* member(std::string_view key) const { return payloadKeys.member(rawJSON, key); }
    // The member's text when it is a string, untrimmed; null when it is absent or of another type.
    const std::string* text(std::string_view key) const {
        const JSON* value = member(key);
        return value ? value->get_ptr<const std::string*>() : nullptr;
    }
    // The payload's "_source" text as sent (`text("_source")`): nearly every reader asks it.
    const std::optional<std::string>& sentSource() const { return source; }
    // The supported agent that source names (`SessionSnapshot::normalizedSupportedSource`), worked out once.
    const std::optional<std::string>& supportedSource() const { return supported; }
    // The agent the event is from, for every reply and rule chosen by the agent: the supported agent
    // its source names, and Claude Code's where it names none, since the installer writes Claude
    // Code's hooks with no source name and a card made from such an event is Claude Code's; none
    // where the source names no supported agent.
    const std::optional<std::string>& agentSource() const { return source ? supported : unnamedAgentSource(); }
    // `JSONReading::string` of the payload: a copy of `text`.
    std::optional<std::string> string(std::string_view key) const {
        const std::string* found = text(key);
        return found ? std::optional<std::string>(*found) : std::nullopt;
    }

private:
    // Events are made only by parsing, so every event has a name.
    HookEvent() = default;

    static const std::optional<std::string>& unnamedAgentSource();

    using Keys = std::initializer_list<std::string_view>;

    // The first value among `keys` that is text and not blank, trimmed; `index` is the object's
    // when it has one.
    static std::optional<std::string> firstString(const JSON& object, Keys keys,
                                                  const JSONMemberIndex& index = JSONMemberIndex());
    // `firstString` inside each object under `containerKeys`, containers tried first to last.
    static std::optional<std::string> firstStringInNestedDictionary(const JSON& object, Keys containerKeys,
                                                                    Keys keys,
                                                                    const JSONMemberIndex& index = JSONMemberIndex());
    // The first value among `keys` that is an object (an empty one counts).
    static const JSON* firstDictionary(const JSON& object, Keys keys, const JSONMemberIndex& index = JSONMemberIndex());
    static const JSON* firstDictionaryInNestedDictionary(const JSON& object, Keys containerKeys, Keys keys,
                                                         const JSONMemberIndex& index);

    std::string canonicalName;
    std::optional<std::string> source;
    std::optional<std::string> supported;
    JSONMemberIndex payloadKeys;
};

} // namespace torvel
