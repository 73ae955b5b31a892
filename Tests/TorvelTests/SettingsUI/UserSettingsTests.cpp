/*
 * Checks user settings through typed reads, registered defaults, a value the store refuses, and
 * the change notices that reach bound SettingsValue objects. The fixture and UserSettings share
 * one UserDefaults store over a file in a temporary folder. Tests write at one end and read at the
 * other, so a value has to pass through that shared store.
 */
#include "Torvel/SettingsUI/SettingsValue.h"
#include "Torvel/SettingsUI/UserSettings.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>


#include <QThread>

#include <thread>

namespace torvel {
namespace {

struct UserSettingsFixture : ::testing::Test {
    testing::TemporaryFolder folder{"torvel-user-settings"};
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.path() + "/settings.json");
    UserSettings settings{defaults};
};

TEST_F(UserSettingsFixture, readsEveryKindAndRegisteredDefaults) {
    defaults->registerDefaults({{"mascotSpeed", 100}});
    defaults->set(true, "showSubagentsBox");
    defaults->set(37.5, "customNotchHeight");
    defaults->set("custom", "notchHeightMode");
    EXPECT_EQ(settings.value("mascotSpeed"), QVariant(qlonglong(100)));
    EXPECT_TRUE(settings.boolValue("showSubagentsBox"));
    EXPECT_EQ(settings.doubleValue("customNotchHeight"), 37.5);
    EXPECT_EQ(settings.stringValue("notchHeightMode"), "custom");
    EXPECT_FALSE(settings.value("absent").isValid());

    settings.setValue("notchHeightMode", QString("matchMenuBar"));
    // Storing 0 must win over the registered 100; a zero treated as "not set" would read back as
    // 100.
    settings.setValue("mascotSpeed", 0);
    settings.setValue("refused", QVariant(QStringList{"a"}));
    EXPECT_EQ(defaults->stringForKey("notchHeightMode"), "matchMenuBar");
    EXPECT_EQ(defaults->integerForKey("mascotSpeed"), 0);
    EXPECT_FALSE(defaults->objectForKey("refused"));
}

TEST_F(UserSettingsFixture, aWriteFromAnotherThreadIsAnnouncedOnTheMainThread) {
    SettingsValue bound;
    bound.setSettings(&settings);
    bound.setKey("codexCLIAnswersEnabled");
    int announced = 0;
    QThread* announcedOn = nullptr;
    QObject::connect(&bound, &SettingsValue::valueChanged, [&] {
        ++announced;
        announcedOn = QThread::currentThread();
    });

    std::thread writer([this] { defaults->set(true, "codexCLIAnswersEnabled"); });
    // The writer has ended before the loop runs, so a notice handled on its thread would leave
    // announcedOn different from this thread and fail the check below.
    writer.join();
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return announced > 0; }));
    EXPECT_EQ(announcedOn, QThread::currentThread());
    EXPECT_EQ(bound.value(), QVariant(true));
}

TEST_F(UserSettingsFixture, viewsBoundToOneKeySeeEachOthersWritesAtOnce) {
    SettingsValue first;
    SettingsValue second;
    for (SettingsValue* value : {&first, &second}) {
        value->setSettings(&settings);
        value->setKey("showHeadlessRuns");
    }
    int announced = 0;
    QObject::connect(&second, &SettingsValue::valueChanged, [&] { ++announced; });
    first.setValue(true);
    // No event loop runs between the write and this check, so the second view must be told within
    // setValue itself.
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(second.value(), QVariant(true));
    settings.removeValue("showHeadlessRuns");
    EXPECT_EQ(announced, 2);
    EXPECT_FALSE(second.value().isValid());
}

} // namespace
} // namespace torvel
