/*
 * Builds throwaway folder trees of empty files and checks which paths the resource lookup returns
 * for an extension and a subfolder. Each helper object owns its own temporary directory, so the
 * two trees cannot see each other's files. Expected paths come from the same helper that created
 * the files, so both sides are spelled from one root. The last test asks the app module for its
 * compiled-in icon instead.
 */
#include "Torvel/Shell/TorvelResourceURLs.h"

#include <QFile>

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace torvel;

namespace {

class ResourceFolder {
public:
    void add(const std::string& relative) const {
        const std::filesystem::path path = std::filesystem::path(root) / relative;
        std::filesystem::create_directories(path.parent_path());
        QFile file(QString::fromStdString(path.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString path(const std::string& relative) const {
        return QString::fromStdString((std::filesystem::path(root) / relative).string());
    }

    // Declared before root: members are initialised in declaration order, and root reads its path
    // from this one.
    torvel::testing::TemporaryFolder temporary{"torvel-resources"};
    std::string root = temporary.path();
};

} // namespace

TEST(TorvelResourceURLs, looksInTheFolderThenUnderResources) {
    ResourceFolder direct;
    direct.add("Fonts/b.ttf");
    direct.add("Fonts/a.ttf");
    direct.add("Fonts/readme.txt");
    direct.add("Resources/Fonts/c.ttf");
    // readme.txt drops out by extension, a.ttf comes before b.ttf although it was added later, and
    // c.ttf is missing because the direct folder already had matches.
    EXPECT_EQ(torvelResourceURLs(QDir(direct.path("")), "ttf", "Fonts"),
              (QStringList{direct.path("Fonts/a.ttf"), direct.path("Fonts/b.ttf")}));

    ResourceFolder nested;
    nested.add("Resources/Fonts/c.ttf");
    // An .otf in the direct folder is no match for "ttf", so the lookup still goes on to
    // Resources.
    nested.add("Fonts/only.otf");
    EXPECT_EQ(torvelResourceURLs(QDir(nested.path("")), "ttf", "Fonts"),
              (QStringList{nested.path("Resources/Fonts/c.ttf")}));

    EXPECT_TRUE(torvelResourceURLs(QDir(nested.path("")), "wav", "Sounds").isEmpty());
}

TEST(TorvelResourceURLs, findsTheAppsCompiledResources) {
    EXPECT_EQ(torvelResourceURLs(appModule(), "png", "icons"), (QStringList{":/icons/torvel.png"}));
}
