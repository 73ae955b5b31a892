#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace {

// The size a line of the script's report gives for `what` ("panel window: 620x482").
QSize reportedSize(const QString& report, const QString& what) {
    const QRegularExpression line(QRegularExpression::escape(what) + QStringLiteral(": (\\d+)x(\\d+)"));
    const QRegularExpressionMatch match = line.match(report);
    if (!match.hasMatch()) return {};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

// The build folder: the app is built in its Sources/Torvel.
QString buildFolder() {
    QDir folder = QFileInfo(QStringLiteral(TORVEL_APP_BINARY)).dir();
    folder.cdUp();
    folder.cdUp();
    return folder.path();
}

// Puts the pictures where a person looks at them, each by a rename, so a run beside this one
// replaces them whole.
void keepAsArtefacts(const QDir& rendered) {
    const QString artefacts = buildFolder() + QStringLiteral("/Testing/artefacts/readme-picture");
    QDir().mkpath(artefacts);
    for (const QString& name : {QStringLiteral("panel.png"), QStringLiteral("island-closed.png")}) {
        const QString target = artefacts + QLatin1Char('/') + name;
        const QString part = target + QStringLiteral(".part-") + QString::number(QCoreApplication::applicationPid());
        QFile::remove(part);
        if (!QFile::copy(rendered.filePath(name), part)) continue;
        std::error_code ignored;
        std::filesystem::rename(part.toStdString(), target.toStdString(), ignored);
    }
}

} // namespace

// The README's pictures come from the built app through scripts/render-readme-picture; they land
// under Testing/artefacts for a person to look at. Each run renders into a folder of its own, so
// runs side by side never read each other's pictures.
TEST(ReadmePicture, grabsThePanelWindowOpenAndTheIslandClosedWithTheirTransparency) {
    const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/torvel-readme-picture-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QDir output(folder.path());
    QProcess script;
    script.start(QStringLiteral(TORVEL_RESOURCES_DIR "/../scripts/render-readme-picture"), {buildFolder(), output.path()});
    if (!script.waitForFinished(300'000)) {
        // Terminated, not killed: its exit trap ends the display and the app it started.
        script.terminate();
        script.waitForFinished(10'000);
        FAIL() << "the script did not end in five minutes";
    }
    const QString report = QString::fromUtf8(script.readAllStandardOutput());
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    keepAsArtefacts(output);

    const QSize window = reportedSize(report, QStringLiteral("panel window"));
    ASSERT_TRUE(window.isValid()) << report.toStdString();
    EXPECT_LT(window.width(), 1920) << "the window, not the screen";

    const QImage panel(output.filePath(QStringLiteral("panel.png")));
    ASSERT_FALSE(panel.isNull());
    EXPECT_EQ(panel.size(), window);
    ASSERT_TRUE(panel.hasAlphaChannel());
    // Below the open list the window is see-through; the tab row under the island's top is not.
    EXPECT_EQ(qAlpha(panel.pixel(0, panel.height() - 1)), 0);
    EXPECT_EQ(qAlpha(panel.pixel(panel.width() / 2, 40)), 255);

    const QImage closed(output.filePath(QStringLiteral("island-closed.png")));
    ASSERT_FALSE(closed.isNull());
    EXPECT_LT(closed.height(), panel.height() / 4) << "cut to the closed island";
    EXPECT_LE(closed.width(), panel.width());
}
