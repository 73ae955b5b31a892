/*
 * Answers each intent along one path: withStore gets the store or reports "not ready", the feed is
 * built, the key is fetched if ids are needed, and the result goes to `done`. Counting needs no
 * ids and so does not wait for the key. Jumps go through IntentJumpDoor, whose answer becomes an
 * error or none. `done` is copied into both the work and the failure path, and withStore runs one
 * of the two. The host and the key holder are kept by reference and must outlive this object.
 */
#include "Torvel/AppIntents/IntentRuns.h"

#include "Torvel/Store/AppState.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QPointer>

#include <algorithm>

namespace torvel {

namespace {

bool showsNames() { return SettingsStore::defaults()->boolForKey(IntentRuns::showsNamesKey); }

} // namespace

IntentRuns::IntentRuns(AppIntentsHost& host, IntentKeyHolder& keys, IntentJumpDoor::Services door)
    : host(host), keys(keys), door(std::move(door)) {}

void IntentRuns::withStore(std::function<void(AppState& store)> work, std::function<void(IntentAnswerError)> failed) {
    host.appState([work = std::move(work), failed = std::move(failed)](AppState* store) {
        if (!store) return failed(IntentAnswerError::notReady());
        work(*store);
    });
}

void IntentRuns::withRows(AppState& store, std::function<void(std::vector<IntentFeed::Row>)> done) {
    if (IntentFeed::feedCards(store).empty()) return done({});
    QPointer<AppState> weakStore(&store);
    keys.withSecret([weakStore, done = std::move(done)](const Bytes& secret) {
        // A store that went away gives an empty list, not an error, so entities then answers each
        // id with the ended placeholder.
        if (!weakStore) return done({});
        // Read again: the cards may have moved while the key was read.
        done(IntentFeed::rows(*weakStore, IntentFeed::feedCards(*weakStore), showsNames(), IntentStrings::system(),
                              secret));
    });
}

void IntentRuns::counts(IntentSessionState state, std::function<void(Answer<IntentCountsAnswer>)> done) {
    withStore(
        [state, done](AppState& store) {
            const IntentFeedModel::Counts tally = IntentFeed::counts(IntentFeed::feedCards(store));
            done(IntentCountsAnswer::countsAnswer(state, tally, IntentStrings::system()));
        },
        done);
}

void IntentRuns::sessions(std::optional<IntentSessionState> state, std::function<void(Answer<Entities>)> done) {
    withStore(
        [this, state, done](AppState& store) {
            withRows(store, [state, done](std::vector<IntentFeed::Row> rows) {
                const IntentStrings strings = IntentStrings::system();
                Entities entities;
                for (const IntentFeed::Row& row : rows) {
                    // Asked for needsYou, it keeps rows in needsYou and in reminder; asked for
                    // reminder, only the reminders; asked for no state, every row.
                    const bool kept = !state || row.state == *state ||
                                      (*state == IntentSessionState::needsYou &&
                                       row.state == IntentSessionState::reminder);
                    if (kept) entities.push_back(AgentSessionEntity::from(row, strings));
                }
                done(std::move(entities));
            });
        },
        done);
}

// Repeated and unknown ids keep their places: asked for x, b, x when only b has a row, it answers
// ended x, b, ended x. No ids give an empty list.
void IntentRuns::entities(const std::vector<std::string>& ids, std::function<void(Answer<Entities>)> done) {
    withStore(
        [this, ids, done](AppState& store) {
            withRows(store, [ids, done](std::vector<IntentFeed::Row> rows) {
                const IntentStrings strings = IntentStrings::system();
                Entities entities;
                for (const std::string& id : ids) {
                    const auto row = std::find_if(rows.begin(), rows.end(),
                                                  [&](const IntentFeed::Row& candidate) { return candidate.entityID == id; });
                    entities.push_back(row == rows.end() ? AgentSessionEntity::ended(id, strings)
                                                         : AgentSessionEntity::from(*row, strings));
                }
                done(std::move(entities));
            });
        },
        done);
}

void IntentRuns::suggestedEntities(std::function<void(Answer<Entities>)> done) { sessions(std::nullopt, std::move(done)); }

void IntentRuns::goTo(const std::string& entityID, std::function<void(std::optional<IntentAnswerError>)> done) {
    withStore(
        [this, entityID, done](AppState& store) {
            // Shared by the two paths below. The strings are captured by value because the answer
            // may come after the settle wait, and its sentence stays in the language the jump
            // began with.
            const auto go = [this, done](AppState& on, std::optional<std::string> sessionId) {
                const IntentStrings strings = IntentStrings::system();
                IntentJumpDoor::go(
                    sessionId, on, showsNames(), strings,
                    [done, strings](IntentJumpAnswer answer) { done(IntentAnswerError::from(answer, strings)); }, door);
            };
            // With no cards no id can match, so the key is not read; the jump door gets no session
            // and answers that it has ended.
            if (IntentFeed::feedCards(store).empty()) return go(store, std::nullopt);
            QPointer<AppState> weakStore(&store);
            keys.withSecret([weakStore, entityID, go, done](const Bytes& secret) {
                if (!weakStore) return done(IntentAnswerError::notReady());
                // The feed is built again because cards may have moved while the key was read. An
                // id that matches no card becomes nullopt, which the jump door also answers as
                // ended.
                go(*weakStore, IntentFeed::sessionId(entityID, IntentFeed::feedCards(*weakStore), secret));
            });
        },
        done);
}

void IntentRuns::goToNextNeedsYou(std::function<void(Answer<std::optional<std::string>>)> done) {
    withStore(
        [this, done](AppState& store) {
            const IntentStrings strings = IntentStrings::system();
            const NextNeedsYouTarget target = IntentJumpDoor::nextNeedsYouTarget(store);
            switch (target.kind) {
            case NextNeedsYouTarget::Kind::nothingNeedsYou:
                // Nothing waiting is an ordinary answer with a sentence to say, while all ended is
                // an error. Spelling out the optional type makes the variant hold its value side.
                return done(std::optional<std::string>(strings["intents_count_none"]));
            case NextNeedsYouTarget::Kind::allEnded:
                return done(IntentAnswerError::message(strings["intents_session_ended"]));
            case NextNeedsYouTarget::Kind::session: break;
            }
            IntentJumpDoor::go(
                target.sessionId, store, showsNames(), strings,
                [done, strings](IntentJumpAnswer answer) {
                    if (std::optional<IntentAnswerError> error = IntentAnswerError::from(answer, strings)) {
                        return done(*error);
                    }
                    done(std::optional<std::string>());
                },
                door);
        },
        done);
}

} // namespace torvel
