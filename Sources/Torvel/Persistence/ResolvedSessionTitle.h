#pragma once

#include "TorvelCore/Session/SessionTitleSource.h"

#include <string>

namespace torvel {

// The title an agent keeps for a session, trimmed and never empty, with where it came from.
struct ResolvedSessionTitle {
    std::string title;
    SessionTitleSource source = SessionTitleSource::claudeCustomTitle;

    bool operator==(const ResolvedSessionTitle&) const = default;
};

} // namespace torvel
