/*
 * Picks the singular or plural wording by the number of sources, naming the agent only in the
 * singular one.
 */
#include "TorvelCore/NeedsYouShortcut/NeedsYouShortcutInput.h"

#include "TorvelCore/Intents/IntentAgentLabel.h"
#include "TorvelCore/Panel/PanelFormat.h"

namespace torvel::NeedsYouShortcutInput {

std::string text(const std::vector<std::string>& sources, bool showsNames, const IntentWording& strings) {
    if (sources.size() == 1) {
        return PanelFormat::format(strings.text("run_shortcut_input_one"),
                                   {IntentAgentLabel::label(sources.front(), showsNames, strings)});
    }
    // An empty list also takes this wording, with a count of 0.
    return PanelFormat::format(strings.text("run_shortcut_input_many"), {std::to_string(sources.size())});
}

} // namespace torvel::NeedsYouShortcutInput
