/*
 * Tries three names in order: the built-in label whatever `showsNames` says, then the session's
 * display label when names may be shown, then the neutral wording.
 */
#include "TorvelCore/Intents/IntentAgentLabel.h"

#include "TorvelCore/Intents/IntentFeedModel.h"
#include "TorvelCore/Session/SessionSnapshot.h"

namespace torvel::IntentAgentLabel {

std::string label(std::string_view source, bool showsNames, const IntentWording& strings) {
    if (std::optional<std::string> builtIn = IntentFeedModel::builtInAgentLabel(source)) return *builtIn;
    if (showsNames) return SessionSnapshot::sourceDisplayLabel(source);
    return strings.text("intents_custom_agent");
}

} // namespace torvel::IntentAgentLabel
