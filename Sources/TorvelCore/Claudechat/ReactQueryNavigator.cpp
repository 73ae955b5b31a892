#include "TorvelCore/Claudechat/ReactQueryNavigator.h"

#include "TorvelCore/Claudechat/ReactQueryDecoding.h"

#include <limits>
#include <string>
#include <unordered_map>

namespace torvel::ReactQueryNavigator {

namespace {

// Of two transcripts of one conversation, the one fetched later; on equal times the earlier kind,
// else the one met first. Times that cannot be ordered let the new one in.
const Transcript& preferred(const Transcript& stored, const Transcript& incoming) {
    constexpr double never = -std::numeric_limits<double>::infinity();
    const double a = stored.dataUpdatedAt.value_or(never);
    const double b = incoming.dataUpdatedAt.value_or(never);
    if (a < b) return incoming;
    if (a > b) return stored;
    if (a != b) return incoming;
    return incoming.kind < stored.kind ? incoming : stored;
}

void moveLater(TimePoint& current, const std::optional<TimePoint>& candidate) {
    if (candidate && *candidate > current) current = *candidate;
}

TimePoint rowActivity(TimePoint start, const ListRow& row) {
    moveLater(start, row.updatedAt);
    moveLater(start, row.settledAt);
    if (row.isRunning) moveLater(start, row.startedAt);
    return start;
}

class Scan {
public:
    void add(Transcript transcript) {
        if (!transcript.title.empty()) titles.try_emplace(transcript.id, transcript.title);
        const auto found = transcripts.find(transcript.id);
        if (found == transcripts.end()) {
            transcriptOrder.push_back(transcript.id);
            transcripts.emplace(transcript.id, std::move(transcript));
        } else if (&preferred(found->second, transcript) == &transcript) {
            found->second = std::move(transcript);
        }
    }

    void merge(ListRow row) {
        const auto found = rows.find(row.id);
        if (found == rows.end()) {
            rowOrder.push_back(row.id);
            rows.emplace(row.id, std::move(row));
        } else if (row.snapshotAt > found->second.snapshotAt) {
            found->second = std::move(row);
        }
    }

    void finish(ReactQueryScan& out) const {
        for (const std::string& id : transcriptOrder) {
            const Transcript& transcript = transcripts.at(id);
            const auto rowFound = rows.find(id);
            const ListRow* row = rowFound == rows.end() ? nullptr : &rowFound->second;
            if (transcript.putAway || (row && (row->isArchived || row->isTemporary))) {
                ++out.archivedSkipped;
                continue;
            }
            DecodedConversation conversation;
            conversation.id = id;
            if (const auto title = titles.find(id); title != titles.end()) {
                conversation.title = title->second;
            } else if (row) {
                conversation.title = row->name;
            }
            conversation.lastActivityAt = row ? rowActivity(transcript.lastActivityAt, *row) : transcript.lastActivityAt;
            conversation.lastMessageRole = transcript.role;
            conversation.lastMessageComplete = transcript.complete;
            conversation.endsWithQuestion = transcript.endsWithQuestion;
            conversation.transcriptActivityAt = transcript.messageActivityAt;
            if (row) {
                conversation.isRunning = row->isRunning;
                conversation.linkedSessionIds = row->linkedSessionIds;
                conversation.awaitingInput = row->awaitingInput;
                conversation.settledAt = row->settledAt;
            }
            out.conversations.push_back(std::move(conversation));
        }
        for (const std::string& id : rowOrder) {
            if (transcripts.contains(id)) continue;
            const ListRow& row = rows.at(id);
            if (row.isArchived || row.isTemporary) continue;
            ++out.rowOnly;
            DecodedConversation conversation;
            conversation.id = id;
            conversation.title = row.name;
            conversation.lastActivityAt = rowActivity(distantPast(), row);
            conversation.lastMessageRole = MessageRole::other;
            conversation.lastMessageComplete = true;
            conversation.endsWithQuestion = false;
            conversation.isRunning = row.isRunning;
            conversation.linkedSessionIds = row.linkedSessionIds;
            conversation.awaitingInput = row.awaitingInput;
            conversation.settledAt = row.settledAt;
            out.conversations.push_back(std::move(conversation));
        }
        out.listRows = static_cast<std::int64_t>(rows.size());
    }

private:
    std::unordered_map<std::string, Transcript> transcripts;
    std::vector<std::string> transcriptOrder;
    std::unordered_map<std::string, std::string> titles;
    std::unordered_map<std::string, ListRow> rows;
    std::vector<std::string> rowOrder;
};

const std::string* firstKeyName(const V8Value& query) {
    const V8Value* key = query.member("queryKey");
    const V8Value::Elements* elements = key ? key->arrayElements() : nullptr;
    if (!elements || elements->empty()) return nullptr;
    return elements->front().stringValue();
}

bool hasPagesList(const V8Value& query) {
    const V8Value* state = query.member("state");
    const V8Value* data = state ? state->member("data") : nullptr;
    const V8Value* pages = data ? data->member("pages") : nullptr;
    return pages && pages->isArray();
}

} // namespace

ReactQueryScan scan(const std::optional<V8Value>& from, const std::vector<V8Value>& storeRecords) {
    ReactQueryScan out;
    Scan work;
    const V8Value* clientState = from ? from->member("clientState") : nullptr;
    const V8Value* queries = clientState ? clientState->member("queries") : nullptr;
    if (const V8Value::Elements* list = queries ? queries->arrayElements() : nullptr) {
        out.queries = static_cast<std::int64_t>(list->size());
        for (const V8Value& query : *list) {
            if (std::optional<Transcript> tree = decodeTree(query)) {
                ++out.treeTranscripts;
                work.add(std::move(*tree));
                continue;
            }
            const std::string* name = query.isObject() ? firstKeyName(query) : nullptr;
            if (!name) continue;
            if (*name == "hub_transcript") {
                if (std::optional<Transcript> hub = decodeHub(query)) {
                    ++out.hubTranscripts;
                    work.add(std::move(*hub));
                } else {
                    ++out.hubRejected;
                }
            } else if (*name == "chat_conversation_list") {
                if (hasPagesList(query)) out.chatListRead = true;
                for (ListRow& row : listRows(query)) work.merge(std::move(row));
            }
        }
    }
    for (const V8Value& record : storeRecords) {
        if (std::optional<Transcript> stored = decodeStoreRecord(record)) {
            ++out.storeTranscripts;
            work.add(std::move(*stored));
        } else {
            ++out.storeRejected;
        }
    }
    work.finish(out);
    return out;
}

std::vector<DecodedConversation> conversations(const std::optional<V8Value>& from) {
    return scan(from, {}).conversations;
}

} // namespace torvel::ReactQueryNavigator
