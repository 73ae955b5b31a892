#pragma once

#include <string>

namespace torvel {

// Whether Cursor runs its agent's commands without asking: its user settings turn on
// "cursor.general.yoloMode" or "cursor.agent.enableYoloMode".
namespace CursorYoloMode {

// Cursor's user settings under the home folder.
std::string settingsPath(const std::string& homeFolder);
// False when the file is missing, unreadable or not a JSON object once its comments are gone.
bool detect(const std::string& homeFolder);

} // namespace CursorYoloMode

} // namespace torvel
