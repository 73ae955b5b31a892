#include <QCoreApplication>
#include <gtest/gtest.h>

// App code needs a Qt application object for its event loop; tests drive it with
// QCoreApplication::processEvents or a local QEventLoop.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
