#pragma once

#include <string_view>

namespace torvel {

// Services whose subsystem is not built yet give their neutral answer and say so once, at debug
// level, in the "AppState" log.
void logStandInOnce(std::string_view service);

} // namespace torvel
