/*
 * Checks the two halves of showing symbols inside text. InlineSymbols replaces mark characters
 * with image tags whose source carries a symbol name and a tint, and SymbolImageProvider answers a
 * request of that same name/tint form with a drawing. Both must agree on that form, or the tags
 * would show nothing.
 */
#include "Torvel/Card/Glyphs/SymbolImageProvider.h"
#include "Torvel/Card/Views/Painting/InlineSymbols.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace torvel {
namespace {

// The wording's own characters stay text, escaped for the styled form; only the marks become images.
TEST(InlineSymbols, turnsEachMarkIntoItsSymbolImageAndKeepsTheRestAsText) {
    // The tint is written as alpha, red, green, blue, so the opaque colour 8a, 8f, 99 passed below
    // becomes "ff8a8f99". Width and height repeat the size argument, 11.
    const QString image = QStringLiteral(
        "<img src=\"image://torvelsymbol/square.on.square/ff8a8f99\" width=\"11\" height=\"11\" align=\"middle\">");
    // The input is plain text, so an entity already in it is escaped again: "&amp;" becomes
    // "&amp;amp;". Adjacent marks each get their own image.
    const struct {
        QString text;
        bool marked;
        QString styled;
    } cases[] = {
        {QStringLiteral("The branch (\u29C9 = a linked worktree)"), true,
         QStringLiteral("The branch (") + image + QStringLiteral(" = a linked worktree)")},
        {QStringLiteral("\u29C9\u29C9"), true, image + image},
        {QStringLiteral("a <b>&amp;</b> \"c\"\nd"), false,
         QStringLiteral("a &lt;b&gt;&amp;amp;&lt;/b&gt; &quot;c&quot;<br>d")},
        {QString(), false, QString()},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(InlineSymbols::holdsSymbols(each.text), each.marked) << each.text.toStdString();
        EXPECT_EQ(InlineSymbols::styled(each.text, QColor(0x8a, 0x8f, 0x99), 11), each.styled) << each.text.toStdString();
    }
}

// The image is the symbol's drawing in the asked tint at the asked size; a name that is no drawing
// of ours gives a clear image.
TEST(SymbolImageProvider, drawsTheNamedSymbolInItsTintAndNothingForAnUnknownName) {
    SymbolImageProvider provider;
    QSize size;
    const QImage mark = provider.requestImage(QStringLiteral("square.on.square/ffff0000"), &size, QSize(24, 24));
    EXPECT_EQ(size, QSize(24, 24));
    ASSERT_EQ(mark.size(), QSize(24, 24));
    const QColor edge = mark.pixelColor(2, 14);
    EXPECT_GT(edge.alpha(), 200) << "the front square's left edge";
    EXPECT_EQ(edge.red(), 255);
    EXPECT_EQ(edge.green(), 0);
    EXPECT_EQ(mark.pixelColor(12, 12).alpha(), 0) << "inside both squares";

    // The rows are an unknown name, a tint that can't be read, and a name that climbs out to
    // another folder.
    for (const char* request : {"no.such.symbol/ffff0000", "square.on.square/nocolour", "../Fonts/Geist-Bold/ffff0000"}) {
        const QImage none = provider.requestImage(QString::fromLatin1(request), &size, QSize(8, 8));
        // The result must still have the asked size. A null image would fail here, before its
        // pixels are read.
        ASSERT_EQ(none.size(), QSize(8, 8)) << request;
        bool clear = true;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) clear = clear && none.pixelColor(x, y).alpha() == 0;
        }
        EXPECT_TRUE(clear) << request;
    }
}

} // namespace
} // namespace torvel
