/*
 * Gives each way a chat's answer can end a fixed text to show or log. The array repeats the
 * enumerators in declaration order so code can loop over them, and rawValue maps one to its
 * wording at compile time or at run time.
 */
#pragma once

#include <array>
#include <string_view>

namespace torvel {

// How the end of a desktop chat's answer was told once the Claude window stopped showing it.
enum class ClaudechatWindowEndPath { seen, endedByTheStore, lost, keptByTheStore, pausedForInput, heldForTheStore };

// The size is written out, so a new enumerator compiles without appearing here until it is added
// by hand.
inline constexpr std::array<ClaudechatWindowEndPath, 6> allClaudechatWindowEndPaths{
    ClaudechatWindowEndPath::seen,           ClaudechatWindowEndPath::endedByTheStore,
    ClaudechatWindowEndPath::lost,           ClaudechatWindowEndPath::keptByTheStore,
    ClaudechatWindowEndPath::pausedForInput, ClaudechatWindowEndPath::heldForTheStore};

constexpr std::string_view rawValue(ClaudechatWindowEndPath path) {
    switch (path) {
    case ClaudechatWindowEndPath::seen: return "answer end seen";
    case ClaudechatWindowEndPath::endedByTheStore: return "answer reading lost, its end already read by the store";
    case ClaudechatWindowEndPath::lost: return "answer lost before its end, card rested calmly";
    case ClaudechatWindowEndPath::keptByTheStore: return "answer end kept, the store still calls the chat running";
    case ClaudechatWindowEndPath::pausedForInput: return "answer paused, the store shows Claude waiting for the user";
    case ClaudechatWindowEndPath::heldForTheStore: return "answer end held, the store has not read this turn yet";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "answer end seen";
}

} // namespace torvel
