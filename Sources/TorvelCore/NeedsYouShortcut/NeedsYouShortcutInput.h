#pragma once

#include "TorvelCore/Intents/IntentWording.h"

#include <string>
#include <vector>

namespace torvel::NeedsYouShortcutInput {

// What the needs-you command reads on its standard input: "Claude needs you" for one card,
// "3 agents need you" for several.
std::string text(const std::vector<std::string>& sources, bool showsNames, const IntentWording& strings);

} // namespace torvel::NeedsYouShortcutInput
