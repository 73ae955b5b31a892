#pragma once

namespace torvel {

// Why a quiet working desktop-app card is taken to have finished its turn: its transcript shows
// the finished turn, or it has been quiet long enough without one.
enum class NativeAppTurnEndReading { marker, silence };

} // namespace torvel
