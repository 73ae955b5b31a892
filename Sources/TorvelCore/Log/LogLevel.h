#pragma once

namespace torvel {

enum class LogLevel { debug, info, error };

} // namespace torvel
