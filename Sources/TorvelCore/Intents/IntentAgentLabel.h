#pragma once

#include "TorvelCore/Intents/IntentWording.h"

#include <string>
#include <string_view>

namespace torvel::IntentAgentLabel {

// How the intents and the needs-you command name an agent outside the app: a built-in agent by
// its product name; a custom one by the name the user gave it only while names are shared, else
// by the neutral "Custom agent".
std::string label(std::string_view source, bool showsNames, const IntentWording& strings);

} // namespace torvel::IntentAgentLabel
