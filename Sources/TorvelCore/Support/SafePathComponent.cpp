/*
 * Tests a name by its bytes alone; dots within it, as in "a..b", pass.
 */
#include "TorvelCore/Support/SafePathComponent.h"

namespace torvel {

bool isSafePathComponent(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace torvel
