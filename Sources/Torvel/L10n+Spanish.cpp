#include "L10n.h"

namespace torvel {

// Spanish pairs; a key without a pair here reads in English.
std::span<const L10n::Entry> L10n::spanishEntries() { return {}; }

} // namespace torvel
