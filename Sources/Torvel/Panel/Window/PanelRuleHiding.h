#pragma once

namespace torvel {

class KeyablePanel;
class PanelPlatform;

// How the visibility rules hide the panel: never closed and never taken out of the stacking order,
// only made transparent, unable to take the keyboard and invisible to assistive technology. The
// island region that lets clicks through follows `hiddenByRule` (the window controller sets it).
namespace PanelRuleHiding {

void apply(bool hidden, KeyablePanel& to, PanelPlatform& platform);

} // namespace PanelRuleHiding

} // namespace torvel
