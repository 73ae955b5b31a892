/*
 * Puts gate() in front of the current Qt message handler: it hands each message on first, then
 * records a test failure for a warning that isQmlWarning() recognises.
 */
#include "Support/QmlWarningGate.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>

namespace torvel::testing {

namespace {

QtMessageHandler passedOn = nullptr;

void gate(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    passedOn(type, context, text);
    if (type == QtWarningMsg && isQmlWarning(context.category, text)) ADD_FAILURE() << "QML warning: " << text.toStdString();
}

}

bool isQmlWarning(const char* category, const QString& text) {
    if (category && (std::strcmp(category, "qml") == 0 || std::strcmp(category, "js") == 0)) return true;
    // The engine names the file and line of the binding it warns about: "qrc:/…/View.qml:8:5: …".
    static const QRegularExpression located(QStringLiteral("\\.qml:\\d+(:\\d+)?: "));
    return located.match(text).hasMatch();
}

// Call it once: a second call would store gate() itself in passedOn, and it would recurse.
void failTestsOnQmlWarnings() { passedOn = qInstallMessageHandler(gate); }

}
