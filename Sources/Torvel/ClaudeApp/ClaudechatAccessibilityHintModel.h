#pragma once

#include "Torvel/ClaudeApp/AccessibilityTrustSeams.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QObject>

#include <memory>
#include <string_view>

namespace torvel {

// Whether the app may follow the Claude app's windows, behind the hint beside its switch: the
// trust as last read (at creation, on refresh, or by the window observer's gate) and the request
// for it. The first request shows the system's prompt; a later one, with trust still missing,
// opens the Accessibility settings page. Main thread only.
class ClaudechatAccessibilityHintModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool trusted READ trusted NOTIFY trustedChanged)

public:
    static constexpr std::string_view promptShownKey = "accessibility_prompt_shown";

    ClaudechatAccessibilityHintModel(AccessibilityTrustSeams seams, std::shared_ptr<UserDefaults> defaults,
                                     QObject* parent = nullptr);

    // The app's one model, over the system seams and the settings store.
    static ClaudechatAccessibilityHintModel& shared();

    bool trusted() const { return trust; }
    // Observers hear only a change.
    void setTrusted(bool trusted);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void requestAccess();

    const AccessibilityTrustSeams seams;

Q_SIGNALS:
    void trustedChanged();

private:
    std::shared_ptr<UserDefaults> defaults;
    bool trust;
};

} // namespace torvel
