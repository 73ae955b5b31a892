#include "L10n.h"

namespace torvel {

// Simplified Chinese pairs; a key without a pair here reads in English.
std::span<const L10n::Entry> L10n::chineseSimplifiedEntries() { return {}; }

} // namespace torvel
