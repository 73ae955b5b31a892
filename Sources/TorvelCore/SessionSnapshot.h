#pragma once

#include "Support/Bytes.h"
#include "Support/Time.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The whole state of one agent session. A plain value: copies never share state.
struct SessionSnapshot {
    // ==== Stored fields, creation, bounded lists, predicates, title and display ====

    // ==== Agent sources ====

    // ==== Project folder labels and usable titles ====

    // ==== Host inputs: the custom-CLI provider ====
    // Hands out the stored custom agents document; the bridge installs none.
    using CustomCLIConfigsProvider = std::function<std::optional<Bytes>()>;
    static CustomCLIConfigsProvider customCLIConfigsProvider();
    static void setCustomCLIConfigsProvider(CustomCLIConfigsProvider provider);
};

} // namespace torvel
