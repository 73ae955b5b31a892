#include "Torvel/Chrome/ChromeBridge.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Chrome/LimitNoticeBox.h"
#include "Torvel/Chrome/PanelTooltipCenter.h"
#include "TorvelCore/Support/UUID.h"
#include "Support/TemporarySettings.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace torvel;

// Collects what a view's signal carried.
class SignalRecorder : public QObject {
    Q_OBJECT
public:
    QVariantList values;
    int count = 0;
public Q_SLOTS:
    void record() { ++count; }
    void recordValue(const QVariant& value) {
        ++count;
        values.push_back(value);
    }
    void recordReal(double value) { recordValue(value); }
};

QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

// The colour as it shows over an opaque background.
QColor over(const ThemeColor& color, const ThemeColor& background) { return qColor(color.composited(background)); }

bool near(const QColor& actual, const QColor& expected, int tolerance = 2) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

std::string describe(const QColor& color) { return color.name().toStdString(); }

QString artefactFolder() {
    // The test binary sits in <build>/Tests/TorvelTests.
    QDir folder(QCoreApplication::applicationDirPath());
    folder.cdUp();
    folder.cdUp();
    folder.mkpath(QStringLiteral("Testing/artefacts"));
    return folder.filePath(QStringLiteral("Testing/artefacts"));
}

// Repeater delegates are children in the item tree only, so the search walks that tree.
QQuickItem* findItem(QQuickItem* under, const QString& name) {
    if (!under) return nullptr;
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == name) return child;
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

void collectItems(QQuickItem* under, const QString& name, std::vector<QQuickItem*>& found) {
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == name) found.push_back(child);
        collectItems(child, name, found);
    }
}

// One chrome view loaded offscreen on the software renderer, over the panel's foot colour.
class ViewHost {
public:
    ViewHost(const QString& file, const QVariantMap& properties, QSize size) {
        view = std::make_unique<QQuickView>();
        ChromeBridge::install(*view->engine());
        view->setColor(qColor(TorvelTheme::panelBottom));
        // Without a size the view takes the root's own size, for views that size themselves.
        view->setResizeMode(size.isEmpty() ? QQuickView::SizeViewToRootObject : QQuickView::SizeRootObjectToView);
        view->setInitialProperties(properties);
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Torvel/Chrome/") + file));
        for (const QQmlError& error : view->errors()) ADD_FAILURE() << error.toString().toStdString();
        if (!size.isEmpty()) view->resize(size);
        view->show();
        settle();
    }

    QQuickItem* root() const { return view->rootObject(); }

    QQuickItem* item(const char* name) const {
        if (root() && root()->objectName() == QLatin1String(name)) return root();
        return findItem(root(), QString::fromLatin1(name));
    }

    std::vector<QQuickItem*> items(const char* name) const {
        std::vector<QQuickItem*> found;
        if (root()) collectItems(root(), QString::fromLatin1(name), found);
        return found;
    }

    void set(const char* property, const QVariant& value) {
        root()->setProperty(property, value);
        settle();
    }

    void settle() const {
        for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
    }

    // Grabs the window and keeps it as an artefact a person can look at.
    QImage grab(const QString& artefactName) const {
        QImage image = view->grabWindow();
        image.save(QDir(artefactFolder()).filePath(artefactName + QStringLiteral(".png")));
        return image;
    }

    QPointF centreOf(QQuickItem* target) const {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    }

    void click(QQuickItem* target, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) {
        const QPointF at = centreOf(target);
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at.toPoint()), button, button, modifiers);
        QCoreApplication::sendEvent(view.get(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at.toPoint()), button, Qt::NoButton,
                            modifiers);
        QCoreApplication::sendEvent(view.get(), &release);
        settle();
    }

    std::unique_ptr<QQuickView> view;
};

QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<missing>"); }

QStringList ids(int count, const QString& prefix) {
    QStringList list;
    for (int index = 0; index < count; ++index) list << prefix + QString::number(index);
    return list;
}

class ChromeViews : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override { L10n::shared().setLanguage("en"); }

    torvel::testing::TemporarySettings settings;
};

