/*
 * Decides what happens to a watched process that lost its parent: whether it is an orphan, whether
 * it may be signalled, and whether its card may then go. The three answers are separate and keep
 * no state, so an orphan can still be withheld from the signal. A null card is an orphan and is
 * removable, yet is never signalled.
 */
#include "TorvelCore/Liveness/OrphanPolicy.h"

#include "TorvelCore/Liveness/AgentSignatures.h"
#include "TorvelCore/Liveness/SweepRules.h"
#include "TorvelCore/Process/CLIProcessResolver.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::OrphanPolicy {

bool isOrphan(const SessionSnapshot* card, bool processIsNativeApp) {
    if (!card) return true;
    if (card->isNativeAppMode() || card->source == "codex") return false;
    // A source that does not normalise makes an orphan whatever processIsNativeApp says.
    if (!SessionSnapshot::normalizedSupportedSource(card->source)) return true;
    return !processIsNativeApp;
}

OrphanSignalDecision signalDecision(const SessionSnapshot* card, const std::optional<std::string>& executablePath,
                                    const std::optional<std::vector<std::string>>& arguments) {
    // The Codex host test comes before the signature, so a host is withheld even where the card's
    // signature would accept it.
    if (!card || !executablePath || executablePath->empty() || isCodexHostExecutablePath(*executablePath)) {
        return OrphanSignalDecision::withhold;
    }
    const std::string source = SessionSnapshot::normalizedSupportedSource(card->source).value_or(card->source);
    return AgentSignatures::accepts(source, executablePath, arguments) ? OrphanSignalDecision::signal
                                                                      : OrphanSignalDecision::withhold;
}

bool sweepMayRemoveCard(const SessionSnapshot* card) {
    if (!card) return true;
    return !card->parked && !card->reminderIsSet();
}

bool isCodexHostExecutablePath(std::string_view path) {
    // The daemon folder is matched in lower case, so the path is lowered before the search.
    const std::string lowered = Text::lowercased(path);
    return CLIProcessResolver::sourceMatchesExecutablePath(lowered, "codex") ||
           lowered.find("/app-server-daemon/") != std::string::npos ||
           SweepRules::isNativeAppExecutablePath(lowered, "codex");
}

} // namespace torvel::OrphanPolicy
