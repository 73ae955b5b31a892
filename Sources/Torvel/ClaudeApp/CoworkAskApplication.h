#pragma once

namespace torvel {

// What applying one Cowork state to its card did about asks.
enum class CoworkAskApplication {
    chime,  // a kind of ask new to the card, which was not already waiting on the user
    quiet,  // an ask that announces nothing
    noAsk,  // a working, idle or resting state
    noCard,
};

} // namespace torvel
