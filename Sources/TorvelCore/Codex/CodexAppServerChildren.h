#pragma once

#include <cstdint>

namespace torvel::CodexAppServerChildren {

// The Codex app-server processes the app itself started, process-wide and under its own lock, so
// any thread may ask. Their starter registers each child when it starts and forgets it when it
// ends; the agent finders never count them as the user's Codex sessions. A pid below 1 names no
// process and is never registered.
void insert(std::int32_t pid);
void remove(std::int32_t pid);
bool contains(std::int32_t pid);

} // namespace torvel::CodexAppServerChildren
