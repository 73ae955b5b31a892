/*
 * Cuts UTF-8 text into user-perceived characters. `graphemes` makes sure it works on valid UTF-8,
 * decodes that scalar by scalar and asks a small state machine whether a new cluster starts before
 * each one. The machine keeps only a summary of what it has seen, so scalars must be fed once each
 * and in text order. Counting and taking a prefix both build the full cluster list first, so their
 * cost grows with the whole text.
 */
#include "TorvelCore/Text/Text.h"

#include "TorvelCore/Text/TextDecoding.h"
#include "TorvelCore/Text/TextTables.h"

namespace torvel::Text {

namespace {

// Unicode's extended grapheme cluster boundaries with the Indic conjunct rule, fed one
// scalar at a time.
class ClusterBoundaries {
public:
    explicit ClusterBoundaries(char32_t first) { advance(first, TextTables::graphemeBreak(first)); }

    // Decides from the state the earlier scalars left and only then takes `scalar` into it. In the
    // other order `decide` would see the scalar as its own predecessor.
    bool breaksBefore(char32_t scalar) {
        const GraphemeBreak next = TextTables::graphemeBreak(scalar);
        const bool result = decide(scalar, next);
        advance(scalar, next);
        return result;
    }

private:
    static bool isControl(GraphemeBreak b) {
        return b == GraphemeBreak::control || b == GraphemeBreak::cr || b == GraphemeBreak::lf;
    }

    enum class Conjunct { none, consonant, linked };

    bool decide(char32_t scalar, GraphemeBreak next) const {
        using enum GraphemeBreak;
        // Must come before the control rule, which would split the pair.
        if (previous_ == cr && next == lf) return false;
        if (isControl(previous_) || isControl(next)) return true;
        // Hangul syllable sequences.
        if (previous_ == l && (next == l || next == v || next == lv || next == lvt)) return false;
        if ((previous_ == lv || previous_ == v) && (next == v || next == t)) return false;
        if ((previous_ == lvt || previous_ == t) && next == t) return false;
        // Controls are already handled above, so a mark after a line feed starts a cluster of its
        // own.
        if (next == extend || next == zwj || next == spacingMark || previous_ == prepend) return false;
        // Emoji joined by a zero-width joiner.
        if (pictographicJoiner_ && next == extendedPictographic) return false;
        // Flags: regional indicators pair up from the start of their run.
        if (previous_ == regionalIndicator && next == regionalIndicator && regionalRun_ % 2 == 1) return false;
        // A consonant, a virama (marks and joiners around it), a consonant.
        if (conjunct_ == Conjunct::linked && TextTables::conjunctRole(scalar) == ConjunctRole::linkingConsonant) {
            return false;
        }
        return true;
    }

    void advance(char32_t scalar, GraphemeBreak next) {
        const ConjunctRole role = TextTables::conjunctRole(scalar);
        // An extender of combining class 0 does not count here, so it ends a conjunct unless its
        // role says otherwise.
        const bool markOrJoiner =
            next == GraphemeBreak::zwj || (next == GraphemeBreak::extend && TextTables::combiningClass(scalar) != 0);
        if (role == ConjunctRole::linkingConsonant) {
            conjunct_ = Conjunct::consonant;
        } else if (role == ConjunctRole::virama && conjunct_ != Conjunct::none) {
            conjunct_ = Conjunct::linked;
        } else if (!markOrJoiner) {
            conjunct_ = Conjunct::none;
        }
        // For four indicators in a row, the count seen before the second, third and fourth is 1, 2
        // and 3, so the only break among them falls before the third.
        regionalRun_ = next == GraphemeBreak::regionalIndicator ? regionalRun_ + 1 : 0;
        // Reads `pictographicRun_` before the next statement rewrites it; the joiner itself ends
        // that run.
        pictographicJoiner_ = next == GraphemeBreak::zwj && pictographicRun_;
        pictographicRun_ = next == GraphemeBreak::extendedPictographic ||
                           (pictographicRun_ && next == GraphemeBreak::extend);
        previous_ = next;
    }

    GraphemeBreak previous_ = GraphemeBreak::other;
    std::size_t regionalRun_ = 0;
    bool pictographicRun_ = false;     // a pictograph then only extenders
    bool pictographicJoiner_ = false;  // that run, then a zero-width joiner
    Conjunct conjunct_ = Conjunct::none;
};

} // namespace

std::vector<std::string> graphemes(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    // Malformed bytes become U+FFFD here, so the clusters joined together can differ from `text`
    // in bytes and length.
    const std::string valid = isValidUTF8(text) ? std::string(text) : utf8(scalars(text));
    std::size_t i = 0;
    ClusterBoundaries boundaries(TextDecoding::decodeAt(valid, i));
    std::size_t start = 0;
    while (i < valid.size()) {
        const std::size_t at = i;
        if (boundaries.breaksBefore(TextDecoding::decodeAt(valid, i))) {
            out.emplace_back(valid.substr(start, at - start));
            start = at;
        }
    }
    // No boundary is reported after the last cluster, so it is added here.
    out.emplace_back(valid.substr(start));
    return out;
}

std::size_t graphemeCount(std::string_view text) { return graphemes(text).size(); }

std::string graphemePrefix(std::string_view text, std::size_t count) {
    std::string out;
    std::size_t taken = 0;
    for (const auto& g : graphemes(text)) {
        // Tested before the append: a count of 0 gives an empty string, and one past the end gives
        // all clusters.
        if (taken++ == count) break;
        out += g;
    }
    return out;
}

} // namespace torvel::Text
