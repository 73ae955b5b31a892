#pragma once

#include <string>
#include <vector>

namespace torvel::IntentLanguage {

// The language of the intents' sentences, one of the nine tables' codes, from the system's
// preferred languages (best first). Only the first counts, so a list that begins outside the
// tables gives "en" however the rest reads.
std::string macLanguage(const std::vector<std::string>& preferredLocalizations);

} // namespace torvel::IntentLanguage
