#pragma once

#include <nlohmann/json.hpp>

namespace torvel {

// JSON values of other programs' files keep their members in the order written, so that a value
// read and written back comes out with the same bytes.
using OrderedJSON = nlohmann::ordered_json;

} // namespace torvel
