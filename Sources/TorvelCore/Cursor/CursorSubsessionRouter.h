#pragma once

#include "TorvelCore/Cursor/CursorSubsessionRouteDecision.h"
#include "TorvelCore/Support/JSON.h"

#include <string>
#include <string_view>

namespace torvel {

// Cursor runs subagents as sessions of their own; these rules decide, for one raw hook payload,
// whether it belongs to a parent session and how it is re-addressed to it.
namespace CursorSubsessionRouter {

// Mode words of `decide`; any other word leaves every payload alone.
inline constexpr std::string_view mergeMode = "merge";
inline constexpr std::string_view hideMode = "hide";

CursorSubsessionRouteDecision decide(const JSON& raw, std::string_view mode);

// Rewrites the payload so that it reads as an event of the parent session and keeps the child's
// identity in keys of its own. A value that is not an object is left as it is.
void applyMerge(JSON& to, const std::string& parentSessionId, const std::string& childSessionId);

} // namespace CursorSubsessionRouter

} // namespace torvel