TEST_F(ChromeViews, tabBarAlwaysShowsAllAndWorkingAndCapsCounts) {
    struct Case {
        QStringList visible;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    const std::vector<Case> cases{
        {{}, {"tab-all", "tab-working"}, {"tab-pending", "tab-done", "tab-priority"}},
        {{"done"}, {"tab-all", "tab-working", "tab-done"}, {"tab-pending", "tab-priority"}},
        {{"pending", "done", "priority"}, {"tab-all", "tab-working", "tab-pending", "tab-done", "tab-priority"}, {}},
    };
    for (const Case& test : cases) {
        ViewHost host(QStringLiteral("PanelTabBar.qml"),
                      {{"visibleTabs", test.visible}, {"selection", QStringList{QStringLiteral("pending")}}},
                      QSize(620, 39));
        QQuickItem* group = host.item("tabGroupComfortable");
        ASSERT_NE(group, nullptr);
        for (const char* name : test.shown) {
            EXPECT_NE(findItem(group, QLatin1String(name)), nullptr) << name;
        }
        for (const char* name : test.hidden) {
            EXPECT_EQ(findItem(group, QLatin1String(name)), nullptr) << name;
        }
    }

    QVariantMap membership{{"working", ids(120, "w")}, {"done", ids(7, "d")}, {"pending", QStringList{}}};
    ViewHost host(QStringLiteral("PanelTabBar.qml"),
                  {{"membership", membership},
                   {"visibleTabs", QStringList{"pending", "done"}},
                   {"selection", QStringList{"working"}},
                   {"archivedCount", 3}},
                  QSize(620, 39));
    EXPECT_DOUBLE_EQ(host.root()->implicitHeight(), 39);
    EXPECT_DOUBLE_EQ(host.item("tabRow")->height(), 37);
    QQuickItem* group = host.item("tabGroupComfortable");
    ASSERT_TRUE(group->isVisible());
    QQuickItem* working = findItem(group, QStringLiteral("tab-working"));
    QQuickItem* all = findItem(group, QStringLiteral("tab-all"));
    ASSERT_NE(working, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(textOf(findItem(findItem(working, QStringLiteral("tabLine")), QStringLiteral("tabCount"))),
              QStringLiteral("99+"));
    EXPECT_FALSE(findItem(findItem(all, QStringLiteral("tabLine")), QStringLiteral("tabCount"))->isVisible());
    EXPECT_DOUBLE_EQ(working->height(), 28);

    // The selected tab stands on its key, tinted with the tab's colour.
    const QImage image = host.grab(QStringLiteral("PanelTabBar"));
    const QPointF sample = working->mapToScene(QPointF(3, working->height() * 0.7));
    const QColor expected = over(TorvelTheme::tabKeyFill(TorvelTheme::tabIdentity(PanelTab::working)),
                                 TorvelTheme::panelBottom);
    const QColor actual = image.pixelColor(sample.toPoint());
    EXPECT_TRUE(near(actual, expected)) << describe(actual) << " vs " << describe(expected);
    // An unselected tab at rest has no backing.
    QQuickItem* done = findItem(group, QStringLiteral("tab-done"));
    const QColor bare = image.pixelColor(done->mapToScene(QPointF(3, done->height() * 0.7)).toPoint());
    EXPECT_TRUE(near(bare, qColor(TorvelTheme::panelBottom))) << describe(bare);
}

TEST_F(ChromeViews, tabFacesKeepTheirWidthWhateverTheCountOrSelection) {
    auto workingWidth = [](int count, bool selected) {
        ViewHost host(QStringLiteral("TabFace.qml"),
                      {{"tab", "working"},
                       {"word", "Working"},
                       {"count", count},
                       {"countText", QString::number(count)},
                       {"selected", selected}},
                      QSize(120, 28));
        return host.root()->width();
    };
    const double reference = workingWidth(7, false);
    EXPECT_DOUBLE_EQ(workingWidth(70, false), reference);
    EXPECT_DOUBLE_EQ(workingWidth(7, true), reference);
    EXPECT_DOUBLE_EQ(workingWidth(70, true), reference);
}

TEST_F(ChromeViews, tabBarPressesReportOnlyChangedSelections) {
    struct Case {
        QStringList selection;
        const char* tab;
        Qt::KeyboardModifiers modifiers;
        bool invertClick;
        std::optional<QStringList> reported;
    };
    const std::vector<Case> cases{
        {{"working", "priority"}, "tab-done", Qt::NoModifier, false, QStringList{"done"}},
        {{"working", "priority"}, "tab-done", Qt::ControlModifier, false, QStringList{"working", "done", "priority"}},
        {{"done"}, "tab-done", Qt::ControlModifier, false, QStringList{}},
        {{"working"}, "tab-done", Qt::NoModifier, true, QStringList{"working", "done"}},
        {{}, "tab-all", Qt::NoModifier, false, std::nullopt},
    };
    for (const Case& test : cases) {
        ViewHost host(QStringLiteral("PanelTabBar.qml"),
                      {{"visibleTabs", QStringList{"pending", "done", "priority"}},
                       {"selection", test.selection},
                       {"invertClick", test.invertClick}},
                      QSize(620, 39));
        SignalRecorder recorder;
        QObject::connect(host.root(), SIGNAL(selectionPressed(QVariant)), &recorder, SLOT(recordValue(QVariant)));
        QQuickItem* tab = findItem(host.item("tabGroupComfortable"), QLatin1String(test.tab));
        ASSERT_NE(tab, nullptr);
        host.click(tab, test.modifiers);
        if (!test.reported) {
            EXPECT_EQ(recorder.count, 0) << test.tab;
        } else {
            ASSERT_EQ(recorder.count, 1) << test.tab;
            EXPECT_EQ(recorder.values.front().toStringList(), *test.reported) << test.tab;
        }
    }
}

TEST_F(ChromeViews, tabRowCentresTheGroupAndFallsBackToTightNearTheDoor) {
    ViewHost wide(QStringLiteral("PanelTabBar.qml"), {{"visibleTabs", QStringList{"pending", "done"}}}, QSize(620, 39));
    QQuickItem* comfortable = wide.item("tabGroupComfortable");
    QQuickItem* door = wide.item("tabBarDoor");
    EXPECT_TRUE(comfortable->isVisible());
    EXPECT_NEAR(comfortable->x() + comfortable->width() / 2, 310, 0.5);
    EXPECT_NEAR(door->x() + door->width(), 620 - 12, 0.01);

    const double natural = comfortable->width();
    const double doorWidth = door->width();
    // Too narrow to keep the door's room on both sides of the roomy group.
    const int narrow = static_cast<int>((doorWidth + 20) * 2 + natural - 10);
    ViewHost tight(QStringLiteral("PanelTabBar.qml"), {{"visibleTabs", QStringList{"pending", "done"}}},
                   QSize(narrow, 39));
    QQuickItem* tightGroup = tight.item("tabGroupTight");
    EXPECT_TRUE(tightGroup->isVisible());
    EXPECT_FALSE(tight.item("tabGroupComfortable")->isVisible());
    EXPECT_LT(tightGroup->width(), natural);
    EXPECT_GE(tightGroup->x(), 12);
    EXPECT_LE(tightGroup->x() + tightGroup->width(), tight.item("tabBarDoor")->x() - 8 + 0.01);
    tight.grab(QStringLiteral("PanelTabBarTight"));
}

TEST_F(ChromeViews, meterProviderMarkKeepsItsSquareWithoutAnIcon) {
    for (const char* provider : {"claude", "codex"}) {
        SCOPED_TRACE(provider);
        ViewHost host(QStringLiteral("MeterProviderMark.qml"), {{"provider", provider}, {"size", 14}}, QSize());
        QQuickItem* mark = host.item("meterProviderMark");
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->width(), 14);
        EXPECT_EQ(mark->height(), 14);
        // No agent icons ship yet: the square stays, drawn empty.
        EXPECT_FALSE(host.item("meterProviderIcon")->isVisible());
    }
}

TEST_F(ChromeViews, briefSurfaceScrollCapsAtItsViewportAndReportsTheNaturalHeight) {
    QQmlEngine engine;
    ChromeBridge::install(engine);
    QQmlComponent scrollComponent(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Torvel/Chrome/BriefSurfaceScroll.qml")));
    QQmlComponent cardComponent(&engine);
    cardComponent.setData("import QtQuick\nRectangle { width: 200 }", QUrl());

    struct Case {
        double cardHeight;
        double expectedHeight;
        bool scrolls;
    };
    for (const Case& c : {Case{300, 120, true}, Case{40, 40, false}}) {
        SCOPED_TRACE(c.cardHeight);
        std::unique_ptr<QObject> scroll(scrollComponent.createWithInitialProperties({{"width", 200}, {"viewport", 120}}));
        ASSERT_TRUE(scroll) << scrollComponent.errorString().toStdString();
        SignalRecorder recorder;
        ASSERT_TRUE(QObject::connect(scroll.get(), SIGNAL(naturalHeight(double)), &recorder, SLOT(recordReal(double))));
        std::unique_ptr<QObject> card(cardComponent.createWithInitialProperties({{"height", c.cardHeight}}));
        ASSERT_TRUE(card) << cardComponent.errorString().toStdString();
        QQuickItem* holder = findItem(qobject_cast<QQuickItem*>(scroll.get()), QStringLiteral("briefSurfaceContent"));
        ASSERT_TRUE(holder);
        qobject_cast<QQuickItem*>(card.get())->setParentItem(holder);
        QCoreApplication::processEvents();

        const auto* area = qobject_cast<QQuickItem*>(scroll.get());
        EXPECT_EQ(area->height(), c.expectedHeight);
        EXPECT_EQ(scroll->property("interactive").toBool(), c.scrolls);
        ASSERT_FALSE(recorder.values.empty());
        EXPECT_EQ(recorder.values.back().toDouble(), c.cardHeight);
        qobject_cast<QQuickItem*>(card.get())->setParentItem(nullptr);
    }
}

TEST_F(ChromeViews, doorKeepsItsRoomAndCapsItsCount) {
    ViewHost host(QStringLiteral("TabBarDoor.qml"), {{"count", 0}}, QSize(80, 28));
    const double emptyWidth = host.root()->implicitWidth();
    EXPECT_GT(emptyWidth, 0);
    EXPECT_FALSE(host.item("doorLiveSeat")->isVisible());
    const QImage empty = host.grab(QStringLiteral("TabBarDoorEmpty"));
    for (int x = 0; x < empty.width(); x += 4) {
        ASSERT_TRUE(near(empty.pixelColor(x, 14), qColor(TorvelTheme::panelBottom))) << x;
    }

    struct Case {
        int count;
        const char* text;
    };
    for (const Case& test : std::vector<Case>{{1, "1"}, {42, "42"}, {250, "99+"}}) {
        host.set("count", test.count);
        EXPECT_TRUE(host.item("doorLiveSeat")->isVisible());
        EXPECT_EQ(textOf(findItem(host.item("doorLiveSeat"), QStringLiteral("doorCount"))),
                  QLatin1String(test.text));
        EXPECT_DOUBLE_EQ(host.root()->implicitWidth(), emptyWidth) << test.count;
    }
    host.grab(QStringLiteral("TabBarDoor"));

    SignalRecorder recorder;
    QObject::connect(host.root(), SIGNAL(openRequested()), &recorder, SLOT(record()));
    host.click(host.item("doorLiveSeat"));
    EXPECT_EQ(recorder.count, 1);
}

TEST_F(ChromeViews, tabLinesSayWhatTheOtherTabsHoldAndWhyTheListIsEmpty) {
    struct Residue {
        int groups;
        int cards;
        const char* text;
    };
    ViewHost residue(QStringLiteral("TabResidueLine.qml"), {}, QSize(360, 24));
    for (const Residue& test : std::vector<Residue>{{3, 12, "3 groups \u00B7 12 cards in other tabs"},
                                                    {1, 0, "1 group in other tabs"},
                                                    {0, 1, "1 card in other tabs"},
                                                    {0, 0, ""}}) {
        residue.set("groups", test.groups);
        residue.set("cards", test.cards);
        EXPECT_EQ(textOf(residue.item("residueText")), QString::fromUtf8(test.text));
    }
    residue.set("groups", 3);
    residue.set("cards", 12);
    QQuickItem* rule = residue.item("residueRule");
    EXPECT_DOUBLE_EQ(rule->height(), 1);
    EXPECT_GE(rule->mapToItem(residue.root(), QPointF(0, 0)).x(), 12);
    residue.grab(QStringLiteral("TabResidueLine"));

    struct Empty {
        QStringList selection;
        const char* text;
    };
    ViewHost empty(QStringLiteral("TabEmptyLine.qml"), {}, QSize(360, 40));
    for (const Empty& test : std::vector<Empty>{{{}, ""},
                                                {{"pending", "done"}, "Nothing in these tabs right now"},
                                                {{"priority"}, "Mark a session as priority from its menu"},
                                                {{"working"}, "Nothing working right now"}}) {
        empty.set("selection", test.selection);
        EXPECT_EQ(textOf(empty.item("emptyText")), QLatin1String(test.text));
    }
    empty.grab(QStringLiteral("TabEmptyLine"));
}

TEST_F(ChromeViews, limitNoticeShowsItsTitleAndReportsBothGestures) {
    ViewHost host(QStringLiteral("LimitNoticeBox.qml"), {{"count", 1}, {"sentence", "Resets at 5 pm"}}, QSize(400, 74));
    EXPECT_EQ(textOf(host.item("limitTitle")), QStringLiteral("At its usage limit"));
    EXPECT_TRUE(host.item("limitSentence")->isVisible());
    EXPECT_EQ(textOf(host.item("limitSentence")), QStringLiteral("Resets at 5 pm"));
    const QImage image = host.grab(QStringLiteral("LimitNoticeBox"));
    QQuickItem* well = host.item("limitGlyphWell");
    EXPECT_DOUBLE_EQ(well->width(), 22);
    const QColor plate = image.pixelColor(QPoint(8, static_cast<int>(host.root()->height()) - 6));
    EXPECT_TRUE(near(plate, qColor(TorvelTheme::wellWarm))) << describe(plate);

    host.set("count", 3);
    host.set("sentence", QVariant());
    EXPECT_EQ(textOf(host.item("limitTitle")), QStringLiteral("3 sessions at their usage limit"));
    EXPECT_FALSE(host.item("limitSentence")->isVisible());

    host.set("isFiltering", true);
    const QImage filtering = host.grab(QStringLiteral("LimitNoticeBoxFiltering"));
    const QColor pressed = filtering.pixelColor(QPoint(8, static_cast<int>(host.root()->height()) - 6));
    EXPECT_TRUE(near(pressed, qColor(LimitNoticeBox::pressedFill()))) << describe(pressed);
    SignalRecorder toggles;
    SignalRecorder dismissals;
    QObject::connect(host.root(), SIGNAL(toggleRequested()), &toggles, SLOT(record()));
    QObject::connect(host.root(), SIGNAL(dismissRequested()), &dismissals, SLOT(record()));
    host.click(host.item("limitPressArea"));
    host.click(host.item("limitClose"));
    EXPECT_EQ(toggles.count, 1);
    EXPECT_EQ(dismissals.count, 1);

}

TEST_F(ChromeViews, justDoneBlockDividesRowsAndKeepsItsCount) {
    struct Case {
        int rows;
        int count;
        std::size_t dividers;
    };
    for (const Case& test : std::vector<Case>{{1, 1, 0}, {3, 3, 2}, {2, 7, 1}}) {
        ViewHost host(QStringLiteral("JustDoneBlock.qml"),
                      {{"title", "Just done"}, {"count", test.count}, {"ids", ids(test.rows, "s")}}, QSize(400, 200));
        std::size_t shown = 0;
        for (QQuickItem* divider : host.items("justDoneDivider")) shown += divider->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, test.dividers) << test.rows;
        EXPECT_EQ(textOf(host.item("justDoneCount")), QString::number(test.count));
        EXPECT_EQ(textOf(host.item("justDoneTitle")), QStringLiteral("JUST DONE"));
        if (test.rows == 3) {
            const QImage image = host.grab(QStringLiteral("JustDoneBlock"));
            QQuickItem* plate = host.item("justDonePlate");
            const QPointF inside = plate->mapToScene(QPointF(4, plate->height() / 2));
            EXPECT_TRUE(near(image.pixelColor(inside.toPoint()), qColor(TorvelTheme::justDonePlateFill)))
                << describe(image.pixelColor(inside.toPoint()));
            EXPECT_DOUBLE_EQ(plate->x(), 8);
            EXPECT_DOUBLE_EQ(plate->width(), 400 - 16);
        }
    }
}

TEST_F(ChromeViews, machinedKeyGrowsWithItsCaptionAndReservesNoLampGap) {
    ViewHost bare(QStringLiteral("MachinedKey.qml"), {{"caption", "Allow"}}, QSize());
    QQuickItem* caption = bare.item("machinedKeyCaption");
    EXPECT_DOUBLE_EQ(bare.root()->height(), 22);
    EXPECT_DOUBLE_EQ(bare.root()->width(), caption->width() + 20);

    ViewHost lit(QStringLiteral("MachinedKey.qml"),
                 {{"caption", "Allow"}, {"lampKind", "lit"}, {"lampColor", qColor(TorvelTheme::working)}},
                 QSize());
    EXPECT_DOUBLE_EQ(lit.root()->width(), bare.root()->width() + 6 + 6);
    const QImage image = lit.grab(QStringLiteral("MachinedKey"));
    QQuickItem* lamp = lit.item("keyLamp");
    const QColor lampPixel = image.pixelColor(lamp->mapToScene(QPointF(3, 3)).toPoint());
    EXPECT_TRUE(near(lampPixel, qColor(TorvelTheme::working), 3)) << describe(lampPixel);
    const QColor well = image.pixelColor(QPoint(4, 11));
    EXPECT_TRUE(near(well, qColor(TorvelTheme::wellFill))) << describe(well);

    ViewHost longer(QStringLiteral("MachinedKey.qml"), {{"caption", "Allow for this whole session"}}, QSize());
    EXPECT_GT(longer.root()->width(), bare.root()->width());
    EXPECT_DOUBLE_EQ(longer.root()->height(), 22);

    SignalRecorder clicks;
    QObject::connect(bare.root(), SIGNAL(clicked()), &clicks, SLOT(record()));
    bare.click(bare.root());
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(ChromeViews, glassSwitchFlipsFromAnywhereInItsSeatAndKeepsItsSize) {
    for (const QSizeF& seat : {QSizeF(54, 24), QSizeF(20, 10)}) {
        ViewHost host(QStringLiteral("GlassSwitch.qml"), {{"seat", seat}, {"reduceMotion", true}}, QSize());
        QQuickItem* body = host.item("glassSwitchBody");
        EXPECT_DOUBLE_EQ(body->width(), 36);
        EXPECT_DOUBLE_EQ(body->height(), 16);
        EXPECT_DOUBLE_EQ(body->x() + 18, seat.width() / 2);
        QQuickItem* knob = host.item("glassSwitchKnob");
        EXPECT_DOUBLE_EQ(knob->x(), 1.5);
        host.click(host.root());
        EXPECT_TRUE(host.root()->property("checked").toBool());
        EXPECT_DOUBLE_EQ(knob->x(), 36 - 1.5 - 21);
        EXPECT_DOUBLE_EQ(host.item("glassSwitchLit")->opacity(), 1);
        EXPECT_DOUBLE_EQ(host.item("glassSwitchUnlit")->opacity(), 0);
        if (seat.width() == 54) {
            const QImage image = host.grab(QStringLiteral("GlassSwitchOn"));
            const QPointF face = body->mapToScene(QPointF(4, 12));
            const QColor lit = qColor(TorvelTheme::working.withAlpha(0.62).composited(TorvelTheme::cardFace));
            EXPECT_TRUE(near(image.pixelColor(face.toPoint()), lit, 3)) << describe(image.pixelColor(face.toPoint()));
            host.click(host.root());
            EXPECT_FALSE(host.root()->property("checked").toBool());
            host.grab(QStringLiteral("GlassSwitchOff"));
        }
    }
}

TEST_F(ChromeViews, dismissButtonShowsOnlyOnAHoveredCard) {
    struct Case {
        bool hovering;
        bool reserves;
        bool visible;
        double width;
        bool cross;
    };
    ViewHost host(QStringLiteral("DismissButton.qml"), {{"zone", "justDone"}}, QSize(16, 16));
    for (const Case& test : std::vector<Case>{{true, false, true, 16, true},
                                              {false, true, true, 16, false},
                                              {false, false, false, 0, false}}) {
        host.set("isHovering", test.hovering);
        host.set("reservesSlot", test.reserves);
        EXPECT_EQ(host.root()->isVisible(), test.visible);
        EXPECT_DOUBLE_EQ(host.root()->width(), test.width);
        EXPECT_EQ(host.item("dismissCross")->isVisible(), test.cross);
    }
    host.set("isHovering", true);
    host.grab(QStringLiteral("DismissButton"));
    SignalRecorder clicks;
    QObject::connect(host.root(), SIGNAL(activated()), &clicks, SLOT(record()));
    host.click(host.root());
    EXPECT_EQ(clicks.count, 1);
    host.set("isHovering", false);
    host.set("reservesSlot", true);
    host.click(host.root());
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(ChromeViews, tooltipBubbleStandsAboveItsAnchorOnlyWhileActive) {
    PanelTooltipCenter center;
    center.schedule = [](double, std::function<void()> work) { work(); };
    ViewHost host(QStringLiteral("PanelTooltipOverlay.qml"),
                  {{"center", QVariant::fromValue(static_cast<QObject*>(&center))}, {"reduceMotion", true}},
                  QSize(300, 200));
    QQuickItem* bubble = host.item("tooltipBubble");
    EXPECT_FALSE(bubble->isVisible());

    center.hover(UUID::random(), "Working on the tests", QRectF(100, 120, 40, 20), true);
    host.settle();
    ASSERT_TRUE(bubble->isVisible());
    EXPECT_EQ(textOf(host.item("tooltipText")), QStringLiteral("Working on the tests"));
    EXPECT_NEAR(bubble->y() + bubble->height(), 120 - 6, 0.01);
    EXPECT_NEAR(bubble->x() + bubble->width() / 2, 120, 0.01);
    const QImage image = host.grab(QStringLiteral("PanelTooltipOverlay"));
    const QColor face = image.pixelColor(bubble->mapToScene(QPointF(3, bubble->height() / 2)).toPoint());
    EXPECT_TRUE(near(face, qColor(TorvelTheme::cardFace))) << describe(face);

    host.set("tooltipsActive", false);
    EXPECT_FALSE(bubble->isVisible());
    host.set("tooltipsActive", true);
    EXPECT_TRUE(bubble->isVisible());
    center.dismiss();
    host.settle();
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(ChromeViews, doneMomentDrawsOnlyTheLightsThatAreOn) {
    ViewHost host(QStringLiteral("DoneMomentLayers.qml"), {{"footGlow", 0.22}}, QSize(300, 80));
    EXPECT_TRUE(findItem(host.item("doneFootLayer"), QStringLiteral("doneFootLight"))->isVisible());
    EXPECT_FALSE(findItem(host.item("doneEdgeLayer"), QStringLiteral("doneEdge"))->isVisible());
    EXPECT_FALSE(findItem(host.item("doneGlowLayer"), QStringLiteral("doneGlow"))->isVisible());
    host.set("edgeGlow", 1.0);
    host.set("glow", 1.0);
    EXPECT_TRUE(findItem(host.item("doneEdgeLayer"), QStringLiteral("doneEdge"))->isVisible());
    const QImage image = host.grab(QStringLiteral("DoneMomentLayers"));
    const QColor edge = image.pixelColor(QPoint(150, 0));
    EXPECT_TRUE(near(edge, qColor(TorvelTheme::justDone), 40)) << describe(edge);
    host.set("live", false);
    EXPECT_FALSE(host.item("doneEdgeLayer")->isVisible());
}

} // namespace

#include "ChromeViewsTests.moc"
