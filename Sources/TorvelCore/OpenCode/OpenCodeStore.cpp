/*
 * Finds the model and the recent chat messages of one OpenCode session in an SQLite database.
 * There are two ways in by database path: readModelOfCardSession starts from a card's id,
 * readModelFromOpenCodeStore from a working folder. Both end in readRecentFromOpenCodeSession and
 * keep just the model half of its answer. That function takes the model from readModel, then
 * gathers text parts newest first and turns them into oldest-first order. Rows whose JSON does not
 * parse or lacks the expected fields are passed over, not treated as a failure.
 */
#include "TorvelCore/OpenCode/OpenCodeStore.h"

#include "TorvelCore/Support/JSON.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>

namespace torvel::OpenCodeStore {

namespace {

// A top-level "modelID" wins over the one nested under "model"; the nested one is also used when
// the top-level value is not a string.
std::optional<std::string> modelOf(const JSON& data) {
    if (const auto id = data.find("modelID"); id != data.end() && id->is_string()) return id->get<std::string>();
    const auto model = data.find("model");
    if (model == data.end() || !model->is_object()) return std::nullopt;
    if (const auto id = model->find("modelID"); id != model->end() && id->is_string()) return id->get<std::string>();
    return std::nullopt;
}

// The latest updated message that names a model decides, so newer messages without one do not hide
// it. A session whose 24 latest messages name none gives no model.
std::optional<std::string> readModel(const SQLiteReadOnly& db, const std::string& sessionId) {
    SQLiteReadOnly::Statement statement(
        db, "SELECT data FROM message WHERE session_id = ? ORDER BY time_updated DESC LIMIT 24");
    statement.bind(1, sessionId);
    while (statement.step()) {
        const std::optional<std::string> text = statement.text(0);
        if (!text) continue;
        const std::optional<JSON> data = JSONReading::parse(*text);
        if (!data || !data->is_object()) continue;
        if (std::optional<std::string> model = modelOf(*data)) return model;
    }
    return std::nullopt;
}

std::optional<std::string> readFolderModel(const SQLiteReadOnly& db, const std::string& cwd,
                                           std::optional<TimePoint> processStart) {
    // Declared outside the block so that the id outlives the statement, which is destroyed before
    // the next queries run on the same connection.
    std::optional<std::string> chosen;
    {
        SQLiteReadOnly::Statement statement(
            db, "SELECT id, time_updated FROM session WHERE time_archived IS NULL AND (directory = ? OR EXISTS "
                "(SELECT 1 FROM message WHERE message.session_id = session.id "
                "AND json_extract(message.data, '$.path.cwd') = ?)) "
                "ORDER BY time_updated DESC LIMIT " + std::to_string(sessionsSearched));
        statement.bind(1, cwd);
        statement.bind(2, cwd);
        const bool byStart = processStart.has_value();
        // With a start at 1,000,000 ms the cutoff is 990,000: a session updated at 990,000 passes,
        // one at 989,999 is skipped. Without a start time the check is not made.
        const std::int64_t cutoff =
            byStart ? std::chrono::duration_cast<std::chrono::milliseconds>(processStart->time_since_epoch()).count() -
                          startSlackMilliseconds
                    : 0;
        while (!chosen && statement.step()) {
            std::optional<std::string> id = statement.text(0);
            if (!id) continue;
            if (byStart) {
                const std::optional<std::int64_t> updated = statement.integer(1);
                if (!updated || *updated < cutoff) continue;
            }
            chosen = std::move(id);
        }
    }
    if (!chosen) return std::nullopt;
    // No older session is tried when the chosen one names no model.
    return readRecentFromOpenCodeSession(db, *chosen).first;
}

bool holdsSession(const SQLiteReadOnly& db, const std::string& sessionId) {
    SQLiteReadOnly::Statement statement(db, "SELECT 1 FROM session WHERE id = ? LIMIT 1");
    statement.bind(1, sessionId);
    return statement.step();
}

} // namespace

std::string cardId(const std::string& sessionId) { return std::string(cardIdPrefix) + sessionId; }

// Undoes cardId: "opencode-abc" gives "abc", and a bare "abc" stays as it is.
std::string sessionIdOfCard(const std::string& cardId) {
    return cardId.starts_with(cardIdPrefix) ? cardId.substr(cardIdPrefix.size()) : cardId;
}

// The limit of 80 counts parts of every type, so a session with many non-text parts can give fewer
// than ten messages.
Conversation readRecentFromOpenCodeSession(const SQLiteReadOnly& db, const std::string& sessionId) {
    Conversation result{readModel(db, sessionId), {}};
    SQLiteReadOnly::Statement statement(
        db, "SELECT part.message_id, json_extract(message.data, '$.role'), part.time_created, part.data "
            "FROM part JOIN message ON part.message_id = message.id "
            "WHERE part.session_id = ? ORDER BY part.time_created DESC LIMIT 80");
    statement.bind(1, sessionId);
    // An id enters this set once a usable text part was found, so a newer part of another type
    // does not block the message's older text.
    std::set<std::string> shown;
    std::vector<std::pair<std::int64_t, ChatMessage>> messages;
    while (statement.step()) {
        const std::string messageId = statement.text(0).value_or("");
        if (shown.contains(messageId)) continue;
        const std::optional<std::string> role = statement.text(1);
        const std::optional<std::string> text = statement.text(3);
        if (!role || !text) continue;
        const std::optional<JSON> data = JSONReading::parse(*text);
        if (!data || !data->is_object()) continue;
        const auto type = data->find("type");
        const auto body = data->find("text");
        // The end checks must come before the values they guard, because an end iterator may not
        // be dereferenced.
        if (type == data->end() || *type != "text" || body == data->end() || !body->is_string()) continue;
        const std::string words = body->get<std::string>();
        if (words.empty() || (*role != "user" && *role != "assistant")) continue;
        shown.insert(messageId);
        // A part without a creation time counts as 0 and so sorts as the oldest.
        messages.emplace_back(statement.integer(2).value_or(0), ChatMessage(*role == "user", words));
    }
    std::stable_sort(messages.begin(), messages.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // 13 messages skip the first 3, and 7 skip none. The comparison keeps the unsigned subtraction
    // from wrapping around.
    const std::size_t skip = messages.size() > recentMessageCount ? messages.size() - recentMessageCount : 0;
    for (std::size_t index = skip; index < messages.size(); ++index) result.second.push_back(std::move(messages[index].second));
    return result;
}

std::optional<std::string> readModelFromOpenCodeStore(const std::optional<std::string>& cwd,
                                                      const std::string& databasePath,
                                                      std::optional<TimePoint> processStart) {
    if (!cwd) return std::nullopt;
    const SQLiteReadOnly db(databasePath);
    if (!db) return std::nullopt;
    return readFolderModel(db, *cwd, processStart);
}

std::optional<std::optional<std::string>> readModelOfCardSession(const std::string& cardId, const std::string& databasePath) {
    const SQLiteReadOnly db(databasePath);
    if (!db) return std::nullopt;
    const std::string own = sessionIdOfCard(cardId);
    if (!holdsSession(db, own)) return std::nullopt;
    // The model is wrapped in the outer optional, so a session that names no model still differs
    // from one the database does not hold.
    return readRecentFromOpenCodeSession(db, own).first;
}

} // namespace torvel::OpenCodeStore
