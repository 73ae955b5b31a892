/*
 * Puts a plan's name in capitals through the shared text helper.
 */
#include "TorvelCore/UsagePicker/UsagePlanBadge.h"

#include "TorvelCore/Text/Text.h"

namespace torvel::UsagePlanBadge {

std::string text(std::string_view plan) { return Text::uppercased(plan); }

} // namespace torvel::UsagePlanBadge
