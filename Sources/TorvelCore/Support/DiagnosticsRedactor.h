#pragma once

#include "TorvelCore/Support/JSON.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// Makes diagnostics material safe to share: the home folder becomes "~", secret values
// become a marker, session records lose their free text, environment and account fields.
// Pure, callable from any thread, never fails.
namespace torvel::DiagnosticsRedactor {

inline constexpr std::string_view marker = "[redacted]";

inline constexpr std::array<std::string_view, 6> secretKeyNeedles = {
    "token", "key", "secret", "password", "authorization", "credential"};

inline constexpr std::array<std::string_view, 2> environmentBlockKeys = {"env", "environment"};

inline constexpr std::array<std::string_view, 12> droppedSessionKeys = {
    "sessionTitle",        "lastUserPrompt", "lastAssistantMessage", "promptDrafts",
    "capturedEnvironment", "failureReason",  "failureRecoveryHint",  "claudeStore",
    "accountFirst",        "accountLatest",  "inheritedEnvironment", "archivedAppTitle"};

inline constexpr std::array<std::string_view, 2> basenamedSessionKeys = {"cwd", "transcriptPath"};

// Every occurrence of the home folder (plain, JSON-escaped or as a file URL) becomes "~".
std::string redactHome(std::string_view text, std::string_view home);

JSON redactSecrets(const JSON& value);

// Text such as a log: private key blocks, then, line by line, every secret by its form become the
// marker. Of a bearer credential, a URL's password or a secret flag's value only the value goes.
std::string redactSecretSpans(std::string_view text);

bool looksSecret(std::string_view key);
bool isEnvironmentBlock(std::string_view key);

// Whether the text holds a bearer credential, an API key, an access token, a web token, a secret
// flag's value, a URL with a password or a private key.
bool looksLikeSecretValue(std::string_view text);

std::optional<std::string> basename(std::optional<std::string_view> path);

// A session map without its dropped keys, with its paths cut to their last component and
// its agent list identity without the profile. A non-map is returned unchanged.
JSON redactSession(const JSON& session);

// A list of session maps, each redacted; any other value is returned unchanged.
JSON redactSessionArray(const JSON& value);

} // namespace torvel::DiagnosticsRedactor
