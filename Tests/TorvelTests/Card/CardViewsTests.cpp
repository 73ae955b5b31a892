/*
 * Loads the card's QML views into a real but offscreen window, then checks both what their items
 * report and what is painted. A host creates the view with its starting properties, runs the event
 * loop after each change, and hands out items by name and grabbed images. The identity line tests
 * first fill a set of inputs, turn them into a presentation held by a model, and only then give
 * that model to the view. Pixel checks allow a tolerance, as blending and rounding shift the
 * colours slightly.
 */
#include "Torvel/Card/SessionIdentityLine.h"
#include "Torvel/Card/Views/SessionIdentityLineModel.h"
#include "Torvel/L10n/L10n.h"
#include "TorvelCore/Theme/TorvelTheme.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace torvel;
using torvel::testing::artefactFolder;
using torvel::testing::findItem;

// Keeps the alpha, so comparing a whole QColor with an item's colour property also compares its
// opacity.
QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

// Each 8-bit channel may differ by up to the tolerance, inclusive: with 4, 100 matches 104 but not
// 105. Alpha is not compared.
bool near(const QColor& actual, const QColor& expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// One card view loaded offscreen on the software renderer over the card face, the view sized to it.
class CardViewHost {
public:
    // The order matters: the import path and module must be known before the file loads, and
    // initial properties reach only a root created by a later setSource. Load errors are recorded
    // as failures without stopping, so root() can be null afterwards.
    CardViewHost(const QString& file, const QVariantMap& properties) {
        view = std::make_unique<QQuickView>();
        // As in the app: the card's views use the chrome's module.
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // A file loaded by its address does not import its own module, whose C++ types it uses.
        QQmlComponent importer(view->engine());
        importer.setData("import QtQuick\nimport Torvel.Card\nItem {}", QUrl());
        // The caller owns what create returns, and the item has no further use once its import has
        // run. If creation failed this deletes null, which does nothing, and the loop below
        // reports why.
        delete importer.create();
        for (const QQmlError& error : importer.errors()) ADD_FAILURE() << error.toString().toStdString();
        view->setColor(qColor(TorvelTheme::cardFace));
        // The window follows the root's size, so widening the root further down also widens what
        // grab captures.
        view->setResizeMode(QQuickView::SizeViewToRootObject);
        view->setInitialProperties(properties);
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Torvel/Card/") + file));
        for (const QQmlError& error : view->errors()) ADD_FAILURE() << error.toString().toStdString();
        view->show();
        settle();
        // Views that size themselves may grow once their text is measured; give them their size.
        if (root() && root()->implicitWidth() > root()->width()) {
            root()->setWidth(root()->implicitWidth());
            settle();
        }
    }

    QQuickItem* root() const { return view->rootObject(); }
    QQuickItem* item(const char* name) const { return findItem(root(), QString::fromLatin1(name)); }
    std::vector<QQuickItem*> items(const char* name) const {
        std::vector<QQuickItem*> found;
        if (root()) torvel::testing::collectItems(root(), QString::fromLatin1(name), found);
        return found;
    }
    // Needs a loaded root. A name that the view does not declare raises no error, since
    // setProperty then just adds a dynamic property and the view stays as it was.
    void set(const char* property, const QVariant& value) {
        root()->setProperty(property, value);
        settle();
    }
    // Handling one event can post others, such as a layout after a text change, hence several
    // rounds. It handles what is pending and does not wait for time to pass, so a transition
    // started by set is still running when set returns.
    void settle() const {
        for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
    }
    QImage grab(const QString& name) const {
        QImage image = view->grabWindow();
        image.save(QDir(artefactFolder()).filePath(name + QStringLiteral(".png")));
        return image;
    }
    // Gives a point in the window's scene, rounded to whole numbers. It serves as a pixel position
    // in a grabbed image as long as the device pixel ratio is 1.
    QPoint at(QQuickItem* item, QPointF local) const { return item->mapToScene(local).toPoint(); }

private:
    std::unique_ptr<QQuickView> view;
};

class CardViews : public ::testing::Test {
protected:
    // The graphics API has to be chosen before the first window sets up its scene graph, so this
    // runs ahead of every test here.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
};

TEST_F(CardViews, sessionTagTintsItsCapsuleAndSpeaksOneLabel) {
    const QColor remote = qColor(TorvelTheme::remoteHost);
    CardViewHost host(QStringLiteral("SessionTag.qml"), {{"text", "build-box"},
                                                         {"tint", remote},
                                                         {"systemImage", "network"},
                                                         {"spokenLabel", "Remote host build-box"},
                                                         {"fillOpacity", 0.12}});
    QQuickItem* symbol = host.item("sessionTagSymbol");
    QQuickItem* text = host.item("sessionTagText");
    ASSERT_TRUE(symbol && text);
    EXPECT_TRUE(symbol->isVisible());
    EXPECT_FALSE(host.item("sessionTagBrand")->isVisible());
    EXPECT_NEAR(text->x() - (symbol->x() + symbol->width()), 3, 0.5);
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("build-box"));
    EXPECT_NEAR(host.root()->height(), text->height() + 6, 0.5);
    const QImage image = host.grab(QStringLiteral("SessionTag-remote"));
    // Behind the text's left padding the capsule shows the tint at 12 %.
    const QColor fill = qColor(TorvelTheme::remoteHost.withAlpha(0.12).composited(TorvelTheme::cardFace));
    // Sampled at half the width and near the top edge, in the padding above the text, so no letter
    // covers the fill. Each expected channel is 0.12 × tint + 0.88 × card face.
    const QColor sampled = image.pixelColor(host.at(host.root(), QPointF(host.root()->width() / 2, 1.5)));
    EXPECT_TRUE(near(sampled, fill, 4)) << sampled.name().toStdString();

    host.set("fillOpacity", 0.0);
    const QImage bare = host.grab(QStringLiteral("SessionTag-bare"));
    EXPECT_TRUE(near(bare.pixelColor(host.at(host.root(), QPointF(host.root()->width() / 2, 1.5))),
                     qColor(TorvelTheme::cardFace), 2));
}

