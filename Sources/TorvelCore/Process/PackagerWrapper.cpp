/*
 * Rewrites a path in one pass, where `copied` marks how much of the input is already dealt with.
 */
#include "TorvelCore/Process/PackagerWrapper.h"

#include <algorithm>

namespace torvel::PackagerWrapper {

namespace {

constexpr std::string_view hiddenMark = "/.";
constexpr std::string_view wrappedSuffix = "-wrapped";

} // namespace

std::string unwrappedPath(std::string_view path) {
    std::string unwrapped;
    std::size_t copied = 0;
    // In "/b/.vi-wrapped -x" the mark is at 2 and the component is "vi-wrapped", so "/b/" and "vi"
    // are appended, `copied` becomes 14 and the rest gives "/b/vi -x".
    for (std::size_t at = path.find(hiddenMark); at != std::string_view::npos; at = path.find(hiddenMark, at + 1)) {
        const std::size_t nameStart = at + hiddenMark.size();
        const std::size_t end = std::min(path.find_first_of("/ ", nameStart), path.size());
        const std::string_view component = path.substr(nameStart, end - nameStart);
        // A bare ".-wrapped" would leave no name, so it stays.
        if (component.size() <= wrappedSuffix.size() || !component.ends_with(wrappedSuffix)) continue;
        unwrapped.append(path.substr(copied, at + 1 - copied));
        unwrapped.append(component.substr(0, component.size() - wrappedSuffix.size()));
        copied = nameStart + component.size();
    }
    if (copied == 0) return std::string(path);
    unwrapped.append(path.substr(copied));
    return unwrapped;
}

} // namespace torvel::PackagerWrapper
