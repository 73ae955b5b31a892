#pragma once

#include "TorvelCore/AccountUsage/Model/AccountUsageConstants.h"
#include "TorvelCore/AccountUsage/Model/ClaudeUsageTotals.h"
#include "TorvelCore/AccountUsage/Model/LimitsSource.h"
#include "TorvelCore/AccountUsage/Model/MeterProvider.h"
#include "TorvelCore/AccountUsage/Model/RateWindows.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One account's meter, the unit every usage view, selection and policy works with; told apart by
// `accountKey`.
struct AccountMeter {
    // A Claude account's uuid, "codex-account:" and a Codex account id, or a folder path (beginning
    // with "/") where the folder's account is not known. Unique within one list of meters.
    std::string accountKey;
    std::optional<std::string> email;
    // The plan shown beside the name.
    std::optional<std::string> tierLabel;
    std::optional<RateWindows> windows;
    // When `windows` was fetched; absent when the meter holds no reading.
    std::optional<TimePoint> fetchedAt;
    // The folders and homes whose readings were folded into this meter.
    std::vector<std::string> sourceDirs;
    // Totals counted locally from the transcripts, meaningful only when `tokensCounted`.
    ClaudeUsageTotals fiveHourTokens;
    ClaudeUsageTotals todayTokens;
    // Output tokens per recent hour, oldest first.
    std::vector<std::int64_t> hourlySparkline;
    // The folder of the reading is signed out.
    bool isSignedOut = false;
    std::optional<LimitsSource> limitsSource;
    bool tokensCounted = false;
    MeterProvider provider = MeterProvider::claude;
    // Not used since the five-hour window last reset.
    bool fiveHourIdle = false;
    // The environments where the account is signed in.
    std::vector<std::string> environmentDirs;
    // Known from a cache or a former sign-in, but signed in in no folder here.
    bool signedInNowhere = false;
    // The folder's non-essential traffic is off, so no fresh readings can come from it.
    bool usageChecksOff = false;
    // For a Claude account signed in nowhere without a known e-mail: the folder it was last seen in.
    std::optional<std::string> formerFolder;
    // 1-based among the e-mail-less Claude meters of the same former folder; below 2 it is not shown.
    std::int64_t formerRank = 0;
    // The former folder is the only environment concerned, so the label does not name it.
    bool formerFolderIsSole = false;

    bool operator==(const AccountMeter&) const = default;

    // A fetch time says a reading exists, with or without windows.
    bool hasReading() const { return fetchedAt.has_value(); }
    // Either period counted a message.
    bool hasTokens() const { return fiveHourTokens.messageCount != 0 || todayTokens.messageCount != 0; }
    // Fetched at most `firstPickRecency` before `now`; a fetch time after `now` counts as recent.
    bool isRecent(TimePoint now) const;
};

} // namespace torvel
