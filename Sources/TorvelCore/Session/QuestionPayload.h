#pragma once

#include <optional>
#include <string>
#include <vector>

namespace torvel {

struct HookEvent;

// A question an agent asks the user, carried from the question door to the question card.
struct QuestionPayload {
    std::string question;
    std::optional<std::vector<std::string>> options;       // absent for a free-text answer
    std::optional<std::vector<std::string>> descriptions;  // one per option, same order
    std::optional<std::string> header;
    bool isSecret = false;

    QuestionPayload(std::string question, std::optional<std::vector<std::string>> options,
                    std::optional<std::vector<std::string>> descriptions, std::optional<std::string> header,
                    bool isSecret);

    // The question at the top level of the event's payload (its tool input is not read).
    static std::optional<QuestionPayload> from(const HookEvent& event);

    bool operator==(const QuestionPayload&) const = default;
};

} // namespace torvel
