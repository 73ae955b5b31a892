#pragma once

#include "TorvelCore/Cowork/CoworkCloudTaskSource.h"

namespace torvel {

// The cloud tasks of the desktop app's own saved cache.
class SystemCoworkCloudTaskSource final : public CoworkCloudTaskSource {
public:
    SystemCoworkCloudTaskSource() = default;
    CoworkCloudReading reading(const ReactQueryCacheReading& from) const override;
};

} // namespace torvel
