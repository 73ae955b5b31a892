/*
 * Loads the usage bridge offer by itself, with plain properties in place of a model, and checks
 * its two looks. It starts busy with a failure text, then the same view is switched on with the
 * text cleared, and the item pointers taken at the start are read again.
 */
#include "Support/QuickViewHost.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QQuickItem>

namespace torvel {
namespace {

QPointF placeOf(QQuickItem* item) { return item->mapToScene(QPointF(0, 0)); }

TEST(UsageBridgeOfferView, litPrimaryTurnOnHeldWhileBusyAndTheFailureLastInTheAlertColour) {
    testing::QuickViewHost host(QStringLiteral("Torvel.Onboarding"), QStringLiteral("UsageBridgeOfferView.qml"),
                                QVariantMap{{QStringLiteral("width"), 320},
                                            {QStringLiteral("busy"), true},
                                            {QStringLiteral("addsStatusLine"), true},
                                            {QStringLiteral("failureText"), QStringLiteral("It failed.")}},
                                QColor(20, 20, 22), QSize(360, 240));
    QQuickItem* turnOn = host.item("usage-offer-turn-on");
    QQuickItem* notNow = host.item("usage-offer-not-now");
    QQuickItem* failure = host.item("usageBridgeOfferFailure");
    ASSERT_TRUE(turnOn && notNow && failure);
    EXPECT_EQ(turnOn->property("lampKind").toString(), "lit");
    EXPECT_TRUE(turnOn->property("primary").toBool());
    EXPECT_EQ(notNow->property("lampKind").toString(), "none");
    EXPECT_FALSE(notNow->property("primary").toBool());
    EXPECT_FALSE(host.item("usageBridgeOfferButtons")->isEnabled()) << "busy";
    EXPECT_TRUE(host.item("usageBridgeOfferNoStatusLine")->isVisible());
    // The failure must start below the button, with one unit of slack for rounding: a button at y
    // 100 with height 24 needs a failure beyond 123.
    EXPECT_GT(placeOf(failure).y(), placeOf(turnOn).y() + turnOn->height() - 1);
    EXPECT_EQ(failure->property("color").value<QColor>(), QColor(0xFF, 0x62, 0x49));
    host.grab(QStringLiteral("usage-bridge-offer-busy-failed"));

    // Both properties change before settle(), so the checks see the final state and not a step
    // between.
    host.root()->setProperty("isOn", true);
    host.root()->setProperty("failureText", QString());
    host.settle();
    EXPECT_TRUE(host.item("usageBridgeOfferOnRow")->isVisible());
    EXPECT_FALSE(turnOn->isVisible());
    EXPECT_FALSE(failure->isVisible());
}

} // namespace
} // namespace torvel
