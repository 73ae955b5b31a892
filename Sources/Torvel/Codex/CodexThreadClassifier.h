#pragma once

#include "Torvel/Codex/CodexThreadKind.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace torvel {

// Tells where a Codex thread came from, from the origin Codex records for it in the rollout's
// meta line or in the thread catalogue.
namespace CodexThreadClassifier {

// Normalised source words of threads the user started, and of those among them started from an app.
const std::set<std::string>& userSources();
const std::set<std::string>& appSources();

// A source word as the sets hold it: trimmed, lower case, without "_" and "-".
std::string normalizedWord(std::string_view word);

// `source` is the decoded origin value (null pointer when absent); of `threadSource` only text counts.
CodexThreadKind classify(const JSON* source, const JSON* threadSource);
// The catalogue's text columns; an origin object is stored there as JSON text.
CodexThreadKind classifyCatalogue(const std::optional<std::string>& catalogueSource,
                                  const std::optional<std::string>& threadSource);

// The strongest of two readings: internal, then helper, then unrecognised, then user.
CodexThreadKind combine(const std::optional<CodexThreadKind>& first, const std::optional<CodexThreadKind>& second);

} // namespace CodexThreadClassifier

} // namespace torvel
