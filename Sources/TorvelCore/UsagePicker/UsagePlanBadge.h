#pragma once

#include <string>
#include <string_view>

namespace torvel::UsagePlanBadge {

// The plan name in capitals by the language-neutral rules, the same in every user language.
std::string text(std::string_view plan);

} // namespace torvel::UsagePlanBadge
