/*
 * Wraps one of three channels in a variant and hands out pointers into it, null when another
 * channel is held. Such a pointer is valid only as long as the resolution it came from.
 */
#include "TorvelCore/Status/QuestionResolution.h"

#include <utility>

namespace torvel {

QuestionResolution QuestionResolution::hook(ReplySlot slot) { return QuestionResolution(Channel(std::move(slot))); }

QuestionResolution QuestionResolution::codexAppServer(CodexAppServerAnswer answer) {
    return QuestionResolution(Channel(std::in_place_type<CodexAppServerAnswer>, std::move(answer)));
}

QuestionResolution QuestionResolution::codexCLI() { return QuestionResolution(Channel(CodexCLIChannel{})); }

const ReplySlot* QuestionResolution::hookSlot() const { return std::get_if<ReplySlot>(&channel); }

const QuestionResolution::CodexAppServerAnswer* QuestionResolution::codexAppServerAnswer() const {
    return std::get_if<CodexAppServerAnswer>(&channel);
}

} // namespace torvel
