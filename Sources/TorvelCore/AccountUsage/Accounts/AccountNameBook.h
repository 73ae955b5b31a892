#pragma once

#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <optional>
#include <string>

namespace torvel {

// The last e-mail address seen for each account, kept for 30 days, so an account keeps its name
// while no current identity file or session shows the address. The content of
// "account-names.json"; reading and writing the file is the name store's.
struct AccountNameBook {
    struct Entry {
        std::string email;  // never empty in a recorded or decoded entry
        TimePoint lastSeenAt{};

        bool operator==(const Entry&) const = default;
    };

    // Entries not seen for longer are dropped when recording.
    static constexpr double retention = 2'592'000;
    // An unchanged address is stamped again at most this often.
    static constexpr double refreshGranularity = 3600;

    // By account key: a Claude identity's account uuid.
    std::map<std::string, Entry> entries;

    bool operator==(const AccountNameBook&) const = default;

    std::map<std::string, std::string> emails() const;

    // Records the addresses seen now by account key (empty keys and addresses skipped) and drops
    // entries past their retention; whether the book changed, so whether the file is written.
    bool record(const std::map<std::string, std::string>& seen, TimePoint now);
    bool remove(const std::string& key);

    // {"accounts":{key:{"email","lastSeenAt"}},"version":1}, compact, keys sorted; empty bytes
    // when it cannot be written.
    Bytes encoded() const;
    // Whatever does not fit reads as an empty book, or, within "accounts", a skipped entry.
    static AccountNameBook decode(const std::optional<Bytes>& bytes);
};

} // namespace torvel
