#pragma once

#include <cstdint>
#include <string_view>

namespace torvel::CoworkStageScene {

// A card's creature seed from its session id: the same text always gives the same at-ease
// motion. The bytes are hashed as stored, so differently normalised texts differ.
std::uint64_t seedValue(std::string_view text);

} // namespace torvel::CoworkStageScene
