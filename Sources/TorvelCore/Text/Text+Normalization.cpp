/*
 * Brings text to normalisation form C in three passes: full decomposition, sorting of marks, then
 * composition. The order matters, since `composed` finds blocked marks by comparing classes and
 * relies on the sorted runs.
 */
#include "TorvelCore/Text/Text.h"

#include "TorvelCore/Text/TextDecoding.h"
#include "TorvelCore/Text/TextTables.h"

#include <algorithm>

namespace torvel::Text {

namespace {

// Repeats the one-step table until nothing splits further. U+1EA4 gives U+00C2 and U+0301, then
// U+00C2 gives A and U+0302, so the output is A, U+0302, U+0301.
void decomposeInto(std::u32string& out, char32_t c) {
    const auto step = TextTables::decomposition(c);
    if (!step) {
        out.push_back(c);
        return;
    }
    decomposeInto(out, step->first);
    if (step->second != 0) decomposeInto(out, step->second);
}

// Marks between two starters go in order of their combining class; equal classes keep their order.
void orderMarks(std::u32string& scalars) {
    const auto byClass = [](char32_t a, char32_t b) {
        return TextTables::combiningClass(a) < TextTables::combiningClass(b);
    };
    auto run = scalars.begin();
    while (run != scalars.end()) {
        run = std::find_if(run, scalars.end(), [](char32_t c) { return TextTables::combiningClass(c) != 0; });
        const auto end = std::find_if(run, scalars.end(), [](char32_t c) { return TextTables::combiningClass(c) == 0; });
        std::stable_sort(run, end, byClass);
        run = end;
    }
}

std::u32string composed(const std::u32string& decomposed) {
    std::u32string out;
    out.reserve(decomposed.size());
    std::size_t starter = std::u32string::npos;
    int lastClass = -1;  // of the last scalar kept since the starter; -1 when there is none
    for (const char32_t c : decomposed) {
        const int cls = TextTables::combiningClass(c);
        // A mark is blocked when one of equal or higher class was kept since the starter. At -1
        // nothing is blocked, so two adjacent starters can compose, as Hangul jamo do.
        const bool blocked = lastClass >= cls;
        if (starter != std::u32string::npos && !blocked) {
            if (const auto composite = TextTables::composite(out[starter], c)) {
                out[starter] = *composite;
                // The merged scalar is not kept, so `lastClass` stays and the next mark is tried
                // against the new composite.
                continue;
            }
        }
        if (cls == 0) {
            starter = out.size();
            lastClass = -1;
        } else {
            lastClass = cls;
        }
        out.push_back(c);
    }
    return out;
}

} // namespace

std::string nfc(std::string_view text) {
    // Below U+0300 every scalar is a starter that nothing before it composes with.
    const bool belowMarks = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0xCC; });
    // Stray trailing bytes also lie below 0xCC, so the byte test alone does not prove the text
    // valid.
    if (belowMarks && isValidUTF8(text)) return std::string(text);
    std::u32string decomposed;
    decomposed.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) decomposeInto(decomposed, TextDecoding::decodeMaximalSubpartAt(text, i));
    orderMarks(decomposed);
    return utf8(composed(decomposed));
}

} // namespace torvel::Text
