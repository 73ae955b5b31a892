#pragma once

#include "TorvelCore/Claudechat/ClaudechatActivity.h"

#include <string>

namespace torvel {

struct ClaudechatDerivedState {
    ClaudechatActivity activity;
    std::string title;  // as decoded, not cleaned

    bool operator==(const ClaudechatDerivedState&) const = default;
};

} // namespace torvel
