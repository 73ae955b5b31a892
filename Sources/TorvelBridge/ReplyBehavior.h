#pragma once

#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>

// What an app reply to a permission request decides, for the agents that read the answer in a form
// of their own.
namespace torvel::ReplyBehavior {

// The reply's "hookSpecificOutput"."decision"."behavior" when it is text; none otherwise.
std::optional<std::string> of(const JSON& reply);

// "allow" and "always" let the tool run.
bool allows(const std::optional<std::string>& behavior);

} // namespace torvel::ReplyBehavior
