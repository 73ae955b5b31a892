/*
 * Names where the notices lie among the compiled-in resources and leaves the choice among
 * candidates to BundledText.
 */
#include "TorvelCore/SettingsUI/NoticesLoader.h"

namespace torvel::NoticesLoader {

std::vector<std::string> defaultCandidates() { return {":/THIRD-PARTY-NOTICES.md"}; }

std::optional<std::string> text(const std::vector<std::string>& candidates, const BundledText::ReadFile& readFile) {
    return BundledText::firstText(candidates, readFile);
}

} // namespace torvel::NoticesLoader
