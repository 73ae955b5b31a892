#pragma once

#include "TorvelCore/Jump/HerdrResult.h"
#include "TorvelCore/Support/JSON.h"

namespace torvel {

// Carries one herdr request object and gives back the reply object. Implementations hold no
// state between requests and may be used from several threads at once.
class HerdrTransport {
public:
    virtual ~HerdrTransport() = default;

    virtual HerdrResult<JSON> send(const JSON& request) const = 0;
};

} // namespace torvel
