/*
 * Loads the legal document view on its own and inside the settings window, and checks the
 * resulting items. The layout tests feed it text directly and count the visible items by name. The
 * sheet test goes the longer way: it selects the About page, opens the acknowledgements, measures
 * them and closes them again, waiting on the event loop after each change that takes time.
 */
#include "Torvel/SettingsUI/SettingsShellModel.h"

#include "Support/EventLoop.h"
#include "Support/QuickViewHost.h"
#include "Support/TemporaryHome.h"
#include "Support/TemporarySettings.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"

#include <gtest/gtest.h>

#include <QQuickItem>

namespace torvel {
namespace {

TEST(LegalDocumentViewLayout, stacksTheBlocksAndKeepsARowsLastCell) {
    // The two lines under "Qt 6" belong to one paragraph, and "- one" and "2. two" both count as
    // bullets. The dashed table line yields no row, which leaves two, and the last row has no
    // closing bar yet must keep its second cell.
    const QString document = QStringLiteral(
        "# Notices\n\n## Qt 6\nLicensed under **LGPL-3.0**,\nsee the licence.\n\n- one\n2. two\n\n"
        "| Library | Licence |\n|---|---|\n| SQLite | public domain\n");
    testing::QuickViewHost view("Torvel.SettingsUI", "Documents/LegalDocumentView.qml", {{"document", document}},
                                QColor(Qt::white), QSize(440, 360));
    // Looks the items up afresh on each call and drops the hidden ones, which the lookup by name
    // returns too.
    const auto shown = [&](const char* name) {
        std::vector<QQuickItem*> visible;
        for (QQuickItem* item : view.items(name))
            if (item->isVisible()) visible.push_back(item);
        return visible;
    };
    ASSERT_EQ(shown("legalTitle").size(), 1u);
    EXPECT_EQ(shown("legalTitle")[0]->property("text").toString(), "Notices");
    ASSERT_EQ(shown("legalHeading").size(), 1u);
    EXPECT_EQ(shown("legalHeading")[0]->property("text").toString(), "Qt 6");
    ASSERT_EQ(shown("legalParagraph").size(), 1u);
    EXPECT_TRUE(shown("legalParagraph")[0]->property("text").toString().contains("LGPL-3.0"));
    EXPECT_EQ(shown("legalBullet").size(), 2u);
    ASSERT_EQ(shown("legalTableRow").size(), 2u);
    const auto cells = view.items("legalTableCell");
    // Two rows of two cells, so index 3 is the last cell of the last row, the one without a
    // closing bar.
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_TRUE(cells[3]->property("text").toString().contains("public domain"));
    // Cells share their row's width.
    EXPECT_DOUBLE_EQ(cells[2]->width(), cells[3]->width());
    view.grab("legal-document-view");
}

TEST(LegalDocumentViewLayout, anEmptyDocumentDrawsNothing) {
    testing::QuickViewHost view("Torvel.SettingsUI", "Documents/LegalDocumentView.qml", {{"document", QString()}},
                                QColor(Qt::white), QSize(200, 100));
    EXPECT_EQ(view.item("legalTitle"), nullptr);
    EXPECT_EQ(view.root()->implicitHeight(), 0);
}

// The acknowledgements over the About page: its credit line, the notices in their box, and Done.
TEST(LegalDocumentViewLayout, theAcknowledgementsSheetShowsTheCreditAndTheNoticesAtItsFixedSize) {
    // The order of these locals matters: the shell refers to the translations and the navigation,
    // and the view to the shell, so each is destroyed before what it uses.
    testing::TemporaryHome home{"torvel-acknowledgements"};
    testing::TemporarySettings settings;
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    SettingsNavigation navigation;
    SettingsShellModel shell{l10n, navigation, {}};
    testing::QuickViewHost view("Torvel.SettingsUI", "SettingsView.qml",
                                {{"shell", QVariant::fromValue(static_cast<QObject*>(&shell))}}, QColor(Qt::white),
                                QSize(640, 680));
    // The page is selected after the window has loaded, and settling gives it time to appear
    // before the lookup.
    shell.setSelectedPage("about");
    view.settle();
    QQuickItem* about = view.item("aboutPage");
    ASSERT_NE(about, nullptr);
    about->setProperty("showAcknowledgments", true);
    // The sheet does not appear at once, so this waits until its credit line exists and is
    // visible. The lookups below take the last match, the same item this condition tested.
    ASSERT_TRUE(testing::runEventLoopUntil([&] {
        const auto credits = view.items("documentSheetCredit");
        return !credits.empty() && credits.back()->isVisible();
    }));
    QQuickItem* credit = view.items("documentSheetCredit").back();
    EXPECT_EQ(credit->property("text").toString(), "Skerrow is open-source software, © 2026, under the MIT licence.");
    QQuickItem* box = view.items("documentBox").back();
    EXPECT_TRUE(box->isVisible());
    // The box is 440 wide: 480 less a margin of 20 on either side.
    EXPECT_EQ(box->width(), 480 - 2 * 20);
    // Fails only if there are neither table cells nor paragraphs, so the test does not depend on
    // how the notices are written.
    EXPECT_FALSE(view.items("legalTableCell").empty() && view.items("legalParagraph").empty());
    QQuickItem* scroller = view.items("documentScroller").back();
    QQuickItem* document = view.items("legalDocumentView").back();
    EXPECT_LT(document->width() + 8, scroller->property("availableWidth").toDouble())
        << "the text stays clear of the scroll bar standing over the box's edge";
    view.grab("about-acknowledgements-sheet");

    // Emits the button's signal directly instead of simulating a mouse press. Done has to clear
    // the page's own flag, or the sheet could not be opened again by setting it.
    QMetaObject::invokeMethod(view.items("documentSheetDone").back(), "clicked");
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return !about->property("showAcknowledgments").toBool(); }));
}

} // namespace
} // namespace torvel
