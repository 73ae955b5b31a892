#include "Torvel/SettingsUI/SettingsWindow.h"

#include "Torvel/Analytics/UsageStatistics.h"
#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "Torvel/SettingsUI/SettingsShellModel.h"
#include "Torvel/SettingsUI/Usage/UsageSettingsStore.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+CustomAgents.h"
#include "TorvelCore/SettingsUI/AgentsPresence.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTimer>

namespace torvel {

namespace {

SettingsSearch::ConditionalRowFacts searchFacts() {
    SettingsSearch::ConditionalRowFacts facts;
    // The About page's help rows and What's New entry are not shown in this build, so their texts
    // are not searched.
    facts.absentAgentCount = AgentsPresence::read(HookInstaller::appHost()).notOnThisComputerCount();
    facts.usageStatisticsCanBeSent = UsageStatistics::shared().buildAllowsSending();
    const UsageSettingsStore usage = UsageSettingsStore::live();
    for (const AccountMeter& meter : usage.accountMeters()) {
        facts.hasCodexMeter = facts.hasCodexMeter || meter.provider == MeterProvider::codex;
        facts.hasTokenCounts = facts.hasTokenCounts || meter.tokensCounted;
    }
    facts.hasEnvironmentLines = !usage.environmentLines().empty();
    return facts;
}

SettingsSearch::AgentNames agentNames() {
    const InstallerHost host = HookInstaller::appHost();
    SettingsSearch::AgentNames names;
    names.builtIn = ConfigInstaller::builtInCLINames(host);
    for (const CLIConfig& custom : ConfigInstaller::customCLIs(host)) names.custom.push_back(custom.name);
    return names;
}

// Whether a key the window's views left unused closes the window: Ctrl+W always, Esc unless a text
// field holds the focus. An open menu or picker takes its Esc before the window sees it.
bool closesWindow(const QKeyEvent& key, const QQuickItem* focused) {
    if (key.key() == Qt::Key_W && key.modifiers() == Qt::ControlModifier) return true;
    if (key.key() != Qt::Key_Escape || key.modifiers() != Qt::NoModifier) return false;
    return !focused || !(focused->inherits("QQuickTextInput") || focused->inherits("QQuickTextEdit"));
}

// Closing the window hands it back to the controller instead of hiding it.
class SettingsQuickView final : public QQuickView {
public:
    SettingsQuickView(QQmlEngine* engine, std::function<void()> closing) : QQuickView(engine, nullptr), onClosing(std::move(closing)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QQuickView::keyPressEvent(event);
        if (event->isAccepted() || !closesWindow(*event, activeFocusItem())) return;
        event->accept();
        // Once this key's delivery has unwound, as the title bar's close would come.
        QTimer::singleShot(0, this, [this] { close(); });
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::Close && onClosing) {
            const auto closing = onClosing;
            onClosing = nullptr;
            const bool handled = QQuickView::event(event);
            closing();
            return handled;
        }
        return QQuickView::event(event);
    }

private:
    std::function<void()> onClosing;
};

} // namespace

SettingsWindow::SettingsWindow(QObject* parent) : QObject(parent) {}

SettingsWindow::~SettingsWindow() = default;

SettingsWindow& SettingsWindow::shared() {
    static auto* window = new SettingsWindow();
    return *window;
}

std::optional<SettingsWindowSize::Screen> SettingsWindow::mainScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty()) screen = QGuiApplication::screens().first();
    if (!screen) return std::nullopt;
    return SettingsWindowSize::Screen{static_cast<double>(screen->geometry().width()),
                                      static_cast<double>(screen->geometry().height())};
}

void SettingsWindow::show() {
    if (!view) build();
    view->show();
    view->raise();
    view->requestActivate();
}

void SettingsWindow::build() {
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Pages look their texts up with the engine's language (`Qt.uiLanguage`), so a language
    // switch relabels the open window in place.
    const auto followLanguage = [engine = engine.get()] {
        engine->setUiLanguage(QString::fromStdString(L10n::shared().currentEffectiveLanguage()));
    };
    followLanguage();
    QObject::connect(&L10n::shared(), &L10n::languageChanged, engine.get(), followLanguage);
    shellModel = std::make_unique<SettingsShellModel>(
        L10n::shared(), SettingsNavigation::shared(),
        SettingsShellModel::Sources{.facts = searchFacts, .agentNames = agentNames,
                                    .updateTitle = [this](const QString& title) { updateTitle(title); }});

    view = std::make_unique<SettingsQuickView>(engine.get(), [this] { closing(); });
    view->setTitle(QString::fromStdString(L10n::shared()["settings_title"]));
    view->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    const auto screen = mainScreen();
    const SettingsWindowSize size = SettingsWindowSize::forScreen(screen);
    const QSize content(static_cast<int>(size.width), static_cast<int>(size.height));
    // Fixed size: the window cannot be resized.
    view->setMinimumSize(content);
    view->setMaximumSize(content);
    view->resize(content);
    if (QScreen* target = QGuiApplication::primaryScreen()) {
        const QRect frame = target->geometry();
        view->setPosition(frame.x() + (frame.width() - content.width()) / 2, frame.y() + (frame.height() - content.height()) / 2);
    }
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setInitialProperties({{QStringLiteral("shell"), QVariant::fromValue(static_cast<QObject*>(shellModel.get()))}});
    view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Torvel/SettingsUI/SettingsView.qml")));
}

void SettingsWindow::updateTitle(const QString& title) {
    if (view) view->setTitle(title);
}

void SettingsWindow::whenClosed(std::function<void()> closed) {
    if (!view) {
        closed();
        return;
    }
    closeWaiters.push_back(std::move(closed));
}

void SettingsWindow::closing() {
    // First the window goes (so a waiter that opens settings builds a new one), then, on the next
    // turn of the loop, the waiters run in the order they came.
    QTimer::singleShot(0, this, [this] {
        if (QQuickView* closed = view.release()) closed->deleteLater();
        if (SettingsShellModel* shell = shellModel.release()) shell->deleteLater();
        if (QQmlEngine* old = engine.release()) old->deleteLater();
        QTimer::singleShot(0, this, [this] { releaseCloseWaiters(); });
    });
}

void SettingsWindow::releaseCloseWaiters() {
    std::vector<std::function<void()>> waiting;
    waiting.swap(closeWaiters);
    for (const auto& waiter : waiting) waiter();
}

} // namespace torvel
