/*
 * Hands the app state's Codex signals over from the shared home reader.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Usage/Codex/CodexHomeReader.h"

namespace torvel {

std::vector<AccountUsageReader::DirSignals> AppState::codexSignals(TimePoint now) {
    return CodexHomeReader::shared().signals(now);
}

} // namespace torvel
