#include "Torvel/Card/Glyphs/VectorArt.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <set>
#include <string>

namespace torvel {
namespace {

// Every view file the app's QML modules carry.
std::map<QString, QString> viewFiles() {
    std::map<QString, QString> files;
    QDirIterator each(QStringLiteral(":/qt/qml"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (each.hasNext()) {
        const QString path = each.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) files[path] = QString::fromUtf8(file.readAll());
    }
    return files;
}

} // namespace

// A glyph left to the system's fonts draws as a box on a machine without an emoji font, and a
// symbol name without its drawing draws nothing: every view's symbol is one of the app's own.
TEST(ViewSymbols, everySymbolAViewNamesIsADrawingOfOursAndNoViewLeavesAGlyphToTheFonts) {
    const std::map<QString, QString> files = viewFiles();
    ASSERT_GT(files.size(), 50U);
    const QRegularExpression symbolBlock(QStringLiteral("VectorSymbol\\s*\\{([^{}]*)\\}"));
    const QRegularExpression literalName(QStringLiteral("\\bname:\\s*\"([A-Za-z0-9.]+)\""));
    // The pictographs only an emoji font draws.
    const QRegularExpression pictograph(QStringLiteral("[\\x{1F000}-\\x{1FAFF}]"));
    std::set<std::string> named;
    for (const auto& [path, text] : files) {
        for (auto block = symbolBlock.globalMatch(text); block.hasNext();) {
            const QRegularExpressionMatch name = literalName.match(block.next().captured(1));
            if (name.hasMatch()) named.insert(name.captured(1).toStdString());
        }
        EXPECT_FALSE(pictograph.match(text).hasMatch()) << path.toStdString() << ": " << pictograph.match(text).captured().toStdString();
    }
    for (const char* volume : {"speaker.fill", "speaker.wave.3.fill", "trash"}) EXPECT_TRUE(named.contains(volume)) << volume;
    for (const std::string& name : named) {
        EXPECT_TRUE(VectorArt::load(QString::fromStdString(":/Symbols/" + name + ".svg")).has_value()) << name;
    }
}

} // namespace torvel
