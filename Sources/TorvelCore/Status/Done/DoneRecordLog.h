#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/RawValue.h"
#include "TorvelCore/Support/Time.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The private, optional log of done gestures and closes. The store owns at most one per run;
// what a row holds and where it goes is the log's own business, so callers see only this.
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

    virtual ~DoneRecordLog() = default;

    // When false, nothing is recorded.
    virtual bool isEnabled() const = 0;
    // Appends one row of `kind` for the card as `session` describes it at `at`.
    virtual void record(Kind kind, const std::string& sessionId, const SessionSnapshot& session, TimePoint at) = 0;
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
