#pragma once

#include "Support/TemporarySettings.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QQuickView>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace torvel::testing {

// Collects what a view's signal carried.
class SignalRecorder : public QObject {
    Q_OBJECT
public:
    QVariantList values;
    int count = 0;
public Q_SLOTS:
    void record() { ++count; }
    void recordValue(const QVariant& value) {
        ++count;
        values.push_back(value);
    }
    void recordReal(double value) { recordValue(value); }
    void recordText(const QString& value) { recordValue(value); }
};

QColor qColor(const ThemeColor& color);
// The colour as it shows over an opaque background.
QColor over(const ThemeColor& color, const ThemeColor& background);
bool near(const QColor& actual, const QColor& expected, int tolerance = 2);
std::string describe(const QColor& color);

// Repeater delegates are children in the item tree only, so the search walks that tree.
QQuickItem* findItem(QQuickItem* under, const QString& name);
void collectItems(QQuickItem* under, const QString& name, std::vector<QQuickItem*>& found);
QString textOf(QQuickItem* item);
// Where view tests keep the pictures a person can look at.
QString artefactFolder();
// `count` ids "<prefix>0", "<prefix>1", ...
QStringList ids(int count, const QString& prefix);

// A press and release at a point of the window's scene.
void clickAt(QWindow& window, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton);

// One view of a QML module loaded offscreen on the software renderer, over the panel's foot colour.
// `file` is the view's path under the app's QML root ("Chrome/Tabs/TabFace.qml").
class ViewHost {
public:
    ViewHost(const QString& file, const QVariantMap& properties, QSize size);

    QQuickItem* root() const { return view->rootObject(); }
    QQuickItem* item(const char* name) const;
    std::vector<QQuickItem*> items(const char* name) const;
    void set(const char* property, const QVariant& value);
    void settle() const;
    // Grabs the window and keeps it as an artefact a person can look at.
    QImage grab(const QString& artefactName) const;
    QPointF centreOf(QQuickItem* target) const;
    void click(QQuickItem* target, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton);
    // Moves the pointer, no button held, onto the target's centre.
    void hover(QQuickItem* target);
    // Moves the pointer out of the window, so nothing in it is hovered.
    void unhover();

    std::unique_ptr<QQuickView> view;
};

// Chrome views render on the software renderer, in English, over temporary settings.
class ChromeViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    TemporarySettings settings;
};

} // namespace torvel::testing
