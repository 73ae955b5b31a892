/*
 * Lower-cases UTF-8 text without regard to locale. Pure ASCII is mapped byte by byte; other text
 * is decoded to scalars first, because the form of a sigma depends on what stands on both sides of
 * it. The rest goes through a table that maps one scalar to one scalar.
 */
#include "TorvelCore/Text/Text.h"

#include "TorvelCore/Text/TextDecoding.h"
#include "TorvelCore/Text/TextTables.h"

namespace torvel::Text {

namespace {

constexpr char32_t capitalSigma = 0x03A3;
constexpr char32_t finalSigma = 0x03C2;
constexpr char32_t capitalIWithDot = 0x0130;

// Whether the nearest scalar before (or after) `at` that is not case-ignorable is cased.
bool casedBeside(const std::u32string& scalars, std::size_t at, bool after) {
    std::size_t i = at;
    while (after ? i + 1 < scalars.size() : i > 0) {
        i = after ? i + 1 : i - 1;
        const CaseContext context = TextTables::caseContext(scalars[i]);
        if (context != CaseContext::ignorable) return context == CaseContext::cased;
    }
    return false;
}

} // namespace

std::string lowercased(std::string_view text) {
    if (isASCII(text)) {
        std::string out(text);
        for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        return out;
    }
    std::u32string scalars;
    // A cut-off sequence such as E2 82 becomes one U+FFFD here, not two.
    for (std::size_t i = 0; i < text.size();) scalars.push_back(TextDecoding::decodeMaximalSubpartAt(text, i));
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < scalars.size(); ++i) {
        const char32_t c = scalars[i];
        if (c == capitalIWithDot) {
            // An i and U+0307, the combining dot above: two scalars, which the one-to-one table
            // cannot give.
            out += "i\xCC\x87";
        } else if (c == capitalSigma && casedBeside(scalars, i, false) && !casedBeside(scalars, i, true)) {
            TextDecoding::append(out, finalSigma);
        } else {
            TextDecoding::append(out, TextTables::lowercase(c));
        }
    }
    return out;
}

} // namespace torvel::Text
