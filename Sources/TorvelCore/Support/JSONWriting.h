#pragma once

#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>

namespace torvel {

// JSON writing that never throws: compact text, or nothing when it cannot be written.
namespace JSONWriting {

// Refuses a value holding text that is not valid UTF-8 rather than altering it.
std::optional<std::string> write(const JSON& value);
// Writes each byte that is not valid UTF-8 as U+FFFD, for text from outside (paths, variables,
// agent output) that must not cost the whole value.
std::optional<std::string> writeReplacingInvalidUTF8(const JSON& value);

} // namespace JSONWriting

} // namespace torvel
