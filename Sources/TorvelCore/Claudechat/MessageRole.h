#pragma once

namespace torvel {

// Who wrote the last message of a desktop chat.
enum class MessageRole { human, assistant, other };

} // namespace torvel
