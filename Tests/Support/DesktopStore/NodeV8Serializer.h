#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <optional>
#include <string>
#include <vector>

// Values serialised by V8 itself, through Node's `v8.serialize`.
namespace torvel::testing::NodeV8Serializer {

// Node, where scripts/install-deps puts it; tests skip without it.
bool available();
// The serialisation of each JavaScript expression, in one run of Node; none when Node is missing
// or fails.
std::optional<std::vector<Bytes>> serialize(const std::vector<std::string>& expressions);
std::optional<Bytes> serialize(const std::string& expression);

} // namespace torvel::testing::NodeV8Serializer
