#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <string>

namespace torvel {

// What one row of the desktop app's thread list would add to one card.
struct CodexThreadRowFill {
    std::optional<std::string> title;
    std::optional<std::string> cwd;
    std::optional<std::string> transcriptPath;
    std::optional<std::string> termBundleId;
    // The card's desktop-app bundle, so far guessed from its process, is confirmed.
    bool promotesBundleGuess = false;
    std::optional<std::string> providerSessionId;

    bool operator==(const CodexThreadRowFill&) const = default;
    bool empty() const {
        return !title && !cwd && !transcriptPath && !termBundleId && !promotesBundleGuess && !providerSessionId;
    }

    static CodexThreadRowFill make(const std::string& threadId, const AnyCodableLike::Object& fields,
                                   const SessionSnapshot& card);
};

} // namespace torvel
