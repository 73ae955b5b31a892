/*
 * Checks that announced texts can be read from a window's accessible tree, as a screen reader
 * would find them. The fixture shows a real window with one small item, attaches the announcer to
 * that item, and looks elements up by role and name from the window downwards. Assertive texts are
 * expected as an AlertMessage and polite ones as a StatusBar.
 */
#include "Torvel/Platform/AccessibleRegionAnnouncer.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace torvel {
namespace {

// Depth-first over the accessible tree under an interface.
QAccessibleInterface* findInTree(QAccessibleInterface* under,
                                 const std::function<bool(QAccessibleInterface*)>& matches) {
    // A child or the window's own interface may be null, so this check covers the first call and
    // each step down.
    if (!under) return nullptr;
    if (matches(under)) return under;
    for (int index = 0; index < under->childCount(); ++index) {
        if (QAccessibleInterface* found = findInTree(under->child(index), matches)) return found;
    }
    return nullptr;
}

class AccessibleRegionAnnouncerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nItem { width: 200; height: 40 }", QUrl());
        // The caller owns what create returns, and setParentItem below sets only the visual
        // parent, so root stays the owner.
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root);
        root->setParentItem(window.contentItem());
        window.resize(200, 40);
        window.show();
        announcer.attach(root.get());
        settle();
    }

    static void settle() {
        // Events handled in one round can post more, which a later round then picks up.
        for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
    }

    QAccessibleInterface* elementNamed(QAccessible::Role role, const QString& name) {
        return findInTree(QAccessible::queryAccessibleInterface(&window), [&](QAccessibleInterface* element) {
            return element->role() == role && element->text(QAccessible::Name) == name;
        });
    }

    // Members are destroyed in reverse order: the announcer goes first, then the item, the window,
    // and the engine last.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    AccessibleRegionAnnouncer announcer;
};

TEST_F(AccessibleRegionAnnouncerTest, aTextIsReadFromTheWindowsTreeInTheRegionOfItsPriority) {
    announcer.announce(QStringLiteral("Archived · Undo"), AccessibilityAnnouncer::Priority::assertive);
    settle();
    EXPECT_TRUE(elementNamed(QAccessible::AlertMessage, QStringLiteral("Archived · Undo")));
    EXPECT_FALSE(elementNamed(QAccessible::StatusBar, QStringLiteral("Archived · Undo")));

    announcer.announce(QStringLiteral("Connected"), AccessibilityAnnouncer::Priority::polite);
    settle();
    EXPECT_TRUE(elementNamed(QAccessible::StatusBar, QStringLiteral("Connected")));
    EXPECT_TRUE(elementNamed(QAccessible::AlertMessage, QStringLiteral("Archived · Undo")))
        << "a polite text leaves the alert as it was";
}

TEST_F(AccessibleRegionAnnouncerTest, aRegionWhoseViewWentIsSkipped) {
    // The item goes while the announcer is still attached to it, so the call below has to notice
    // that its region is gone.
    root.reset();
    announcer.announce(QStringLiteral("nobody hears"), AccessibilityAnnouncer::Priority::polite);
    EXPECT_FALSE(elementNamed(QAccessible::StatusBar, QStringLiteral("nobody hears")));
}

} // namespace
} // namespace torvel
