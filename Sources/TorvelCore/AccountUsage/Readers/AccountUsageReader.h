#pragma once

#include "TorvelCore/AccountUsage/Model/AccountIdentity.h"
#include "TorvelCore/AccountUsage/Model/AccountMeter.h"
#include "TorvelCore/AccountUsage/Model/LimitsSource.h"
#include "TorvelCore/AccountUsage/Model/MeterProvider.h"
#include "TorvelCore/AccountUsage/Model/RateWindows.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeCache.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeTrafficGate.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeUsageScanner.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Turns everything the machine holds about Claude Code and Codex usage limits into one meter per
// account: read each configuration folder, reconcile with the previous refresh, attribute the
// readings to accounts and fold them into meters. Pure functions; files come through the caller.
namespace torvel::AccountUsageReader {

// How reading one source of a folder went.
enum class ReadState {
    present,      // an account, or limits from herdr or the bridge cache
    absent,       // nothing could be read
    unreadable,   // not a JSON object, or a malformed account or limits file
    loggedOut,    // the account file is readable and names nobody
};

// One rate-limit observation, before it is known whose it is.
struct UsageReading {
    std::string dir{};   // the folder (NFC) or Codex home it came from
    RateWindows windows{};
    TimePoint fetchedAt{};
    std::optional<LimitsSource> source{};
    std::optional<std::string> sessionId{};
    // The account the source names: a Claude account uuid, a Codex account key, or a folder path
    // when the reading is to stay with its folder.
    std::optional<std::string> accountHint{};
    std::optional<std::string> planRaw{};
    // `fetchedAt` was moved back to the session's last activity.
    bool datedByActivity = false;
    // The session kept another account than the folder stored: the hint is the account itself.
    bool accountHeld = false;
    bool fiveHourLapsed = false;
    std::optional<RateWindow> lapsedWeek{};
    std::optional<TimePoint> createdAt{};   // a Codex rollout's start

    bool operator==(const UsageReading&) const = default;
};

// The usage and identity signals of one Claude configuration folder or one Codex home.
struct DirSignals {
    std::string dir{};   // NFC; the folder's key in every later stage
    std::optional<AccountIdentity> identity{};
    ReadState identityState = ReadState::absent;
    std::optional<RateWindows> windows{};   // the folder's own newest limits
    std::optional<TimePoint> fetchedAt{};
    ReadState cacheState = ReadState::absent;
    std::optional<LimitsSource> limitsSource{};
    std::vector<UsageReading> readings{};
    MeterProvider provider = MeterProvider::claude;
    std::optional<std::string> codexAccount{};   // a Codex home's "codex-account:" key
    bool usageChecksOff = false;
    bool usageChecksSettled = true;

    bool operator==(const DirSignals&) const = default;
};

// The account on which a session's weekly reading was placed, with that week's reset.
struct SessionWeek {
    std::string account{};
    TimePoint resetsAt{};

    bool operator==(const SessionWeek&) const = default;
};

// What one fold gives: the meters in label order, each session's week, and the former accounts
// left out for age.
struct Fold {
    std::vector<AccountMeter> meters{};
    std::map<std::string, SessionWeek> sessionWeeks{};
    std::set<std::string> expiredFormer{};