TEST_F(CardViews, priorityMarkTakesItsMotionsFrame) {
    CardViewHost host(QStringLiteral("PriorityMarkView.qml"), {{"motion", "settle"}, {"t", 0.5}});
    EXPECT_NEAR(host.root()->opacity(), 0.875, 1e-6);
    EXPECT_NEAR(host.root()->scale(), 1.04375, 1e-6);
    // An empty motion means none. t is still 0.5 here, so full opacity and scale show that t alone
    // has no effect.
    host.set("motion", QString());
    EXPECT_DOUBLE_EQ(host.root()->opacity(), 1);
    EXPECT_DOUBLE_EQ(host.root()->scale(), 1);
    const QImage image = host.grab(QStringLiteral("PriorityMark-still"));
    // One pixel close to the ink is enough, wherever the glyph falls. The wide tolerance allows
    // for smoothed edges, and the motion is cleared first because a faded mark would blend with
    // the face.
    bool inked = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) inked |= near(image.pixelColor(x, y), qColor(TorvelTheme::parked), 40);
    }
    EXPECT_TRUE(inked);
}

TEST_F(CardViews, aSettlingPriorityMarkGrowsInWhenItAppearsAndGoesAtOnce) {
    CardViewHost host(QStringLiteral("PriorityMarkView.qml"), {{"settlesIn", true}});
    QObject* settle = host.root()->findChild<QObject*>(QStringLiteral("settleTransition"));
    ASSERT_NE(settle, nullptr);
    EXPECT_FALSE(settle->property("running").toBool()) << "a mark that is there from the start stays still";

    host.set("visible", false);
    host.set("visible", true);
    EXPECT_TRUE(settle->property("running").toBool());
    QElapsedTimer waited;
    // The transition's values change with later frames, so this keeps handling events until the
    // scale passes 1. After two seconds it gives up, and the check below fails instead of the test
    // hanging.
    waited.start();
    while (host.root()->scale() <= 1 && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GT(host.root()->scale(), 1) << "it grows in from larger";
    EXPECT_LE(host.root()->scale(), 1.35);
    EXPECT_LT(host.root()->opacity(), 1);
    host.set("visible", false);
    EXPECT_FALSE(settle->property("running").toBool()) << "the mark goes at once";
    // Hiding must also put the scale back, or a stopped transition would leave the mark enlarged.
    EXPECT_DOUBLE_EQ(host.root()->scale(), 1);

    // Set while the mark is hidden, so the next appearance already follows it and shows full
    // opacity without a transition.
    host.set("reduceMotion", true);
    host.set("visible", true);
    EXPECT_FALSE(settle->property("running").toBool());
    EXPECT_DOUBLE_EQ(host.root()->opacity(), 1);
}

TEST_F(CardViews, tickBurstThrowsItsSparksUnlessMotionIsReduced) {
    CardViewHost host(QStringLiteral("TickBurst.qml"), {{"tickMomentIsJustDone", true}, {"progress", 0.5}});
    const auto sparks = host.items("tickSpark");
    ASSERT_EQ(sparks.size(), 9u);
    // Spark 0 flies straight up, 20 × 0.5^0.55 points out, at half opacity.
    EXPECT_NEAR(sparks[0]->x() + sparks[0]->width() / 2, 0, 0.01);
    EXPECT_NEAR(sparks[0]->y() + sparks[0]->height() / 2, -13.66, 0.01);
    EXPECT_DOUBLE_EQ(sparks[0]->opacity(), 0.5);
    EXPECT_EQ(sparks[0]->property("color").value<QColor>(), qColor(TorvelTheme::justDone));
    EXPECT_EQ(sparks[1]->property("color").value<QColor>(), qColor(TorvelTheme::celebrate));

    // The spark items leave the tree here, so the pointers gathered above must not be used
    // afterwards.
    host.set("reduceMotion", true);
    EXPECT_TRUE(host.items("tickSpark").empty());
}

// Owns the model, while the view gets only a bare pointer to it. Declare the case before its host,
// so that the host is destroyed first and the view does not outlive its model.
struct LineCase {
    std::unique_ptr<SessionIdentityLineModel> model = std::make_unique<SessionIdentityLineModel>();
    SessionIdentityLine::Inputs inputs;
};

// Call it once the inputs are filled, since it turns their present values into what the model
// holds. The English lookup fixes the expected words, such as WORKING, whatever the system's
// language.
void present(LineCase& line) {
    const TextLookup english = [](std::string_view key) { return L10n::text(key, "en"); };
    line.model->setPresentation(SessionIdentityLine::present(line.inputs, english), line.inputs.askRow, 11,
                                QColor::fromRgbF(1, 1, 1, 0.76), qColor(TorvelTheme::restStroke));
}

TEST_F(CardViews, identityLineShowsStateTitleMarkAndIds) {
    LineCase line;
    line.inputs.sessionId = "8f14e45f-ceea-4e7a-9d3b-2a1c0b9e6d71";
    line.inputs.session.status = AgentActivity::working;
    // Markup in a name must reach the title unchanged, neither stripped nor escaped.
    line.inputs.session.userDisplayName = "Fix <b>login</b>";
    line.inputs.session.parked = true;
    line.inputs.session.gitBranch = "main";
    line.inputs.showDeveloperDetails = true;
    line.inputs.projectColor = TorvelTheme::working;
    present(line);
    CardViewHost host(QStringLiteral("SessionIdentityLine.qml"), {{"model", QVariant::fromValue(line.model.get())}});
    QQuickItem* dot = host.item("statusDot");
    QQuickItem* title = host.item("identityTitle");
    QQuickItem* mark = host.item("leadingPriorityMark");
    QQuickItem* word = host.item("stateWord");
    ASSERT_TRUE(dot && title && mark && word);
    for (const char* shown : {"statusDot", "identityTitle", "leadingPriorityMark", "stateWord", "gitBranch", "shortId"}) {
        EXPECT_TRUE(host.item(shown)->isVisible()) << shown;
    }
    for (const char* hidden : {"conversationDisclosure", "workspaceSwatch", "askCaption", "sessionLabel"}) {
        // An item that was not created counts as hidden, just like one that exists but is
        // invisible.
        EXPECT_FALSE(host.item(hidden) && host.item(hidden)->isVisible()) << hidden;
    }
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Fix <b>login</b>"));
    EXPECT_FALSE(title->property("truncated").toBool());
    EXPECT_EQ(word->property("text").toString(), QStringLiteral("WORKING"));
    // The short id is # and the last four characters of the session id: ...9e6d71 gives #6d71.
    EXPECT_EQ(host.item("shortId")->property("text").toString(), QStringLiteral("#6d71"));
    EXPECT_LT(title->x(), mark->x());
    // The shipped mark sits 4 points before the word: the 7-point spacing less 3.
    QQuickItem* glyph = findItem(mark, QStringLiteral("priorityMark"));
    ASSERT_TRUE(glyph);
    EXPECT_NEAR(word->x() - (mark->x() + glyph->width()), 4, 0.5);
    const QImage image = host.grab(QStringLiteral("SessionIdentityLine-working"));
    EXPECT_TRUE(near(image.pixelColor(host.at(dot, QPointF(6, 6))), qColor(TorvelTheme::working), 6));
}

// No shipped face has the worktree mark's character: a worktree's branch ends in the app's own
// symbol, drawn in the branch's ink, and a plain branch has none.
TEST_F(CardViews, aWorktreesBranchEndsInTheWorktreeSymbol) {
    for (const bool worktree : {true, false}) {
        LineCase line;
        line.inputs.sessionId = "s-1";
        line.inputs.session.status = AgentActivity::working;
        line.inputs.session.userDisplayName = "Fix login";
        line.inputs.session.gitBranch = "feature/tabs";
        line.inputs.session.gitIsWorktree = worktree;
        line.inputs.showDeveloperDetails = true;
        present(line);
        CardViewHost host(QStringLiteral("SessionIdentityLine.qml"), {{"model", QVariant::fromValue(line.model.get())}});
        QQuickItem* branch = host.item("gitBranch");
        QQuickItem* mark = host.item("gitWorktreeMark");
        ASSERT_TRUE(branch && mark);
        for (QQuickItem* child : branch->childItems()) {
            // A child without a text property yields an empty string here and passes, so children
            // of other kinds need no filter.
            EXPECT_FALSE(child->property("text").toString().contains(QChar(0x29C9))) << "no glyph left to the fonts";
        }
        ASSERT_EQ(mark->isVisible(), worktree);
        if (!worktree) continue;
        EXPECT_EQ(mark->property("name").toString(), QStringLiteral("square.on.square"));
        const QImage image = host.grab(QStringLiteral("SessionIdentityLine-worktree"));
        // The two squares' outlines are inked; the middle, inside both, is not.
        const QRect box(host.at(mark, QPointF(0, 0)), host.at(mark, QPointF(mark->width() - 1, mark->height() - 1)));
        int inked = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) inked += near(image.pixelColor(x, y), qColor(TorvelTheme::cardFace), 30) ? 0 : 1;
        }
        // A 10-pixel-wide box needs at least 20 pixels that differ from the card face, which a
        // blank symbol would not reach. The check of the centre then rules out a solid block.
        EXPECT_GE(inked, box.width() * 2) << "the outlines";
        EXPECT_TRUE(near(image.pixelColor(box.center()), qColor(TorvelTheme::cardFace), 30)) << "not a filled box";
    }
}

