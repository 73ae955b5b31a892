#include "TorvelCore/Transcripts/TranscriptNoise.h"

#include "TorvelCore/Text/Text.h"

#include <array>
#include <string>

namespace torvel::TranscriptNoise {

namespace {

// Texts the agents inject into a transcript themselves: markup, notices and skill preambles.
constexpr std::array<std::string_view, 6> mechanicalPrefixes = {
    "<",
    "Caveat: The messages below",
    "[Request interrupted",
    "[Image:",
    "Base directory for this skill:",
    "(Re-invocation of",
};

} // namespace

bool isMechanical(std::string_view line) {
    const std::string text = Text::trimmed(line);
    if (text.empty() || text == "[回复完成]") return true;
    for (std::string_view prefix : mechanicalPrefixes) {
        if (text.starts_with(prefix)) return true;
    }
    return false;
}

} // namespace torvel::TranscriptNoise
