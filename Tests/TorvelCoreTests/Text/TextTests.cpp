/*
 * Holds graphemes, NFC and lower-casing to ICU's results. One test joins random pieces into short
 * texts, and another goes through each code point that is not a surrogate. On the ICU side, normal
 * form and lower case pass through UTF-16 and back, while grapheme boundaries are found in the
 * UTF-8 itself. A last table fixes the replacement function by hand-written results.
 */
#include "TorvelCore/Text/Text.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// What ICU gives for the text services that no longer call it.
icu::UnicodeString unicode(std::string_view text) {
    // Malformed bytes become U+FFFD here, so the helpers built on this accept broken text and
    // compare it in its repaired form.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUTF8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::vector<std::string> icuGraphemes(const std::string& valid) {
    std::vector<std::string> out;
    UErrorCode status = U_ZERO_ERROR;
    // With a UTF-8 UText the break positions are byte offsets, so they can be used directly in
    // substr below. The text is not copied and must stay alive until the UText is closed.
    UText* utext = utext_openUTF8(nullptr, valid.data(), static_cast<int64_t>(valid.size()), &status);
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    breaks->setText(utext, status);
    int32_t start = breaks->first();
    // Each boundary ends one cluster and starts the next. An empty text gives DONE at once and so
    // no clusters.
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
        out.emplace_back(valid.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    }
    utext_close(utext);
    return out;
}

std::string icuNFC(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    return toUTF8(icu::Normalizer2::getNFCInstance(status)->normalize(unicode(text), status));
}

std::string icuLowercased(std::string_view text) { return toUTF8(unicode(text).toLower(icu::Locale::getRoot())); }

// Pieces whose neighbours matter: marks in and out of order, decomposable letters, Hangul
// jamo and syllables, Indic conjuncts, flags, emoji with joiners and modifiers, sigma and case-ignorable
// scalars, line breaks, and malformed bytes.
const std::vector<std::string>& pieces() {
    // Broken pieces can join into a valid scalar: "\xC3" followed by "\x80" is U+00C0. Whether a
    // text is valid is therefore known only after joining.
    static const std::vector<std::string> all = {
        "a", "e", "A", "E", "s", " ", "\r", "\n", "\t", "'", ".", "1", "\u00AD", "\u00E9", "\u00C5", "\u212B",
        "\u0301", "\u0300", "\u0323", "\u0327", "\u0345", "\u031B", "\u0338", "\u1E0A", "\u1E9B", "\u0958",
        "\u0915", "\u093C", "\u093F", "\u0940", "\u094D", "\u0995", "\u09CD", "\u0A95", "\u0ACD",
        "\u0B15", "\u0B4D", "\u0C15", "\u0C4D", "\u0D15", "\u0D4D", "\u0B95", "\u0BCD", "\u0951", "\u0D4A", "\u0F73", "\u0F71", "\u0F72", "\u1100",
        "\u1161", "\u11A8", "\uAC00", "\uAC01", "\u3131", "\u03A3", "\u03C3", "\u0391", "\u0130", "\u0049",
        "\u01C5", "\u1F88", "\u2126", "\u0600", "\u0903", "\u200D", "\u200C", "\uFE0F", "\u2764",
        "\U0001F468", "\U0001F469", "\U0001F3FB", "\U0001F1EA", "\U0001F1F8", "\U0001F1FA", "\U0001D15E",
        "\U0001D165", "\u00DF", "\u1E9E", "\uFB01", "\u0587", "\x80", "\xC3", "\xE2\x82", "\xF0\x9F",
        "\xED\xA0\x80", "\xC0\xAF", "\xFF", "\xEF\xBF\xBD",
    };
    return all;
}

} // namespace

TEST(Text, givesTheSameGraphemesNormalFormAndLowerCaseAsICU) {
    // The fixed seed starts the generator in the same state on each run, so that a failure can be
    // reproduced.
    std::mt19937 random(15);
    std::uniform_int_distribution<std::size_t> pick(0, pieces().size() - 1);
    std::uniform_int_distribution<int> length(1, 8);
    for (int round = 0; round < 40000; ++round) {
        std::string text;
        for (int n = length(random); n > 0; --n) text += pieces()[pick(random)];
        // The expected clusters are cut out of this string, so malformed text is first repaired by
        // decoding it to scalars and encoding it again. Text::graphemes gets the raw text and must
        // arrive at the same repaired clusters.
        const std::string valid = Text::isValidUTF8(text) ? text : Text::utf8(Text::scalars(text));
        ASSERT_EQ(Text::graphemes(text), icuGraphemes(valid)) << text;
        ASSERT_EQ(Text::nfc(text), icuNFC(text)) << text;
        ASSERT_EQ(Text::lowercased(text), icuLowercased(text)) << text;
    }
}

TEST(Text, normalisesAndLowerCasesEachScalarAsICUDoes) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are not scalar values and have no valid UTF-8 form.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string text = Text::utf8(std::u32string_view(&c, 1));
        ASSERT_EQ(Text::nfc(text), icuNFC(text)) << std::hex << static_cast<int>(c);
        ASSERT_EQ(Text::lowercased(text), icuLowercased(text)) << std::hex << static_cast<int>(c);
    }
}

TEST(Text, replacesEveryOccurrenceLeftToRightNeverInsideAReplacement) {
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"a\r\nb\r\n", "\r\n", "\n", "a\nb\n"},
        {"aaa", "a", "aa", "aaaaaa"},    // a replacement holding `from` is not looked into again
        {"abab", "ab", "", ""},
        {"aaaa", "aa", "b", "bb"},
        {"none here", "x", "y", "none here"},
        {"kept", "", "y", "kept"},       // an empty `from` changes nothing
        {"", "a", "b", ""},
    };
    // Matches do not overlap: in "aaaa" the search for "aa" matches at 0 and goes on at 2, which
    // gives "bb".
    for (const auto& c : cases) EXPECT_EQ(Text::replacingAll(c.text, c.from, c.to), c.expected) << c.text << " / " << c.from;
}
