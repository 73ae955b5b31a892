#pragma once

#include "Torvel/Persistence/ResolvedSessionTitle.h"

#include <optional>

namespace torvel {

// One read of an agent's title store: read (with or without a title for the session), or the
// file could not be opened or read.
struct TitleRead {
    bool unreadable = false;
    std::optional<ResolvedSessionTitle> title;

    static TitleRead read(std::optional<ResolvedSessionTitle> title) { return TitleRead{false, std::move(title)}; }
    static TitleRead unreadableStore() { return TitleRead{true, std::nullopt}; }

    bool operator==(const TitleRead&) const = default;
};

} // namespace torvel
