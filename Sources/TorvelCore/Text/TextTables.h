#pragma once

#include "TorvelCore/Text/CaseContext.h"
#include "TorvelCore/Text/ConjunctRole.h"
#include "TorvelCore/Text/GraphemeBreak.h"

#include <cstdint>
#include <optional>
#include <utility>

// Unicode character data the text services need without a Unicode library, so a program
// that only trims, checks, counts, lower-cases and normalises text (the bridge) links no ICU.
namespace torvel::TextTables {

struct GraphemeBreakRange {
    char32_t first = 0;
    char32_t last = 0;
    GraphemeBreak value = GraphemeBreak::other;
};

struct ConjunctRoleRange {
    char32_t first = 0;
    char32_t last = 0;
    ConjunctRole value = ConjunctRole::none;
};

struct CombiningClassRange {
    char32_t first = 0;
    char32_t last = 0;
    std::uint8_t value = 0;
};

struct LowercaseMapping {
    char32_t scalar = 0;
    char32_t lower = 0;
};

struct CaseContextRange {
    char32_t first = 0;
    char32_t last = 0;
    CaseContext value = CaseContext::none;
};

// One canonical decomposition step: a scalar maps to one or two scalars.
struct Decomposition {
    char32_t scalar = 0;
    char32_t first = 0;
    char32_t second = 0;  // 0 for a singleton
};

struct Composition {
    char32_t first = 0;
    char32_t second = 0;
    char32_t composite = 0;
};

GraphemeBreak graphemeBreak(char32_t c);
ConjunctRole conjunctRole(char32_t c);
std::uint8_t combiningClass(char32_t c);
// The simple (one scalar) lower-case mapping; the scalar itself when it has none.
char32_t lowercase(char32_t c);
CaseContext caseContext(char32_t c);
// The canonical one-step decomposition, Hangul syllables included.
std::optional<Decomposition> decomposition(char32_t c);
// The primary composite of a pair, Hangul syllables included.
std::optional<char32_t> composite(char32_t first, char32_t second);

} // namespace torvel::TextTables
