#pragma once

namespace torvel {

// Whether a transcript shows the agent working on a turn or its turn ended.
enum class ConversationTurnStatus { processing, idle };

} // namespace torvel
