#pragma once

namespace torvel {

// The loops the behaviour switches of the panel page play beside their titles.
enum class BehaviorAnim { hideFullscreen, hideNoSession, collapseMouseLeave, clickJumpCollapse };

} // namespace torvel