    bool operator==(const Fold&) const = default;
};

using ReadFile = ClaudeTrafficGate::ReadFile;

// ---- Reading one configuration folder ----

// The signals of one Claude configuration folder (in key form): its account file, herdr's usage
// bar, the bridge's cache and, with `traffic`, the non-essential-traffic verdict. Reaches files
// only through `readFile` and `lastWrite`; never fails.
DirSignals readDir(std::string_view dir, std::string_view homeDir, const ReadFile& readFile,
                   const ClaudeConfigPaths::LastWrite& lastWrite,
                   const std::optional<ClaudeTrafficGate::MachineLayers>& traffic);

// ---- Reconciling with the previous refresh ----

// Each fresh folder merged with its previous signals, so a torn file, an older report or a
// herdr value overwritten by another session does not make a meter flicker or go back in time.
// One result per fresh value, in order.
std::vector<DirSignals> reconcile(const std::vector<DirSignals>& fresh, const std::vector<DirSignals>& previous,
                                  std::optional<TimePoint> now);

// ---- Attributing readings to accounts ----

// Session id to transcript over every folder's snapshot; a session two folders list takes the path
// of the folder whose key sorts last.
std::map<std::string, std::string> transcriptIndex(const std::map<std::string, ClaudeUsageScanner::Snapshot>& of);
// When each session behind a bridge reading was last active: the store's own knowledge, else its
// transcript's last write once that lies more than 720 s back.
std::map<std::string, TimePoint> sessionActivity(const std::map<std::string, TimePoint>& known,
                                                 const std::vector<DirSignals>& signals,
                                                 const std::map<std::string, UsageBridgeCache::Reading>& orphanCaches,
                                                 const std::map<std::string, std::string>& transcripts, TimePoint now,
                                                 const ClaudeConfigPaths::LastWrite& lastWrite);
// herdr readings that repeat a bridge reading of their folder dropped; bridge readings of a
// session with known activity dated back to it (no earlier than their five-hour window's start).
std::vector<UsageReading> dated(std::vector<UsageReading> readings, const std::map<std::string, TimePoint>& activity);
// Account key to the readings placed on it: lapsed windows dropped, readings grouped into
// families by reset minute, each family voted on by its sessions, the rest placed by fallback.
std::map<std::string, std::vector<UsageReading>> attribute(const std::vector<UsageReading>& readings,
                                                           const std::map<std::string, std::string>& storeKey,
                                                           const std::map<std::string, std::string>& sessionAccounts,
                                                           const std::map<std::string, std::string>& sessionAccountsLatest,
                                                           const std::map<std::string, TimePoint>& sessionActivity,
                                                           const std::map<std::string, std::string>& codexAccounts,
                                                           std::optional<TimePoint> now);

// ---- Folding readings into account meters ----

// One meter per account from the signals of every Claude folder and Codex home, with the token
// snapshots of the Claude folders, the bridge caches keyed by the folder inside them, the sessions'
// first and latest accounts and activity, and the e-mail addresses known for accounts.
Fold fold(const std::vector<DirSignals>& from, const std::map<std::string, ClaudeUsageScanner::Snapshot>& tokens,
          const std::map<std::string, UsageBridgeCache::Reading>& orphanCaches,
          const std::map<std::string, std::string>& sessionAccounts,
          const std::map<std::string, std::string>& sessionAccountsLatest,
          const std::map<std::string, TimePoint>& sessionActivity, const std::map<std::string, std::string>& accountEmails,
          std::optional<TimePoint> now);
// The `meters` of the same fold.
std::vector<AccountMeter> meters(const std::vector<DirSignals>& from,
                                 const std::map<std::string, ClaudeUsageScanner::Snapshot>& tokens,
                                 const std::map<std::string, UsageBridgeCache::Reading>& orphanCaches,
                                 const std::map<std::string, std::string>& sessionAccounts,
                                 const std::map<std::string, std::string>& sessionAccountsLatest,
                                 const std::map<std::string, TimePoint>& sessionActivity,
                                 const std::map<std::string, std::string>& accountEmails, std::optional<TimePoint> now);

// ---- Labels and former names ----

// The meter's short name: a Codex account by its first environment, a Claude account by the part
// of its e-mail before "@", else by its former name, else by its key.
std::string label(const AccountMeter& of, const PanelStrings& strings);
// "<folder> · former [n]" or "Previous account [n]" for a Claude account signed in nowhere whose
// e-mail is unknown; none for every other meter.
std::optional<std::string> formerName(const AccountMeter& of, const PanelStrings& strings);
// The folder a signed-out account is named after: among the readings from `among`, those shown at
// `shownAt` (else the latest ones), the first of their folders in environment order.
std::optional<std::string> formerFolder(const std::vector<UsageReading>& of, std::optional<TimePoint> shownAt,
                                        const std::set<std::string>& among);
// Numbers the former accounts of each folder from 1, the latest reading first; order kept.
std::vector<AccountMeter> rankFormerNames(std::vector<AccountMeter> meters);
// Ascending by the English label, stable: the fold's order whatever the user's language.
std::vector<AccountMeter> inFoldOrder(std::vector<AccountMeter> meters);

// ---- Merging, capping and ordering meters ----

// The value one account's meter shows, merged from all its readings.
struct MergedValue {
    RateWindows windows{};
    TimePoint fetchedAt{};
    std::optional<LimitsSource> source{};
    std::optional<std::string> planRaw{};
    bool fiveHourIdle = false;

    bool operator==(const MergedValue&) const = default;
};

inline constexpr std::size_t maxPanelRows = 4;

// Per window the highest recent value of the latest reset, herdr's copy giving way to a running
// bridge reading and live values to a higher one Claude Code cached in the same window. Without
// `now` the newest reading's time stands in.
std::optional<MergedValue> merge(const std::vector<UsageReading>& readings, std::optional<TimePoint> now);
// The bridge's caches laid over the folders they name; the same signals, in order.
std::vector<DirSignals> apply(const std::map<std::string, UsageBridgeCache::Reading>& orphanCaches,
                              std::vector<DirSignals> to);
// The meters that hold a reading, order kept.
std::vector<AccountMeter> withReadings(const std::vector<AccountMeter>& meters);
// How close an account is to a limit, 0...1: the larger used share of its windows that have not
// reset yet, each clamped to 0...100 %; an absent or already reset window counts 0.
double pressure(const AccountMeter& meter, TimePoint now);
// Higher pressure first, then the smaller account key.
bool tighter(const AccountMeter& meter, const AccountMeter& than, TimePoint now);
// The `limit` tightest meters, in their input order.
std::vector<AccountMeter> capped(const std::vector<AccountMeter>& meters, std::size_t limit, TimePoint now);

} // namespace torvel::AccountUsageReader
