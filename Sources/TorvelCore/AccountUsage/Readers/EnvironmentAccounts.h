#pragma once

#include "TorvelCore/AccountUsage/Accounts/AccountTagWords.h"
#include "TorvelCore/AccountUsage/Model/MeterProvider.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Which account is signed in at each environment (Claude configuration folder or Codex home), as
// the usage settings list it, and when that account changes between two folds.
namespace torvel::EnvironmentAccounts {

struct State {
    enum class Kind {
        account,       // a Claude account: its short words and plan
        codex,         // a Codex home: its plan, and an earlier environment with the same account
        signedOut,     // the account file names nobody
        notLoggedIn,   // no account is known for the folder
        unknown,       // the account file cannot be read and no account is known
    };

    Kind kind = Kind::notLoggedIn;
    AccountTagWords words{};             // `account` only
    std::optional<std::string> plan{};   // `account` and `codex`
    std::optional<std::string> sameAs{}; // `codex` only

    bool operator==(const State&) const = default;
};

struct Line {
    std::string dir{};
    std::string name{};
    MeterProvider provider = MeterProvider::claude;
    State state{};

    bool operator==(const Line&) const = default;
};

struct Change {
    std::string dir{};
    std::string from{};
    std::string to{};

    bool operator==(const Change&) const = default;
};

// One line per environment in environment order; the first signals of a folder stand. A Codex
// home where nothing was seen (its cache state absent) is not listed.
std::vector<Line> lines(const std::vector<AccountUsageReader::DirSignals>& signals, const std::vector<std::string>& knownEmails);
// Environment to the account signed in there: a Codex home's key, a present Claude identity's uuid.
std::map<std::string, std::string> accounts(const std::vector<AccountUsageReader::DirSignals>& of);
// The environments in both maps whose account differs, in folder order.
std::vector<Change> changes(const std::map<std::string, std::string>& previous, const std::map<std::string, std::string>& current);

} // namespace torvel::EnvironmentAccounts
