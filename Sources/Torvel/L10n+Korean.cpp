#include "L10n.h"

namespace torvel {

// Korean pairs; a key without a pair here reads in English.
std::span<const L10n::Entry> L10n::koreanEntries() { return {}; }

} // namespace torvel
