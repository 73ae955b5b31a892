/*
 * Hosts one QML view in a real window for the view tests and gives them ways to find its items,
 * change its properties, send it mouse events and grab its picture. The host loads the view and
 * shows it; set, click and hover then end in settle(), which runs the event loop and a polish
 * pass, so the state can be read straight afterwards. The fixture picks the renderer before its
 * suite runs and the language before each test.
 */
#include "TorvelTests/Chrome/ChromeViewHost.h"

#include "Torvel/L10n/L10n.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>

#include <cmath>

namespace torvel::testing {

QString artefactFolder() {
    // The test binary sits in <build>/Tests/TorvelTests.
    QDir folder(QCoreApplication::applicationDirPath());
    // Two steps up lead from the binary's folder to the build folder: <build>/Tests/TorvelTests
    // becomes <build>.
    folder.cdUp();
    folder.cdUp();
    // Saving an image does not create missing folders, so the folder is made here. An existing one
    // is left as it is.
    folder.mkpath(QStringLiteral("Testing/artefacts"));
    return folder.filePath(QStringLiteral("Testing/artefacts"));
}

QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

QColor over(const ThemeColor& color, const ThemeColor& background) { return qColor(color.composited(background)); }

// Compares channel by channel and leaves alpha out. With the tolerance of 2, a red of 100 matches
// 102 but not 103, however close the other channels are.
bool near(const QColor& actual, const QColor& expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// Gives the form #rrggbb, without alpha, for the messages of failed expectations.
std::string describe(const QColor& color) { return color.name().toStdString(); }

// Searches depth first and returns the first match: a child is tested before its own children, and
// they before its next sibling. The starting item itself is not tested. A null start gives null,
// so searches can be chained.
QQuickItem* findItem(QQuickItem* under, const QString& name) {
    if (!under) return nullptr;
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == name) return child;
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

// Collects in the same order as findItem but does not stop at a match, so an item nested in
// another of that name is found too. The start must not be null; items() checks its root first.
void collectItems(QQuickItem* under, const QString& name, std::vector<QQuickItem*>& found) {
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == name) found.push_back(child);
        collectItems(child, name, found);
    }
}

// A missing item gives a text of its own, so a comparison fails with a readable message and not
// with a crash.
QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<missing>"); }

QStringList ids(int count, const QString& prefix) {
    QStringList list;
    for (int index = 0; index < count; ++index) list << prefix + QString::number(index);
    return list;
}

ViewHost::ViewHost(const QString& file, const QVariantMap& properties, QSize size) {
    view = std::make_unique<QQuickView>();
    // Where the app's view modules sit, as the panel's engine has it.
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view->setColor(qColor(TorvelTheme::panelBottom));
    // Without a size the view takes the root's own size, for views that size themselves.
    view->setResizeMode(size.isEmpty() ? QQuickView::SizeViewToRootObject : QQuickView::SizeRootObjectToView);
    // Initial properties are used while the root is being created, so they must be set before the
    // source is.
    view->setInitialProperties(properties);
    view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Torvel/") + file));
    // Load errors become test failures with their QML text. The constructor goes on after them,
    // and root() is then null.
    for (const QQmlError& error : view->errors()) ADD_FAILURE() << error.toString().toStdString();
    if (!size.isEmpty()) view->resize(size);
    view->show();
    settle();
}

QQuickItem* ViewHost::item(const char* name) const {
    // findItem tests only what lies below its start, so the root is compared here first.
    if (root() && root()->objectName() == QLatin1String(name)) return root();
    return findItem(root(), QString::fromLatin1(name));
}

std::vector<QQuickItem*> ViewHost::items(const char* name) const {
    std::vector<QQuickItem*> found;
    if (root()) collectItems(root(), QString::fromLatin1(name), found);
    return found;
}

void ViewHost::set(const char* property, const QVariant& value) {
    root()->setProperty(property, value);
    settle();
}

void ViewHost::settle() const {
    const auto turns = [] {
        // An event handled in one round may post others, which a later round picks up. The rounds
        // do not wait, so slower work, such as an image still loading, needs a wait of its own.
        for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
    };
    turns();
    // Layouts and positioners place their items in the window's polish pass, which otherwise runs
    // only with a frame the window's own timer brings, maybe after these turns: a settled view has
    // been polished and drawn. A grab does both now, without giving animations time to run.
    view->grabWindow();
    // What the polish pass set going (a report a turn later, a replayed layout request) runs too.
    turns();
}

// Draws a fresh frame but does not settle first; call settle() before it if something changed
// outside the host's own methods.
QImage ViewHost::grab(const QString& artefactName) const {
    QImage image = view->grabWindow();
    image.save(QDir(artefactFolder()).filePath(artefactName + QStringLiteral(".png")));
    return image;
}

QPointF ViewHost::centreOf(QQuickItem* target) const {
    return target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
}

void clickAt(QWindow& window, QPointF at, Qt::KeyboardModifiers modifiers, Qt::MouseButton button) {
    // On the press the button counts as held; on the release the held buttons are none. Both are
    // sent to the window, which picks the item under the point, so an item covering the target
    // gets the click instead.
    QMouseEvent press(QEvent::MouseButtonPress, at, window.mapToGlobal(at.toPoint()), button, button, modifiers);
    QCoreApplication::sendEvent(&window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, window.mapToGlobal(at.toPoint()), button, Qt::NoButton,
                        modifiers);
    QCoreApplication::sendEvent(&window, &release);
}

void ViewHost::click(QQuickItem* target, Qt::KeyboardModifiers modifiers, Qt::MouseButton button) {
    clickAt(*view, centreOf(target), modifiers, button);
    settle();
}

void ViewHost::hover(QQuickItem* target) {
    const QPointF at = centreOf(target);
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at.toPoint()), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &move);
    settle();
}

void ViewHost::unhover() {
    const QPointF away(-100, -100);
    QMouseEvent move(QEvent::MouseMove, away, view->mapToGlobal(away.toPoint()), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &move);
    settle();
}

// The graphics API has to be chosen before the first window sets up its rendering, hence once for
// the suite and not in each test.
void ChromeViewTest::SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

// The language belongs to the shared L10n of the whole process, so it is set anew before each
// test.
void ChromeViewTest::SetUp() { L10n::shared().setLanguage("en"); }

} // namespace torvel::testing
