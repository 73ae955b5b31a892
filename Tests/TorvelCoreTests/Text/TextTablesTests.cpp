/*
 * Compares the library's character tables with ICU for each code point from 0 to 0x10FFFF. Small
 * adapters turn ICU's answers into the library's own enums, so that one loop can compare the
 * properties as ints. Decompositions are packed into one number and compared in a second loop,
 * which also hands the pairs it finds to both composition functions. A short table then fixes some
 * composition results by hand, without asking ICU.
 */
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Text/TextTables.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

struct Property {
    const char* name;
    std::function<int(char32_t)> ours;
    std::function<int(char32_t)> icu;
};

GraphemeBreak icuGraphemeBreak(char32_t c) {
    // Extended_Pictographic is a property of its own and not a Grapheme_Cluster_Break value, so it
    // is asked first and takes precedence over the break class.
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC)) {
        return GraphemeBreak::extendedPictographic;
    }
    // The cast needs GraphemeBreak to number its values as ICU numbers its break classes.
    // Reordering the enum would show up as mismatches here.
    return static_cast<GraphemeBreak>(u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK));
}

CaseContext icuCaseContext(char32_t c) {
    // A scalar can be both cased and case-ignorable, as U+0345 is. Ignorable is tested first, so
    // it wins, and the library's table has to settle such scalars the same way.
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASE_IGNORABLE)) return CaseContext::ignorable;
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED) ? CaseContext::cased : CaseContext::none;
}

ConjunctRole icuConjunctRole(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    // Conjuncts are formed in these six scripts only. Tamil U+0B95 is a consonant to ICU too, but
    // its script is not in the list, so the expected role is none.
    if (script != USCRIPT_DEVANAGARI && script != USCRIPT_BENGALI && script != USCRIPT_GUJARATI &&
        script != USCRIPT_ORIYA && script != USCRIPT_TELUGU && script != USCRIPT_MALAYALAM) {
        return ConjunctRole::none;
    }
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_INDIC_SYLLABIC_CATEGORY)) {
    case U_INSC_CONSONANT: return ConjunctRole::linkingConsonant;
    case U_INSC_VIRAMA: return ConjunctRole::virama;
    default: return ConjunctRole::none;
    }
}

const icu::Normalizer2& icuNFC() {
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance, so the reference outlives the call and callers must not
    // delete it.
    return *icu::Normalizer2::getNFCInstance(status);
}

// The one-step decomposition packed as first * 2^21 + second, -1 for none.
long long icuDecomposition(char32_t c) {
    icu::UnicodeString raw;
    if (!icuNFC().getRawDecomposition(static_cast<UChar32>(c), raw)) return -1;
    const UChar32 first = raw.char32At(0);
    // Steps over one whole code point, which may take two UTF-16 units, so the second scalar is
    // never read from the middle of a surrogate pair.
    const int32_t next = raw.moveIndex32(0, 1);
    // A decomposition into a single scalar has no second one, and 0 stands in for it: U+212B
    // decomposes to U+00C5 alone.
    const UChar32 second = next < raw.length() ? raw.char32At(next) : 0;
    // No code point needs more than 21 bits, so the two halves cannot overlap. The cast comes
    // before the shift because the result can need 42 bits. U+00E9 gives (0x65 << 21) | 0x0301.
    return (static_cast<long long>(first) << 21) | second;
}

// Must pack exactly as icuDecomposition does, with the same -1 for no decomposition, since the two
// numbers are compared directly.
long long ourDecomposition(char32_t c) {
    const auto step = TextTables::decomposition(c);
    return step ? (static_cast<long long>(step->first) << 21) | step->second : -1;
}

} // namespace

