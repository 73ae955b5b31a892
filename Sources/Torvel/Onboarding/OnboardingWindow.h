#pragma once

#include "Torvel/Onboarding/CardWindowController.h"
#include "Torvel/Onboarding/OnboardingCardModel.h"
#include "TorvelCore/Onboarding/OnboardingInventory.h"

#include <functional>
#include <memory>

namespace torvel {

// The first-run "Connected agents" window. Each showing makes a new model; a change still
// running when the window closes finishes on the model the window kept.
class OnboardingWindow : public CardWindowController {
    Q_OBJECT

public:
    using ActionsFactory = std::function<OnboardingCardModel::Actions(OnboardingWindow& window)>;

    explicit OnboardingWindow(ActionsFactory makeActions, AccessibilityAnnouncer& announcer, QObject* parent = nullptr);

    static OnboardingWindow& shared();
    // The work of this computer: the installer, the status-line consent, the settings window.
    static OnboardingCardModel::Actions liveActions(OnboardingWindow& window);

    void show(const OnboardingInventory& inventory, std::optional<OnboardingUsageBridge> usageBridge);
    OnboardingCardModel* model() const { return cardModel.get(); }

    // Run after every usage-bridge apply; set by the launch.
    std::function<void()> rearmUsageWatch = [] {};

protected:
    QSize contentSize() const override { return {580, 420}; }
    QString windowTitle() const override;
    QUrl contentSource() const override;
    QVariantMap contentProperties() override;

private:
    ActionsFactory makeActions;
    AccessibilityAnnouncer& announcer;
    std::shared_ptr<OnboardingCardModel> cardModel;
    // The model the open window was built with, kept until the window is built anew.
    std::shared_ptr<OnboardingCardModel> shownModel;
};

} // namespace torvel
