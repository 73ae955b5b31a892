#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/QuestionPayload.h"
#include "TorvelCore/Status/AskUserQuestionState.h"

#include <concepts>
#include <optional>
#include <string>

namespace torvel {

// What the status driver reads on a pending question; all of it read-only. Checked at compile
// time, as the queue holds the records by value.
template <typename Record>
concept StatusDriverQuestion = requires(const Record& held) {
    { held.event } -> std::convertible_to<const HookEvent&>;
    { held.promptId } -> std::convertible_to<const std::string&>;
    { held.question } -> std::convertible_to<const QuestionPayload&>;
    { held.askUserQuestionState } -> std::convertible_to<const std::optional<AskUserQuestionState>&>;
    { held.isFromPermission } -> std::convertible_to<bool>;
    { held.isCodexAppServer() } -> std::same_as<bool>;
    { held.isCodexCLI() } -> std::same_as<bool>;
};

} // namespace torvel