TEST(TextTables, matchCharacterDataOfICUForEveryCodePoint) {
    const std::vector<Property> properties = {
        {"grapheme break", [](char32_t c) { return static_cast<int>(TextTables::graphemeBreak(c)); },
         [](char32_t c) { return static_cast<int>(icuGraphemeBreak(c)); }},
        {"conjunct role", [](char32_t c) { return static_cast<int>(TextTables::conjunctRole(c)); },
         [](char32_t c) { return static_cast<int>(icuConjunctRole(c)); }},
        {"combining class", [](char32_t c) { return static_cast<int>(TextTables::combiningClass(c)); },
         [](char32_t c) { return static_cast<int>(icuNFC().getCombiningClass(static_cast<UChar32>(c))); }},
        {"lower case", [](char32_t c) { return static_cast<int>(TextTables::lowercase(c)); },
         [](char32_t c) { return static_cast<int>(u_tolower(static_cast<UChar32>(c))); }},
        {"case context", [](char32_t c) { return static_cast<int>(TextTables::caseContext(c)); },
         [](char32_t c) { return static_cast<int>(icuCaseContext(c)); }},
        {"white space", [](char32_t c) { return static_cast<int>(Text::isWhitespace(c)); },
         [](char32_t c) { return static_cast<int>(c == 0x09 || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR); }},
        {"white space or line break", [](char32_t c) { return static_cast<int>(Text::isWhitespaceOrNewline(c)); },
         [](char32_t c) {
             const auto type = u_charType(static_cast<UChar32>(c));
             // Line feed and its kin have the general category of control characters, which does
             // not set them apart, so Text::isNewline supplies them here. The separator categories
             // come from ICU.
             return static_cast<int>(c == 0x09 || Text::isNewline(c) || type == U_SPACE_SEPARATOR ||
                                     type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR);
         }},
    };
    for (const auto& property : properties) {
        int mismatches = 0;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (property.ours(c) == property.icu(c)) continue;
            // Prints the first five differences of a property and goes on counting, so that a
            // wrong table does not flood the log and the check after the loop still shows the
            // total.
            if (++mismatches <= 5) ADD_FAILURE() << property.name << " differs at U+" << std::hex << static_cast<int>(c);
        }
        EXPECT_EQ(mismatches, 0) << property.name;
    }

    int decompositionMismatches = 0;
    int compositionMismatches = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (ourDecomposition(c) != icuDecomposition(c) && ++decompositionMismatches <= 5) {
            ADD_FAILURE() << "decomposition differs at U+" << std::hex << static_cast<int>(c);
        }
        // Every two-scalar decomposition is a pair to try composing, whether or not it composes back.
        const auto step = TextTables::decomposition(c);
        // A single-scalar decomposition has no pair to compose.
        if (!step || step->second == 0) continue;
        const UChar32 icuComposite = icuNFC().composePair(static_cast<UChar32>(step->first), static_cast<UChar32>(step->second));
        const auto composite = TextTables::composite(step->first, step->second);
        // ICU answers U_SENTINEL for a pair that does not compose, so an empty result is mapped to
        // the same value. The pair from U+0958 is such a case, as it is excluded from composition.
        const UChar32 ourComposite = composite ? static_cast<UChar32>(*composite) : U_SENTINEL;
        if (ourComposite != icuComposite && ++compositionMismatches <= 5) {
            ADD_FAILURE() << "composition differs for the pair of U+" << std::hex << static_cast<int>(c);
        }
    }
    EXPECT_EQ(decompositionMismatches, 0);
    EXPECT_EQ(compositionMismatches, 0);
}

TEST(TextTables, composeOnlyPrimaryCompositesAndHangul) {
    struct Case {
        char32_t first;
        char32_t second;
        std::optional<char32_t> composite;
    };
    // Trailing consonants are counted from 0x11A7: 0x11A8 adds 1 to 0xAC00 and gives 0xAC01.
    // 0x11A7 itself would add 0 and swallow the second scalar, so it must be refused.
    const std::vector<Case> cases = {
        {U'e', 0x0301, 0x00E9},
        {U'e', U'e', std::nullopt},
        {0x0915, 0x093C, std::nullopt},  // excluded from composition
        {0x1100, 0x1161, 0xAC00},        // leading consonant and vowel
        {0xAC00, 0x11A8, 0xAC01},        // and a trailing consonant
        {0xAC01, 0x11A8, std::nullopt},  // a syllable that already has one
        {0xAC00, 0x11A7, std::nullopt},  // the slot before the first trailing consonant
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextTables::composite(c.first, c.second), c.composite) << std::hex << static_cast<int>(c.first);
    }
}
