/*
 * Words the jump key by destination kind, with the general wording for an unknown one.
 */
#include "Torvel/Approvals/QuestionJumpKey.h"

namespace torvel::QuestionJumpKey {

std::string label(const QuestionJumpDestination& destination, const TextLookup& text) {
    switch (destination.kind()) {
    case QuestionJumpDestination::Kind::app: {
        std::string wording = text("question_jump_open_in");
        const std::size_t slot = wording.find("%@");
        // A wording without the slot is returned unchanged; a missing app name leaves the slot
        // empty.
        if (slot != std::string::npos) wording.replace(slot, 2, destination.appName().value_or(""));
        return wording;
    }
    case QuestionJumpDestination::Kind::terminal: return text("question_jump_open_terminal");
    case QuestionJumpDestination::Kind::unknown: break;
    }
    return text("question_jump_open");
}

} // namespace torvel::QuestionJumpKey
