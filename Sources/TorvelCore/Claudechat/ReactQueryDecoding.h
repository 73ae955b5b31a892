#pragma once

#include "TorvelCore/Claudechat/ReactQueryListRow.h"
#include "TorvelCore/Claudechat/ReactQueryTranscript.h"
#include "TorvelCore/Claudechat/V8Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules that read one cached query or conversation store record of the desktop app into a
// transcript or chat list rows; the query cache navigator merges what they give.
namespace torvel::ReactQueryNavigator {

// A conversation tree query, recognised by its data alone.
std::optional<Transcript> decodeTree(const V8Value& from);
// A "hub_transcript" query.
std::optional<Transcript> decodeHub(const V8Value& from);
// A record of the conversation store.
std::optional<Transcript> decodeStoreRecord(const V8Value& record);
// The rows of a "chat_conversation_list" query, duplicates included.
std::vector<ListRow> listRows(const V8Value& from);

// An internet date-time with or without a fraction of any length, read to the millisecond.
std::optional<TimePoint> parseTimestamp(std::string_view text);
// The digits after the first "." cut or padded to exactly three.
std::string normalizeFraction(std::string_view text);

} // namespace torvel::ReactQueryNavigator
