#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

} // namespace

// The settings' notices page reads the file from the resources: it must be the repository's own
// file, compiled in under its name, not a copy that can fall behind.
TEST(ThirdPartyNotices, areCompiledInAsTheRepositorysFile) {
    const QByteArray compiled = contents(QStringLiteral(":/THIRD-PARTY-NOTICES.md"));
    ASSERT_FALSE(compiled.isEmpty());
    EXPECT_EQ(compiled, contents(QStringLiteral(TORVEL_RESOURCES_DIR "/../THIRD-PARTY-NOTICES.md")));
}
