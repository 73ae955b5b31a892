#pragma once

#include "TorvelCore/Support/JSON.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace torvel {

// An answer the user began in a question card and has not sent yet.
struct PromptDraft {
    std::string text;                            // free text typed so far
    std::map<std::string, std::string> answers;  // chosen answers by question position, in decimal
    std::int64_t questionIndex = 0;              // the question the user was on

    bool operator==(const PromptDraft&) const = default;

    // Nothing typed and nothing chosen; the question the user was on does not count.
    bool isEmpty() const;

    // Keys "text", "answers" and "questionIndex", all written and all required.
    JSON toJSON() const;
    static std::optional<PromptDraft> fromJSON(const JSON& json);
};

// One session's drafts by composite draft name ("question:tool:..."), the form the sessions file keeps.
using SessionPromptDrafts = std::map<std::string, PromptDraft>;

} // namespace torvel
