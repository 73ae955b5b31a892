#pragma once

#include "TorvelCore/Onboarding/TipsContent.h"

#include <QVariantList>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// What the tips card draws, section by section, with every text looked up, marked and coloured,
// so the view only lays it out.
namespace TipsCardSections {

using Lookup = std::function<std::string(std::string_view key)>;

// The hot keys switched on now, each with the combination it has and its localised name.
std::vector<TipsContent::Shortcut> liveShortcuts();

// The text a sentence key shows: the archive sentence names the Pending and Done tabs, the
// focus sentence emphasises its leading word.
std::string sentenceText(std::string_view key, const Lookup& text);

// One map per section that has rows: "header" (upper-cased for `language`), "spokenHeader",
// "tabs", "sentences", "legend" and "shortcuts".
QVariantList sections(const std::vector<TipsContent::Row>& rows, const Lookup& text, std::string_view language);

} // namespace TipsCardSections

} // namespace torvel
