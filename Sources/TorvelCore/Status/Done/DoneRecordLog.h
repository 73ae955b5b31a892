#pragma once

#include "TorvelCore/Session/CardRevisions.h"
#include "TorvelCore/Session/MovedCardsCursor.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/RawValue.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/UUID.h"

#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace torvel {

// The private, optional log of done gestures, closes and observed transitions: one compact JSON
// row per line, appended to an owner-only file that nothing reads back. Rows name sessions only by
// a pseudonym that changes with every run. It never reports a failure: a row that cannot be
// written is dropped. Main thread only.
class DoneRecordLog {
public:
    // The kinds of rows; stored as their raw text.
    enum class Kind {
        tick,
        untick,
        veto,
        unarchive,
        archiveUser,
        archiveTidy,
        removeArchived,
        dismissNeedsYou,
        idleSweep,
        processEnd,
        declaredCloseMint,
        groupCloseWithdrawn,
        shadowGit,
        shadowQuiet,
        userInteraction,
        activityResumed,
    };
    using Sessions = std::map<std::string, SessionSnapshot>;

    // A negative cap is kept as 0. Creates no file. `owner` is the user the folder and the file
    // must belong to: the real user unless a test says otherwise.
    DoneRecordLog(bool isEnabled, std::string path, std::int64_t maximumBytes, uid_t owner = ::getuid());

    bool isEnabled() const { return enabled; }
    const std::string& path() const { return filePath; }
    std::int64_t maximumBytes() const { return cap; }
    const UUID& run() const { return runID; }
    // Rows begun by this log, written or not.
    std::uint64_t sequence() const { return rowsBegun; }

    // Appends one row of `kind` for the card as `session` describes it at `at`; a process end is
    // written once per session birth.
    void record(Kind kind, const std::string& sessionId, const SessionSnapshot& session, TimePoint at);
    // Compares every session with what the log saw of it last time and writes the rows of its
    // transitions: interactions, resumed activity and the git and quiet shadow rules. With the
    // cards' revisions, only the cards that moved and those whose next quiet threshold has come
    // are compared; the others have nothing new to write.
    void observe(const Sessions& sessions, TimePoint at, const CardRevisions* revisions = nullptr);

    // The session pseudonym of a run: the first 8 bytes of SHA-256 over the run's upper-case
    // text, a NUL and the session id, as 16 lower-case hexadecimal digits.
    static std::string token(const std::string& sessionId, const UUID& run);

private:
    struct Observation {
        TimePoint birth{};
        std::optional<TimePoint> interaction;
        bool running = false;
        bool turnEndSeen = false;
        bool git = false;
        std::set<int> quiet;
    };
    struct Extras {
        std::optional<int> quietMinutes;
        std::optional<std::string_view> activityOrigin;
        bool firstObservation = false;
    };

    static Observation observation(const SessionSnapshot& session);
    void observeCard(const std::string& id, const SessionSnapshot& session, TimePoint at);
    void forgetQuietDue(const std::string& id);
    static std::int64_t runningChildren(const SessionSnapshot& session);
    static std::optional<double> elapsed(const SessionSnapshot& session, TimePoint at);

    // Numbers, builds and appends one row.
    void write(Kind kind, const std::string& sessionId, const SessionSnapshot& session, TimePoint at,
               const Extras& extras);
    void append(const std::string& bytes) const;

    bool enabled;
    std::string filePath;
    std::int64_t cap;
    uid_t ownerID;
    UUID runID;
    std::uint64_t rowsBegun = 0;
    std::map<std::string, Observation> observations;
    std::map<std::string, TimePoint> ended;  // the birth whose process end was last written
    MovedCardsCursor cursor{MovedCardsCursor::NewCards::named};
    std::optional<TimePoint> lastObservedAt;
    // The resting cards by when their next quiet threshold comes, and each one's time.
    std::set<std::pair<TimePoint, std::string>> quietDue;
    std::map<std::string, TimePoint> quietDueOf;
};

inline constexpr std::array<DoneRecordLog::Kind, 16> allDoneRecordLogKinds{
    DoneRecordLog::Kind::tick,           DoneRecordLog::Kind::untick,
    DoneRecordLog::Kind::veto,           DoneRecordLog::Kind::unarchive,
    DoneRecordLog::Kind::archiveUser,    DoneRecordLog::Kind::archiveTidy,
    DoneRecordLog::Kind::removeArchived, DoneRecordLog::Kind::dismissNeedsYou,
    DoneRecordLog::Kind::idleSweep,      DoneRecordLog::Kind::processEnd,
    DoneRecordLog::Kind::declaredCloseMint, DoneRecordLog::Kind::groupCloseWithdrawn,
    DoneRecordLog::Kind::shadowGit,      DoneRecordLog::Kind::shadowQuiet,
    DoneRecordLog::Kind::userInteraction, DoneRecordLog::Kind::activityResumed,
};

constexpr std::string_view rawValue(DoneRecordLog::Kind kind) {
    switch (kind) {
    case DoneRecordLog::Kind::tick: return "tick";
    case DoneRecordLog::Kind::untick: return "untick";
    case DoneRecordLog::Kind::veto: return "veto";
    case DoneRecordLog::Kind::unarchive: return "unarchive";
    case DoneRecordLog::Kind::archiveUser: return "archive_user";
    case DoneRecordLog::Kind::archiveTidy: return "archive_tidy";
    case DoneRecordLog::Kind::removeArchived: return "remove_archived";
    case DoneRecordLog::Kind::dismissNeedsYou: return "dismiss_needs_you";
    case DoneRecordLog::Kind::idleSweep: return "idle_sweep";
    case DoneRecordLog::Kind::processEnd: return "process_end";
    case DoneRecordLog::Kind::declaredCloseMint: return "declared_close_mint";
    case DoneRecordLog::Kind::groupCloseWithdrawn: return "group_close_withdrawn";
    case DoneRecordLog::Kind::shadowGit: return "shadow_git";
    case DoneRecordLog::Kind::shadowQuiet: return "shadow_quiet";
    case DoneRecordLog::Kind::userInteraction: return "user_interaction";
    case DoneRecordLog::Kind::activityResumed: return "activity_resumed";
    }
    return "tick";
}

template <>
inline std::optional<DoneRecordLog::Kind> fromRaw<DoneRecordLog::Kind>(std::string_view raw) {
    for (DoneRecordLog::Kind kind : allDoneRecordLogKinds) {
        if (rawValue(kind) == raw) return kind;
    }
    return std::nullopt;
}

} // namespace torvel
