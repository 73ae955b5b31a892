/*
 * Checks when the usage bridge offer is shown and how turning it on or declining it moves the
 * model's state. Offer puts a recording host under the model: its apply only notes the requested
 * value and keeps the completion callback. A test thus decides when the work ends, and with which
 * outcome, by calling finish. The time between turnOn and finish is the busy period in which
 * further taps must do nothing.
 */
#include "Torvel/Usage/Bridge/UsageBridgeOfferModel.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace torvel {
namespace {

using Failure = UsageBridgeConsent::Failure;

// The host's lambdas capture `this`, so an Offer has to stay where it was built. The model is
// declared last and so goes first, while the settings and recorders it uses still exist.
struct Offer {
    explicit Offer(bool offers, bool hooksOn = true) {
        UsageBridgeOfferModel::Host host;
        host.claudeHooksEnabled = [hooksOn] { return hooksOn; };
        host.addsStatusLine = [this] { return addsStatusLine; };
        host.apply = [this](bool on, std::function<void(UsageBridgeConsentQueue::Outcome)> done) {
            applied.push_back(on);
            finish = std::move(done);
        };
        model = std::make_unique<UsageBridgeOfferModel>(settings.defaults, offers, [this] { ++rearms; }, host);
    }

    testing::TemporarySettings settings;
    bool addsStatusLine = true;
    std::vector<bool> applied;
    // Empty until the model has called apply; a test may call it only after a turnOn that got
    // through.
    std::function<void(UsageBridgeConsentQueue::Outcome)> finish;
    int rearms = 0;
    std::unique_ptr<UsageBridgeOfferModel> model;
};

TEST(UsageBridgeOfferModel, isOfferedOnlyWhileDueAndAsked) {
    struct Case {
        const char* name;
        bool offers;
        bool hooksOn;
        std::optional<std::string_view> storedTrue;
        bool offered;
    };
    // The first row meets every condition, and each later row changes one thing from it, so a
    // failing row points at a single condition.
    const std::vector<Case> cases{
        {"due and asked", true, true, std::nullopt, true},
        {"not asked by the entry", false, true, std::nullopt, false},
        {"Claude Code's hooks are off", true, false, std::nullopt, false},
        {"the bridge is already on", true, true, UsageBridgeConsent::enabledKey, false},
        {"the offer was answered", true, true, UsageBridgeConsent::offerAnsweredKey, false},
    };
    for (const Case& test : cases) {
        testing::TemporarySettings settings;
        if (test.storedTrue) settings.defaults->set(true, *test.storedTrue);
        UsageBridgeOfferModel::Host host;
        host.claudeHooksEnabled = [&test] { return test.hooksOn; };
        host.addsStatusLine = [] { return true; };
        host.apply = [](bool, std::function<void(UsageBridgeConsentQueue::Outcome)>) {};
        UsageBridgeOfferModel model(settings.defaults, test.offers, [] {}, host);
        EXPECT_EQ(model.isOffered(), test.offered) << test.name;
        if (test.offered) {
            EXPECT_EQ(model.state(), (UsageBridgeOfferState{false, true, std::nullopt, false})) << test.name;
        }
    }
}

TEST(UsageBridgeOfferModel, turnsOnOnceAtATimeAndShowsWhatWasStored) {
    Offer offer(true);
    offer.model->turnOn();
    offer.model->turnOn();
    offer.model->decline();
    EXPECT_EQ(offer.applied, std::vector<bool>{true}) << "a second tap while busy is ignored";
    EXPECT_TRUE(offer.model->busy());
    EXPECT_TRUE(offer.model->isOffered()) << "no decline while turning on";

    offer.finish({Failure::unparseable, false, false});
    EXPECT_EQ(offer.rearms, 1);
    EXPECT_EQ(offer.model->state(), (UsageBridgeOfferState{false, false, Failure::unparseable, false}))
        << "a failed install leaves the stored switch off";

    // The failed attempt must have ended the busy state for this call to reach apply again and
    // hand over a new callback.
    offer.model->turnOn();
    // The recording apply stores nothing, so the test writes the switch itself before finishing,
    // as a successful install would have left it.
    offer.settings.defaults->set(true, UsageBridgeConsent::enabledKey);
    offer.finish({std::nullopt, true, false});
    EXPECT_TRUE(offer.model->isOn());
    EXPECT_TRUE(offer.model->failureText().isEmpty());
}

TEST(UsageBridgeOfferModel, aDeclineAnswersTheOfferAndWithdrawsIt) {
    Offer offer(true);
    offer.model->decline();
    EXPECT_FALSE(offer.model->isOffered());
    EXPECT_TRUE(offer.settings.defaults->boolForKey(UsageBridgeConsent::offerAnsweredKey));
    // Once the offer is answered, a late tap must not reach the host.
    offer.model->turnOn();
    EXPECT_TRUE(offer.applied.empty());
}

} // namespace
} // namespace torvel
