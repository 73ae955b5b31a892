#pragma once

#include "TorvelCore/AccountUsage/Model/AccountMeter.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The accounts the user forgot, hidden from the panel until they come back, and the held
// accounts watched for an untick once they stop producing meters. Returns and unticks are
// confirmed only after they were seen for a minute in every call between. Ids are the
// selection's opaque account ids.
struct ForgottenAccounts {
    // When each account was forgotten.
    std::map<std::string, TimePoint> entries;
    // Held accounts watched for an untick.
    std::set<std::string> watch;
    // Never saved: a loaded value starts with both empty.
    std::map<std::string, TimePoint> pendingUnticks;  // when each first became a candidate
    std::map<std::string, TimePoint> pendingReturns;  // when each return was first seen

    bool operator==(const ForgottenAccounts&) const = default;

    // The pending maps do not count.
    bool isEmpty() const { return entries.empty() && watch.empty(); }

    // Forgetting again keeps the later date; the id stops being watched or pending.
    void forget(const std::string& id, TimePoint at);
    // Drops entries forgotten more than 15 days ago; whether any went.
    bool prune(TimePoint now);

    // Signed in somewhere with a reading again, or a window that started after it was forgotten
    // (beyond the clocks' disagreement).
    static bool cameBack(const AccountMeter& meter, TimePoint since);

    // Of the ids seen returning, those still forgotten whose return held for a minute are no
    // longer forgotten; they are the answer.
    std::set<std::string> confirmReturns(const std::set<std::string>& ids, TimePoint now);
    // The held accounts to untick: watched and not produced by the latest fold, or let expire by
    // it, for a minute.
    std::set<std::string> confirmUnticks(const std::set<std::string>& held, const std::set<std::string>& produced,
                                         const std::set<std::string>& expired, TimePoint now);
    // Watches the held accounts that are former, pending an untick, or watched and still absent;
    // whether the watch set changed.
    bool rewatch(const std::set<std::string>& former, const std::set<std::string>& present,
                 const std::set<std::string>& held);
    struct Sifted {
        std::vector<AccountMeter> shown;       // not forgotten, or forgotten and come back since
        std::vector<AccountMeter> returning;   // the forgotten ones that came back
    };
    // Keeps a forgotten account's meter out until it comes back; order kept.
    Sifted sift(const std::vector<AccountMeter>& meters,
                const std::function<std::string(const AccountMeter&)>& id) const;
    // Unforgets at once; whether any was forgotten.
    bool remove(const std::set<std::string>& ids);
};

} // namespace torvel
