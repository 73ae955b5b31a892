#pragma once

#include "TorvelCore/Session/SessionNameClaimant.h"
#include "TorvelCore/Session/SessionNameRecord.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The names users gave their cards, one JSON blob under "sessionDisplayNames" keyed by where each
// named card sits. Every operation reads the defaults afresh; nothing is cached.
namespace SessionNameStore {

inline constexpr std::string_view defaultsKey = "sessionDisplayNames";
// Where the stored value goes, once, before a write would drop records that did not read.
inline constexpr std::string_view backupKey = "sessionDisplayNamesBackup";

using Records = std::map<std::string, SessionNameRecord>;

// The records that read; empty when the value is absent, not bytes or not a JSON object.
Records all(const UserDefaults& defaults);
std::optional<SessionNameRecord> record(const std::string& forKey, const UserDefaults& defaults);
void write(const Records& records, UserDefaults& defaults);
// Writes only when the key was stored.
void clear(const std::string& key, UserDefaults& defaults);

// A name lives 30 days after it was last set.
inline constexpr double pruneAgeSeconds = 2'592'000;

// Drops the records older than 30 days at `now` (a record dated after it stays) and returns what
// remains; writes only when one was dropped.
Records prune(TimePoint now, UserDefaults& defaults);

// The herdr tab label each named card's tab shows now; none where nothing was observed.
using ObservedLabel = std::function<std::optional<std::string>(const std::string& tabID)>;

// Squares the stored names with the labels their tabs show: a label the record has not seen yet,
// or the name itself, is adopted as its last label; any other label means the user renamed the tab
// elsewhere, and the name gives way. A record set after `notNewerThan` is left as it is: a name
// typed after a tab fetch started wins over what that fetch saw.
void reconcile(UserDefaults& defaults, std::optional<TimePoint> notNewerThan, const ObservedLabel& observedLabel);

// Which live card shows which record: session id to record key. A card's own record follows it
// anywhere; a record whose card is gone or inactive passes to the card now in its seat, when that
// card started after the name was written. No card and no key appears twice.
std::map<std::string, std::string> holders(const Records& of, const std::vector<SessionNameClaimant>& among);

// An app card (a Claude desktop chat, a Cowork task, a Codex desktop thread) whose name may still sit
// under the terminal seat it would have had, or under a "session:" key.
struct AppCardMove {
    std::string cardKey;
    std::string seatKey;
    std::set<std::string> ownerIDs;  // the ids its records may have been stored for
    TimePoint startTime{};

    bool operator==(const AppCardMove&) const = default;
};

// Moves each app card's names onto its card key (the later `updatedAt` stays; a tie keeps the one
// already there), then drops the anonymous name the card left on a folder seat no terminal session
// sits in, when it was written after the card started.
Records migrated(const Records& records, const std::vector<AppCardMove>& moving,
                 const std::set<std::string>& terminalSeats);

} // namespace SessionNameStore

} // namespace torvel
