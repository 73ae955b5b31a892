#pragma once

#include "TorvelCore/CodexTrust/CodexHookTrustFailure.h"

#include <string>
#include <utility>
#include <vector>

namespace torvel {

struct CodexHookTrustGrantOutcome {
    enum class Kind { granted, failed, alreadyTrusted };

    Kind kind = Kind::alreadyTrusted;
    std::vector<std::string> keys;  // `granted`: the keys trust was written and confirmed for
    CodexHookTrustFailure failure;  // `failed`

    static CodexHookTrustGrantOutcome granted(std::vector<std::string> keys) { return {Kind::granted, std::move(keys), {}}; }
    static CodexHookTrustGrantOutcome failed(CodexHookTrustFailure failure) { return {Kind::failed, {}, std::move(failure)}; }
    static CodexHookTrustGrantOutcome alreadyTrusted() { return {Kind::alreadyTrusted, {}, {}}; }

    bool operator==(const CodexHookTrustGrantOutcome&) const = default;
};

} // namespace torvel
