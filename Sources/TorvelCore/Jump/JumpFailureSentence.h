#pragma once

#include "TorvelCore/Jump/JumpFailure.h"

#include <string>

namespace torvel {

class PanelStrings;

// The one sentence the panel shows for a failed jump, in the given wording.
std::string sentence(const JumpFailure& failure, const PanelStrings& strings);

} // namespace torvel
