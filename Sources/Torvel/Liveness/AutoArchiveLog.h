#pragma once

#include "TorvelCore/Log/Log.h"

#include <functional>
#include <string>

// Where the auto-archive pass writes its lines; tests replace `write` to read them.
namespace torvel::AutoArchiveLog {

const Log& autoArchiveLogger();
// By default the line goes to the unified log, category "AppState".
extern std::function<void(const std::string& message)> write;

} // namespace torvel::AutoArchiveLog
