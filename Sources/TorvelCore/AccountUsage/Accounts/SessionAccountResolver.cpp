/*
 * Finds the account named in a store's identity file and folds each such read into what a session
 * already knows. A read goes from store to path to bytes to JSON, and each stage that fails ends
 * in a result kind instead of an error. Folding then treats the kinds differently: failed reads
 * leave the session as it was, a signed-out read only raises a flag, and an identity updates the
 * observations. The caller owns that state and passes it in by reference.
 */
#include "TorvelCore/AccountUsage/Accounts/SessionAccountResolver.h"

#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::SessionAccountResolver {

namespace {

SessionAccountRead fromParse(const AccountUsageParser::IdentityParse& parsed) {
    switch (parsed.kind) {
    case AccountUsageParser::IdentityParse::Kind::identity:
        if (parsed.identity) return SessionAccountRead::signedIn(*parsed.identity);
        // An identity result without an identity falls through to `corrupt`, which keeps the rule
        // that `Kind::identity` carries a value.
        break;
    case AccountUsageParser::IdentityParse::Kind::loggedOut: return SessionAccountRead::of(SessionAccountRead::Kind::loggedOut);
    case AccountUsageParser::IdentityParse::Kind::corrupt: break;
    }
    return SessionAccountRead::of(SessionAccountRead::Kind::corrupt);
}

} // namespace

std::optional<std::string> identityFilePath(const std::string& store, const std::string& homeDir) {
    const std::string trimmed = Text::trimmed(store);
    const std::optional<std::string> folder =
        trimmed.empty() ? std::optional(Text::nfc(homeDir)) : ClaudeConfigPaths::normalized(trimmed, homeDir);
    if (!folder) return std::nullopt;
    return *folder + "/.claude.json";
}

SessionAccountRead read(const std::string& store, const std::string& homeDir, const ReadFile& readFile) {
    const std::optional<std::string> path = identityFilePath(store, homeDir);
    if (!path) return SessionAccountRead::of(SessionAccountRead::Kind::absent);
    return parse(readFile(*path));
}

SessionAccountRead parse(const std::optional<Bytes>& bytes) {
    if (!bytes) return SessionAccountRead::of(SessionAccountRead::Kind::absent);
    const std::optional<JSON> json = JSONReading::parse(asStringView(*bytes));
    if (!json || !json->is_object()) return SessionAccountRead::of(SessionAccountRead::Kind::corrupt);
    return fromParse(AccountUsageParser::parseIdentityObject(*json));
}

void apply(const SessionAccountRead& read, const std::string& store, TimePoint at,
           std::optional<SessionAccountObservation>& first, std::optional<SessionAccountObservation>& latest,
           bool& signedOut) {
    switch (read.kind) {
    case SessionAccountRead::Kind::corrupt:
    case SessionAccountRead::Kind::absent:
        // A file caught mid-rewrite, or a folder removed, never erases what the session knows.
        return;
    case SessionAccountRead::Kind::loggedOut:
        // Both observations stay, so signing in again to the same account and store continues them
        // with their original times.
        signedOut = true;
        return;
    case SessionAccountRead::Kind::identity:
        break;
    }
    if (!read.identity) return;
    const AccountIdentity& identity = *read.identity;
    const SessionAccountObservation seen{identity.accountUuid, store, at, identity.email};
    // If account A gives way to B in one store, `first` stays A and `latest` becomes B. A
    // different store starts `first` afresh, because the old start says nothing about the new
    // store.
    if (!first || first->store != store) {
        first = seen;
    } else if (first->accountUuid == identity.accountUuid && !first->email) {
        // Fills in an address that was missing, as after loading a saved observation, and only
        // from the same account, so B's address never lands on A.
        first->email = identity.email;
    }
    if (!latest || latest->store != store || latest->accountUuid != identity.accountUuid) {
        latest = seen;
    } else {
        // `observedAt` keeps the first sighting of this pair, while the address follows the newest
        // read, even when that has none.
        latest->email = identity.email;
    }
    signedOut = false;
}

} // namespace torvel::SessionAccountResolver
