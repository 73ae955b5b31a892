/*
 * Finds the threads the server has loaded and joins the active ones, which acceptQuestion requires
 * before it takes their questions. A full listing has no target and tries each thread it meets; a
 * targeted one, started by observePendingQuestion, pages until it meets its thread. Each candidate
 * passes thread/read, the holder's canResumeThread and thread/resume before it enters joined.
 * Meanwhile checking maps the thread to a random token: paths that give up erase the entry, and a
 * reply whose token is no longer current is dropped.
 */
#include "TorvelCore/CodexQuestions/CodexCLIQuestionCoordinator.h"

#include <algorithm>
#include <vector>

namespace torvel {

namespace {

constexpr std::int64_t pageSize = 100;
// A page is asked for only while at most this many cursors have been followed.
constexpr std::size_t maximumCursors = 7;
// A new join starts only while at most this many threads are joined or being joined.
constexpr std::size_t maximumJoins = 511;
// How many listed entries a search for one thread may use up. With full pages the limits asked for
// are 100, 100 and 56.
constexpr std::int64_t targetedBudget = 256;

// The member `key` of an object member `parent` of `value`, or nothing.
const AnyCodableLike* nested(const AnyCodableLike* value, std::string_view parent, std::string_view key) {
    const AnyCodableLike* object = value ? value->member(parent) : nullptr;
    return object ? object->member(key) : nullptr;
}

} // namespace

// Joins in progress count as well, so a burst of candidates cannot overshoot: at 511 one more may
// start, at 512 none.
bool CodexCLIQuestionCoordinator::mayStartJoin() const { return joined.size() + checking.size() <= maximumJoins; }

void CodexCLIQuestionCoordinator::observePendingQuestion(const std::string& threadID, const std::string& callID) {
    if (state != CodexCLIConnectionState::connected || callID.empty()) return;
    const auto thread = canonicalThreadID(threadID);
    if (!thread || joined.contains(*thread) || checking.contains(*thread) || !mayStartJoin()) return;
    // The entry has to exist before the listing starts, because inventory reads its token from
    // here to recognise its own replies.
    checking.insert_or_assign(*thread, UUID::random());
    inventory(*thread, std::nullopt, {}, targetedBudget);
}

void CodexCLIQuestionCoordinator::inventory(const std::optional<std::string>& target, const std::optional<std::string>& cursor,
                                            std::set<std::string> seen, std::int64_t budget) {
    // The first page is asked for with no cursor seen and the last with seven, so one walk makes
    // at most eight requests. Giving up must release the target's entry, or observePendingQuestion
    // would ignore that thread from then on.
    if (state != CodexCLIConnectionState::connected || budget <= 0 || seen.size() > maximumCursors) {
        if (target) checking.erase(*target);
        return;
    }
    AnyCodableLike::Object params{{"limit", std::min(budget, pageSize)}};
    if (cursor) params.emplace("cursor", *cursor);
    std::optional<UUID> token;
    if (target) {
        if (const auto found = checking.find(*target); found != checking.end()) token = found->second;
    }
    const std::weak_ptr<CodexCLIQuestionCoordinator> weakSelf = weak_from_this();
    rpc("thread/loaded/list", std::move(params),
        [weakSelf, target, token, seen = std::move(seen), budget](std::optional<AnyCodableLike> result) mutable {
            const auto self = weakSelf.lock();
            if (!self) return;
            if (target) {
                const auto found = self->checking.find(*target);
                const std::optional<UUID> current = found == self->checking.end() ? std::nullopt : std::optional(found->second);
                // The entry may have gone, as when the thread closed, or belong to a newer
                // attempt; neither is this reply's to continue or erase.
                if (current != token) return;
            }
            self->inventoryPage(target, std::move(seen), budget, result);
        });
}

void CodexCLIQuestionCoordinator::inventoryPage(const std::optional<std::string>& target, std::set<std::string> seen,
                                                std::int64_t budget, const std::optional<AnyCodableLike>& result) {
    const AnyCodableLike* data = result ? result->member("data") : nullptr;
    const AnyCodableLike::Array* page = data ? data->asArray() : nullptr;
    if (page == nullptr) {
        if (target) checking.erase(*target);
        return;
    }
    std::vector<std::string> ids;
    for (const AnyCodableLike& element : *page) {
        // The cap holds even if the server returns more entries than the limit asked for. Entries
        // that are not UUID text are skipped.
        if (static_cast<std::int64_t>(ids.size()) >= budget) break;
        const auto text = element.asString();
        if (const auto thread = text ? canonicalThreadID(*text) : std::nullopt) ids.push_back(*thread);
    }

    if (target) {
        // The checking entry is kept on this path, since readCandidate needs its token and takes
        // over erasing it.
        if (std::find(ids.begin(), ids.end(), *target) != ids.end()) {
            readCandidate(*target);
            return;
        }
    } else {
        for (const std::string& thread : ids) {
            if (joined.contains(thread) || checking.contains(thread) || !mayStartJoin()) continue;
            checking.insert_or_assign(thread, UUID::random());
            readCandidate(thread);
        }
    }

    const AnyCodableLike* next = result->member("nextCursor");
    const auto cursor = next ? next->asString() : std::nullopt;
    // A cursor already followed ends the walk, which keeps a server that repeats itself from
    // looping it.
    if (cursor && !cursor->empty() && !seen.contains(*cursor) && static_cast<std::int64_t>(ids.size()) < budget) {
        seen.insert(*cursor);
        const auto listed = static_cast<std::int64_t>(page->size());
        // The budget falls by the entries listed, whether or not they were valid ids: 256 after a
        // page of 100 leaves 156. An empty page still costs one, leaving 255.
        inventory(target, cursor, std::move(seen), budget - listed - (listed == 0 ? 1 : 0));
        return;
    }
    if (target) checking.erase(*target);
}

void CodexCLIQuestionCoordinator::readCandidate(const std::string& thread) {
    const auto found = checking.find(thread);
    if (found == checking.end()) return;
    const UUID token = found->second;
    const std::weak_ptr<CodexCLIQuestionCoordinator> weakSelf = weak_from_this();
    // The join steps go on only while this attempt is still the thread's.
    const auto current = [thread, token](const std::shared_ptr<CodexCLIQuestionCoordinator>& self) {
        if (!self) return false;
        const auto entry = self->checking.find(thread);
        return entry != self->checking.end() && entry->second == token;
    };
    rpc("thread/read", {{"threadId", thread}, {"includeTurns", false}},
        [weakSelf, thread, current](std::optional<AnyCodableLike> result) {
            const auto self = weakSelf.lock();
            if (!current(self)) return;
            if (!validActive(result, thread)) {
                self->checking.erase(thread);
                return;
            }
            const AnyCodableLike* flags = nested(result->member("thread"), "status", "activeFlags");
            const AnyCodableLike::Array* list = flags ? flags->asArray() : nullptr;
            // Taken from the read, before the resume is sent, and carried along to decide whether
            // the replay window opens.
            const bool waiting = list && std::find(list->begin(), list->end(), AnyCodableLike("waitingOnUserInput")) != list->end();
            // An unset canResumeThread allows the join. It is asked only about threads the read
            // has shown to be active.
            if (self->canResumeThread && !self->canResumeThread(thread)) {
                self->checking.erase(thread);
                return;
            }
            self->rpc("thread/resume", {{"threadId", thread}, {"excludeTurns", true}},
                      [weakSelf, thread, current, waiting](std::optional<AnyCodableLike> resumed) {
                          const auto self = weakSelf.lock();
                          if (!current(self)) return;
                          // The attempt ends here whether or not the resumed thread passes the
                          // check, so a failed join can be tried again later.
                          self->checking.erase(thread);
                          if (!validActive(resumed, thread)) return;
                          self->joined.insert(thread);
                          if (waiting) self->replayWindow.insert(thread);
                      });
        });
}

// Requires the reply to describe this very thread, with an absolute working directory and an
// active status. `thread` must already be canonical, since only the reply's id is converted before
// the comparison.
bool CodexCLIQuestionCoordinator::validActive(const std::optional<AnyCodableLike>& result, const std::string& thread) {
    const AnyCodableLike* object = result ? result->member("thread") : nullptr;
    if (object == nullptr || object->asObject() == nullptr) return false;
    const AnyCodableLike* id = object->member("id");
    const auto idText = id ? id->asString() : std::nullopt;
    if (!idText || canonicalThreadID(*idText) != thread) return false;
    const AnyCodableLike* cwd = object->member("cwd");
    const auto cwdText = cwd ? cwd->asString() : std::nullopt;
    if (!cwdText || cwdText->empty() || cwdText->front() != '/') return false;
    const AnyCodableLike* type = nested(object, "status", "type");
    return type && type->asString() == "active";
}

} // namespace torvel
