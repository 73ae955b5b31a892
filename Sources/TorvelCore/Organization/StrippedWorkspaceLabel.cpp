/*
 * Trims a label before looking for the tilde, so one behind leading spaces is found too; " ~~work"
 * becomes "~work".
 */
#include "TorvelCore/Organization/StrippedWorkspaceLabel.h"

#include "TorvelCore/Support/Text.h"

namespace torvel {

std::string strippedWorkspaceLabel(std::string_view label) {
    std::string stripped = Text::trimmedWhitespace(label);
    if (stripped.starts_with('~')) stripped.erase(0, 1);
    return stripped;
}

} // namespace torvel
