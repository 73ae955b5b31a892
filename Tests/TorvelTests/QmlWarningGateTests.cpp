#include "Support/QmlWarningGate.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<QObject> created(QQmlEngine& engine, const char* qml) {
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/Gate/View.qml")));
    return std::unique_ptr<QObject>(component.create());
}

}

TEST(QmlWarningGate, aBindingLoopOrABadAssignmentFailsTheTestThatPrintsIt) {
    QQmlEngine engine;
    EXPECT_NONFATAL_FAILURE(created(engine, "import QtQuick\nItem { width: height + 1; height: width + 1 }"),
                            "Binding loop detected");
    EXPECT_NONFATAL_FAILURE(created(engine, "import QtQuick\nItem { width: undefined.size }"), "TypeError");
}

TEST(QmlWarningGate, aQuietViewAndOtherWarningsPass) {
    QQmlEngine engine;
    EXPECT_NE(created(engine, "import QtQuick\nItem { width: 10; height: width }"), nullptr);
    qWarning("a warning of the app's own");
}
