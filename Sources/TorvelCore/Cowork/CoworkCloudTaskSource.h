#pragma once

#include "TorvelCore/Claudechat/ReactQueryCacheReading.h"
#include "TorvelCore/Cowork/CoworkCloudReading.h"

namespace torvel {

// Where the Cowork cards get their cloud tasks from, so that another source can stand in.
class CoworkCloudTaskSource {
public:
    virtual ~CoworkCloudTaskSource() = default;
    virtual CoworkCloudReading reading(const ReactQueryCacheReading& from) const = 0;
};

} // namespace torvel
