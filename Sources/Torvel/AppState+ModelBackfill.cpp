#include "AppState.h"

namespace torvel {

// The agents' own files (Gemini's projects and chats, Cursor's and Copilot's transcripts) are
// read for a card's model with the model backfill; until then a card keeps the model its hooks
// and transcript name.
void AppState::backfillModelIfNeeded(const std::string& sessionId) { (void)sessionId; }

} // namespace torvel