TEST_F(CardViews, askRowLeadsWithTheWorkspaceSwatch) {
    LineCase line;
    line.inputs.sessionId = "s-1";
    line.inputs.session.status = AgentActivity::needsInput;
    line.inputs.session.userDisplayName = "Fix login";
    line.inputs.askRow = true;
    line.inputs.workspaceSlug = "skerrow";
    present(line);
    CardViewHost host(QStringLiteral("SessionIdentityLine.qml"), {{"model", QVariant::fromValue(line.model.get())}});
    for (const char* hidden : {"statusDot", "conversationDisclosure", "identityTitle", "stateWord"}) {
        EXPECT_FALSE(host.item(hidden) && host.item(hidden)->isVisible()) << hidden;
    }
    QQuickItem* swatch = host.item("workspaceSwatch");
    ASSERT_TRUE(swatch && swatch->isVisible());
    // The caption is the workspace slug in capitals, and the session's name moves to an item of
    // its own, as identityTitle is hidden in an ask row.
    EXPECT_EQ(host.item("askCaption")->property("text").toString(), QStringLiteral("SKERROW"));
    EXPECT_EQ(host.item("askSessionName")->property("text").toString(), QStringLiteral("Fix login"));
    EXPECT_LT(swatch->x(), host.item("askCaption")->x());
    const QImage image = host.grab(QStringLiteral("SessionIdentityLine-askRow"));
    // The expected hue is computed from the same slug as the inputs carry, so a swatch coloured
    // for another workspace would differ.
    EXPECT_TRUE(near(image.pixelColor(host.at(swatch, QPointF(3.5, 3.5))), qColor(TorvelTheme::workspaceHue("skerrow")), 6));
}

} // namespace
