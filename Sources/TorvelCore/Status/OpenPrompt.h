#pragma once

#include "TorvelCore/Status/PromptKind.h"
#include "TorvelCore/Status/PromptOrigin.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// An ask open on a session: a permission request or a question, unique by `id` within it.
struct OpenPrompt {
    std::string id;
    PromptKind kind = PromptKind::question;
    PromptOrigin origin = PromptOrigin::socket;
    TimePoint openedAt{};

    bool operator==(const OpenPrompt&) const = default;

    // Keys "id", "kind", "origin" and "openedAt", all required on reading.
    JSON toJSON() const;
    static std::optional<OpenPrompt> fromJSON(const JSON& json);
};

} // namespace torvel
