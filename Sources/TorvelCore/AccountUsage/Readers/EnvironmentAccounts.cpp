/*
 * Turns the signals read from each configuration folder into display lines, and into a map from
 * folder to account whose earlier and current states can be compared for switches. Building the
 * lines takes two passes: the first gathers the folders and all known emails, the second goes
 * through the folders in display order and fills in each state. Nothing is kept between calls.
 */
#include "TorvelCore/AccountUsage/Readers/EnvironmentAccounts.h"

#include "TorvelCore/AccountUsage/Accounts/AccountTag.h"
#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"
#include "TorvelCore/AccountUsage/Readers/EnvironmentName.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::EnvironmentAccounts {

namespace {

using AccountUsageReader::DirSignals;
using AccountUsageReader::ReadState;

// `among` holds the emails of all folders plus those the caller knows, and is handed on with this
// folder's own to form its words.
State claudeState(const DirSignals& signals, const std::vector<std::string>& among) {
    State state;
    // Tested before the identity, so a folder that is logged out but still has an identity shows
    // as signed out.
    if (signals.identityState == ReadState::loggedOut) {
        state.kind = State::Kind::signedOut;
    } else if (signals.identity) {
        state.kind = State::Kind::account;
        state.words = AccountTag::words(signals.identity->email, among);
        state.plan = AccountUsageParser::tierLabel(signals.identity->tierRaw, signals.identity->organizationTypeRaw);
    } else {
        // A failed read is kept apart from a missing login: `unknown` makes no claim that nobody
        // is logged in.
        state.kind = signals.identityState == ReadState::unreadable ? State::Kind::unknown : State::Kind::notLoggedIn;
    }
    return state;
}

} // namespace

std::vector<Line> lines(const std::vector<DirSignals>& signals, const std::vector<std::string>& knownEmails) {
    // Points into `signals`, which stays unchanged during the call.
    std::map<std::string, const DirSignals*> byDir;
    std::vector<std::string> folders;
    std::vector<std::string> among;
    for (const DirSignals& folder : signals) {
        // Done before the skip below and in a pass of its own, so every line is worded against the
        // full set of emails, including those of folders that come later.
        if (folder.identity) among.push_back(folder.identity->email);
        // The default Codex home is read whether or not Codex was ever used here: where nothing
        // at all was seen, there is no environment to list.
        if (folder.provider == MeterProvider::codex && folder.cacheState == ReadState::absent) continue;
        // If a folder appears twice, its first signals are used and it gets one line.
        if (byDir.try_emplace(folder.dir, &folder).second) folders.push_back(folder.dir);
    }
    among.insert(among.end(), knownEmails.begin(), knownEmails.end());

    std::vector<Line> result;
    // Account to the name of the first line that showed it. As lines are built in display order,
    // `sameAs` names an earlier line: if three folders share an account, the second and third both
    // name the first.
    std::map<std::string, std::string> codexNames;
    for (const std::string& dir : EnvironmentName::ordered(folders)) {
        const DirSignals& folder = *byDir.at(dir);
        Line line{dir, EnvironmentName::name(dir), folder.provider, {}};
        if (folder.provider == MeterProvider::codex) {
            const AccountUsageReader::UsageReading* latest = nullptr;
            for (const AccountUsageReader::UsageReading& reading : folder.readings) {
                // The newest reading supplies the plan; on equal times the first one stays.
                // Without readings the label is asked for with no plan.
                if (!latest || reading.fetchedAt > latest->fetchedAt) latest = &reading;
            }
            line.state.kind = State::Kind::codex;
            line.state.plan = AccountUsageParser::codexPlanLabel(latest ? latest->planRaw : std::nullopt);
            if (folder.codexAccount) {
                const auto [earlier, isNew] = codexNames.try_emplace(*folder.codexAccount, line.name);
                if (!isNew) line.state.sameAs = earlier->second;
            }
        } else {
            line.state = claudeState(folder, among);
        }
        result.push_back(std::move(line));
    }
    return result;
}

// Folders without a known account are left out, not entered with an empty one. Outside Codex an
// identity is not enough: its state must also be `present`.
std::map<std::string, std::string> accounts(const std::vector<DirSignals>& of) {
    std::map<std::string, std::string> result;
    for (const DirSignals& folder : of) {
        if (folder.provider == MeterProvider::codex && folder.codexAccount) {
            result[folder.dir] = *folder.codexAccount;
        } else if (folder.provider != MeterProvider::codex && folder.identityState == ReadState::present && folder.identity) {
            result[folder.dir] = folder.identity->accountUuid;
        }
    }
    return result;
}

std::vector<Change> changes(const std::map<std::string, std::string>& previous, const std::map<std::string, std::string>& current) {
    std::vector<std::pair<std::string, const std::string*>> folders;
    // Sorted by the normalised name, so composed and decomposed spellings of a letter sort alike.
    // The pointer keeps the original spelling, which the lookups below need.
    for (const auto& [dir, account] : current) folders.emplace_back(Text::nfc(dir), &dir);
    std::sort(folders.begin(), folders.end());
    std::vector<Change> result;
    for (const auto& [sortKey, dir] : folders) {
        const auto before = previous.find(*dir);
        const std::string& now = current.at(*dir);
        // Only a folder present in both maps with different accounts is a change. One that is new,
        // or that has gone from `current`, is not reported.
        if (before != previous.end() && before->second != now) result.push_back({*dir, before->second, now});
    }
    return result;
}

} // namespace torvel::EnvironmentAccounts
