#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <memory>
#include <string>

namespace torvel {

// The settings the Codex CLI questions controller reads and writes.
class CodexCLIQuestionPreferences {
public:
    static constexpr const char* enabledKey = "codexCLIAnswersEnabled";

    virtual ~CodexCLIQuestionPreferences() = default;
    virtual bool boolForKey(const std::string& key) const = 0;
    virtual void set(bool value, const std::string& key) = 0;

    // Over the app's shared defaults, read at each call so a test override is seen.
    static std::shared_ptr<CodexCLIQuestionPreferences> shared();
    static std::shared_ptr<CodexCLIQuestionPreferences> over(std::shared_ptr<UserDefaults> defaults);
};

} // namespace torvel
