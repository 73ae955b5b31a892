#include "L10n.h"

namespace torvel {

// Traditional Chinese pairs; a key without a pair here reads in English.
std::span<const L10n::Entry> L10n::chineseTraditionalEntries() { return {}; }

} // namespace torvel
