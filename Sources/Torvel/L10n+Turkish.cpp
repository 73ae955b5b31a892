#include "L10n.h"

namespace torvel {

// Turkish pairs; a key without a pair here reads in English.
std::span<const L10n::Entry> L10n::turkishEntries() { return {}; }

} // namespace torvel
