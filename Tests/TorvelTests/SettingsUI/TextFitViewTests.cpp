#include "Support/QuickViewHost.h"
#include "Support/TemporaryHome.h"
#include "Support/TemporarySettings.h"
#include "Torvel/Card/Views/SessionCardModel.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "Torvel/SettingsUI/SettingsShellModel.h"
#include "TorvelCore/SettingsUI/SettingsPage.h"
#include "TorvelCore/SettingsUI/SettingsWindowSize.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include <set>
#include <string>
#include <vector>

namespace torvel {
namespace {

// The texts whose Parts cut them at their tail: the sample card's one-line reply and progress
// words on the Cards page, and the place in the queue of a card's approval row, which gives way to
// the tool's name.
const std::set<QString>& cutByDesign() {
    static const std::set<QString> names{QStringLiteral("previewReply"), QStringLiteral("progressWordLine"),
                                         QStringLiteral("approvalQueueLead")};
    return names;
}

// Every visible text under `under` that its layout cut short where its Part does not cut it.
void collectCut(QQuickItem* under, std::vector<QQuickItem*>& cut) {
    for (QQuickItem* child : under->childItems()) {
        if (!child->isVisible()) continue;
        const QVariant truncated = child->property("truncated");
        if (truncated.isValid() && truncated.toBool() && child->metaObject()->indexOfProperty("elide") >= 0 &&
            !cutByDesign().contains(child->objectName()))
            cut.push_back(child);
        collectCut(child, cut);
    }
}

std::string describe(QQuickItem* text) {
    return (text->objectName().isEmpty() ? std::string("<unnamed>") : text->objectName().toStdString()) + " \"" +
           text->property("text").toString().toStdString() + "\" in " + std::to_string(int(text->width())) + " px";
}

void expectWhole(QQuickItem* root, const std::string& where) {
    std::vector<QQuickItem*> cut;
    collectCut(root, cut);
    for (QQuickItem* text : cut) ADD_FAILURE() << where << ": " << describe(text);
}

// Each of the languages the app ships, chosen in turn; the system's choice again afterwards.
class TextFit : public ::testing::Test {
protected:
    TextFit() { SettingsManager::registerDefaults(*settings.defaults); }
    ~TextFit() override { L10n::shared().setLanguage(std::string(L10n::systemChoice)); }

    testing::TemporaryHome home{"torvel-text-fit"};
    testing::TemporarySettings settings;
};

TEST_F(TextFit, everySettingsPageShowsItsWordsWholeInEveryLanguage) {
    SettingsNavigation navigation;
    SettingsShellModel shell{L10n::shared(), navigation, {}};
    // The window as it opens on a full-HD screen.
    const SettingsWindowSize size = SettingsWindowSize::forScreen(SettingsWindowSize::Screen{1920, 1080});
    testing::QuickViewHost view("Torvel.SettingsUI", "SettingsView.qml",
                                QVariantMap{{"shell", QVariant::fromValue(static_cast<QObject*>(&shell))}},
                                QColor(Qt::white), QSize(int(size.width), int(size.height)));
    for (const std::string_view language : L10n::languageCodes()) {
        L10n::shared().setLanguage(std::string(language));
        for (const SettingsPage page : SettingsPages::allCases()) {
            const std::string_view raw = SettingsPages::rawValue(page);
            shell.setSelectedPage(QString::fromLatin1(raw.data(), qsizetype(raw.size())));
            view.settle();
            expectWhole(view.root(), std::string(language) + " " + std::string(raw));
        }
    }
}

// An ask's card in the panel: its tool's name stays whole beside the keys in every language.
TEST_F(TextFit, theCardsApprovalRowKeepsTheToolsNameInEveryLanguage) {
    testing::AppStateTestStore fixture;
    fixture.addCard("ask").userDisplayName = "Deploy";
    fixture.store->handlePermissionRequest(
        testing::AppStateTestStore::event("PermissionRequest", {{"session_id", "ask"},
                                                                {"tool_name", "WebFetch"},
                                                                {"tool_input", {{"url", "https://example.com"}}}}),
        "conn:ask", fixture.slot("ask"));
    for (const std::string_view language : L10n::languageCodes()) {
        L10n::shared().setLanguage(std::string(language));
        SessionCardModel model(fixture.appState(), "ask", {});
        testing::ViewHost card(QStringLiteral("Card/SessionCard.qml"),
                               QVariantMap{{"model", QVariant::fromValue(&model)}}, QSize());
        QQuickItem* tool = card.item("approvalQueueTool");
        ASSERT_TRUE(tool) << language;
        EXPECT_TRUE(tool->property("text").toString().endsWith(QStringLiteral("WebFetch"))) << language;
        expectWhole(card.root(), std::string(language) + " approval row");
        if (language == "de") card.grab(QStringLiteral("TextFit-approval-row-de"));
    }
}

} // namespace
} // namespace torvel
