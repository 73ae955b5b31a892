#include "Support/QmlWarningGate.h"
#include "TorvelTests/Codex/CodexStandInProcess.h"

#include <QApplication>
#include <gtest/gtest.h>

// App code needs a Qt application object for its event loop, fonts and native menus; tests
// drive it with QCoreApplication::processEvents or a local QEventLoop. The offscreen platform
// also serves test discovery, which runs without the test environment.
int main(int argc, char** argv) {
    if (torvel::testing::isCodexStandIn(argv[0])) return torvel::testing::runCodexStandIn(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The app picks its language from the locale variables: the tests read the English wording
    // unless they choose a language, whatever the machine's own locale is.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) qunsetenv(name);
    qputenv("LANG", "C.UTF-8");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    torvel::testing::failTestsOnQmlWarnings();
    return RUN_ALL_TESTS();
}
