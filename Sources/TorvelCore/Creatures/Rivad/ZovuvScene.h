#pragma once

#include <array>
#include <cstdint>

namespace torvel {

// The Rivad rabbit's four scenes, in this order.
enum class ZovuvScene : std::uint8_t { sleep, atEase, work, alert };

inline constexpr std::array<ZovuvScene, 4> allZovuvScenes{ZovuvScene::sleep, ZovuvScene::atEase, ZovuvScene::work,
                                                          ZovuvScene::alert};

} // namespace torvel
