#pragma once

namespace torvel {

// How the hook server treats an incoming event.
enum class HookRouteKind {
    permission,  // held until the user decides
    question,    // held until the user answers
    event,       // folded into its card and answered at once
};

} // namespace torvel
