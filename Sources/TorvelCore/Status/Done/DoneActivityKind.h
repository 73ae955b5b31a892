/*
 * Lists the kinds of done-relevant record and converts them to and from their stored text.
 * rawValue spells a kind, and fromRaw reverses it by comparing text with rawValue of each entry in
 * allDoneActivityKinds. A new kind therefore needs an enumerator, a switch case and an array
 * entry.
 */
#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// What a done-relevant record tells; stored as its case name. The first five are new work,
// `refresh` continues a causal chain, the rest leave the frontier alone.
enum class DoneActivityKind {
    toolStart,
    autonomousStart,
    childWork,
    backgroundWork,
    humanPrompt,
    newAsk,
    childEnd,
    backgroundReceipt,
    refresh,
    restore,
};

// A kind missing here would still be written by rawValue but could not be read back by fromRaw.
// Were the size larger than the list, the spare slots would silently hold toolStart, the zero
// value.
inline constexpr std::array<DoneActivityKind, 10> allDoneActivityKinds{
    DoneActivityKind::toolStart,   DoneActivityKind::autonomousStart,   DoneActivityKind::childWork,
    DoneActivityKind::backgroundWork, DoneActivityKind::humanPrompt,    DoneActivityKind::newAsk,
    DoneActivityKind::childEnd,    DoneActivityKind::backgroundReceipt, DoneActivityKind::refresh,
    DoneActivityKind::restore,
};

constexpr std::string_view rawValue(DoneActivityKind kind) {
    switch (kind) {
    case DoneActivityKind::toolStart: return "toolStart";
    case DoneActivityKind::autonomousStart: return "autonomousStart";
    case DoneActivityKind::childWork: return "childWork";
    case DoneActivityKind::backgroundWork: return "backgroundWork";
    case DoneActivityKind::humanPrompt: return "humanPrompt";
    case DoneActivityKind::newAsk: return "newAsk";
    case DoneActivityKind::childEnd: return "childEnd";
    case DoneActivityKind::backgroundReceipt: return "backgroundReceipt";
    case DoneActivityKind::refresh: return "refresh";
    case DoneActivityKind::restore: return "restore";
    }
    return "toolStart";
}

template <>
inline std::optional<DoneActivityKind> fromRaw<DoneActivityKind>(std::string_view raw) {
    // The match is exact and case-sensitive, so "toolstart" or empty text gives nothing.
    for (DoneActivityKind kind : allDoneActivityKinds) {
        if (rawValue(kind) == raw) return kind;
    }
    return std::nullopt;
}

} // namespace torvel
