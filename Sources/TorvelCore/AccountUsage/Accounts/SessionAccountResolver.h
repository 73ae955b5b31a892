#pragma once

#include "TorvelCore/AccountUsage/Accounts/SessionAccountObservation.h"
#include "TorvelCore/AccountUsage/Accounts/SessionAccountRead.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <optional>
#include <string>

// Which account a Claude session runs under: the identity file of its configuration store, and
// how each read of it moves the account the session was first and last seen under.
namespace torvel::SessionAccountResolver {

using ReadFile = std::function<std::optional<Bytes>(const std::string& path)>;

// "<folder>/.claude.json" of the store; an empty store is Claude Code's default configuration,
// whose file lies in the home folder. None for a store that is relative or "/".
std::optional<std::string> identityFilePath(const std::string& store, const std::string& homeDir);

// Reads without a cache; `absent` without a path, without calling `readFile`.
SessionAccountRead read(const std::string& store, const std::string& homeDir, const ReadFile& readFile);

SessionAccountRead parse(const std::optional<Bytes>& bytes);

// Folds one read taken at `at` into the session's observations: `first` changes only with the
// store (or to fill in its address), `latest` follows every change of account or store, and a
// signed-out read sets the flag without forgetting either. `corrupt` and `absent` change nothing.
void apply(const SessionAccountRead& read, const std::string& store, TimePoint at,
           std::optional<SessionAccountObservation>& first, std::optional<SessionAccountObservation>& latest,
           bool& signedOut);

} // namespace torvel::SessionAccountResolver
