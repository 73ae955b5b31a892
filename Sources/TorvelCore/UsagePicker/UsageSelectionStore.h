#pragma once

#include "TorvelCore/AccountUsage/Accounts/ForgottenAccounts.h"
#include "TorvelCore/AccountUsage/Accounts/UsageSelection.h"
#include "TorvelCore/AccountUsage/Model/MeterProvider.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The usage panel's two documents in the defaults: which accounts it shows (and the main one),
// and which the user forgot. Accounts are named only by their opaque id, a one-way digest, so
// neither document ever holds a key, an e-mail address or a folder.
struct UsageSelectionStore {
    inline static constexpr std::string_view selectionKey = "usageAccountSelectionV1";
    inline static constexpr std::string_view forgottenKey = "usageForgottenAccountsV1";

    // Why a document could not be encoded (text that is not UTF-8, say); nothing was written.
    struct SaveError {
        std::string reason;
        bool operator==(const SaveError&) const = default;
    };

    std::shared_ptr<UserDefaults> defaults;

    // No document gives a selection never initialised; a document that is not wholly valid gives
    // an initialised, empty one: a choice was made, but what it showed cannot be trusted.
    UsageSelection load() const;
    std::optional<SaveError> save(const UsageSelection& selection) const;

    // Empty unless the document is wholly valid; pending unticks and returns always start empty.
    ForgottenAccounts loadForgotten() const;
    // An empty set removes the key.
    std::optional<SaveError> saveForgotten(const ForgottenAccounts& forgotten) const;

    // Lowercase hex SHA-256 of a fixed label, then provider and key, each after its byte length
    // as a big-endian u64, so no two pairs share a buffer. Pure; any thread.
    static std::string opaqueID(MeterProvider provider, std::string_view accountKey);

private:
    static bool isOpaqueID(std::string_view text);
};

} // namespace torvel
