/*
 * Checks how the legal document model splits Markdown-like text into typed blocks with rich text,
 * and which links it passes on to the opener.
 */
#include "Torvel/SettingsUI/Documents/LegalDocumentModel.h"

#include "Support/RecordingOpener.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace torvel {
namespace {

TEST(LegalDocumentModel, givesEachBlockItsKindAndEscapedRichText) {
    LegalDocumentModel model(nullptr);
    int changes = 0;
    QObject::connect(&model, &LegalDocumentModel::documentChanged, [&] { ++changes; });
    // One source line for each kind of block. Title and heading keep their text literally, so
    // "<b>" and "**" survive, while paragraph and bullet become HTML and need escaping: `a < b`
    // turns into <code>a &lt; b</code>, and the & in the link's address into &amp;.
    model.setDocument("# A <b> title\n## **Fixed**\nUse `a < b` and *this*.\n- [docs](https://example.org/?a=1&b=2)\n| x | y");
    EXPECT_EQ(changes, 1);
    const QVariantList blocks = model.blocks();
    ASSERT_EQ(blocks.size(), 5);
    const auto block = [&](int index) { return blocks[index].toMap(); };
    EXPECT_EQ(block(0).value("kind"), "title");
    EXPECT_EQ(block(0).value("text"), "A <b> title");
    EXPECT_EQ(block(1).value("kind"), "heading");
    EXPECT_EQ(block(1).value("text"), "**Fixed**");
    EXPECT_EQ(block(2).value("kind"), "paragraph");
    EXPECT_EQ(block(2).value("text"), "Use <code>a &lt; b</code> and <i>this</i>.");
    EXPECT_EQ(block(3).value("kind"), "bullet");
    EXPECT_EQ(block(3).value("text"), "<a href=\"https://example.org/?a=1&amp;b=2\">docs</a>");
    EXPECT_EQ(block(4).value("kind"), "tableRow");
    EXPECT_EQ(block(4).value("cells").toStringList(), (QStringList{"x", "y"}));
    // Setting the text it already has must not signal again, so the count stays at 1.
    model.setDocument(model.document());
    EXPECT_EQ(changes, 1);
}

TEST(LegalDocumentModel, opensOnlyWebAndMailLinksThroughTheDesktop) {
    testing::RecordingOpener opener;
    LegalDocumentModel model(&opener);
    // Two links have an accepted scheme. The other four, a local file, a script, plain words and a
    // bare path, must never reach the opener.
    for (const char* link : {"https://example.org/licence", "mailto:team@example.org", "file:///etc/passwd",
                             "javascript:alert(1)", "not a url", "/usr/bin/xterm"})
        model.openLink(QString::fromLatin1(link));
    EXPECT_EQ(opener.opened, (std::vector<QUrl>{QUrl("https://example.org/licence"), QUrl("mailto:team@example.org")}));
}

} // namespace
} // namespace torvel
