#include "L10n.h"

namespace torvel {

// German pairs; the table lays them over English, so a key without a pair here reads in English.
std::span<const L10n::Entry> L10n::germanEntries() { return {}; }

} // namespace torvel
