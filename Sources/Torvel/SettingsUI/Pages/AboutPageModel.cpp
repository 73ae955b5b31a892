/*
 * Backs the About page with its version line, update switch, release notes, help links and the
 * actions behind its buttons. The actions pass straight to the services given at construction, and
 * one whose service is not set does nothing. The update switch mirrors the updater, which is read
 * at construction and again after each write. Release notes load in the background each time the
 * page appears, and `notes` and `releaseNotesRead` together tell the view how far that has got.
 */
#include "Torvel/SettingsUI/Pages/AboutPageModel.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/Platform/QtMainExecutor.h"
#include "Torvel/SettingsUI/Pages/AppLogo.h"
#include "Torvel/SettingsUI/SettingsBackground.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "Torvel/Shell/AppVersion.h"
#include "Torvel/Shell/UpdaterControls.h"
#include "TorvelCore/SettingsUI/AboutLinks.h"
#include "TorvelCore/SettingsUI/ChangelogLoader.h"
#include "TorvelCore/SettingsUI/ReleaseNotes.h"

#include <QPointer>
#include <QVariantMap>

namespace torvel {

// The parameter has been moved from, so the body goes through `this->services`. Without an updater
// there is nothing to read and `autoChecks` keeps its initial value.
AboutPageModel::AboutPageModel(Services services, QObject* parent) : QObject(parent), services(std::move(services)) {
    if (updaterPresent()) autoChecks = this->services.window->updaterControls->automaticallyChecksForUpdates();
}

// With no localiser the key itself becomes the text, so the page still shows something.
std::string AboutPageModel::localized(std::string_view key) const {
    return services.l10n ? (*services.l10n)[key] : std::string(key);
}

// The second argument is not read. A QML binding that passes a changing value there is still
// evaluated again when that value changes.
QString AboutPageModel::text(const QString& key, const QString&) const { return QString::fromStdString(localized(key.toStdString())); }

QString AboutPageModel::versionLine() const {
    return QString::fromStdString(L10n::format(localized("about_version"), {AppVersion::current(), AppVersion::build()}));
}

// Guards each use of `updaterControls` in this class, covering both a missing window and a window
// without an updater.
bool AboutPageModel::updaterPresent() const { return services.window && services.window->updaterControls; }

// Separate from updaterPresent(): the window may offer a manual check without the automatic
// switch, or the reverse.
bool AboutPageModel::canCheckForUpdates() const { return services.window && services.window->checkForUpdates; }

void AboutPageModel::setAutoCheck(bool on) {
    if (updaterPresent()) {
        services.window->updaterControls->setAutomaticallyChecksForUpdates(on);
        // Read back rather than copied from `on`, so the page shows what the updater actually
        // holds.
        autoChecks = services.window->updaterControls->automaticallyChecksForUpdates();
    } else {
        autoChecks = false;
    }
    // Sent even when the value is unchanged, so a switch the user has just flipped returns to the
    // true state if the updater did not take it.
    Q_EMIT autoCheckChanged();
}

QString AboutPageModel::updatesFootnote() const {
    return updaterPresent() ? QString() : QString::fromStdString(localized("about_auto_check_unavailable"));
}

QString AboutPageModel::whatsNewTitle() const {
    if (!services.whatsNew) return {};
    return QString::fromStdString(L10n::format(localized("about_whats_new"), {services.whatsNew->version}));
}

void AboutPageModel::openWhatsNew() {
    if (services.whatsNew && services.openWhatsNew) services.openWhatsNew(*services.whatsNew);
}

// Notes win over the flag. "none" covers both a text that could not be read and a text without a
// section for this version.
QString AboutPageModel::releaseNotesState() const {
    if (!notes.isEmpty()) return QStringLiteral("present");
    return releaseNotesRead ? QStringLiteral("none") : QStringLiteral("loading");
}

QVariantList AboutPageModel::helpRows() const {
    const AboutLinks::Endpoints& endpoints = AboutLinks::shipped();
    QVariantList rows;
    const auto add = [&rows, this](std::string_view title, std::string_view trailing, const std::optional<std::string>& url) {
        // A link that cannot be built drops its whole row, so the view gets no row without a
        // target.
        if (!url) return;
        rows.append(QVariantMap{{QStringLiteral("title"), QString::fromStdString(localized(title))},
                                {QStringLiteral("trailing"), trailing.empty() ? QString() : QString::fromStdString(localized(trailing))},
                                {QStringLiteral("url"), QString::fromStdString(*url)}});
    };
    // Turns a failed address check into an empty optional, which `add` then skips.
    const auto web = [](const std::string& address) {
        return AboutLinks::isWebURL(address) ? std::optional<std::string>(address) : std::nullopt;
    };
    const std::string version = AppVersion::current();
    const std::string build = AppVersion::build();
    add("about_website", "", web(endpoints.website));
    add("about_creator", "about_creator_name", web(endpoints.creatorPage));
    add("about_report_bug", "about_github", AboutLinks::bugReportURL(endpoints.newIssueForm, version, build));
    add("about_send_feedback", "",
        AboutLinks::mailURL(endpoints.supportMail, L10n::format(localized("about_feedback_subject"), {version, build}), ""));
    // The mail link is built only as a test of the address; the row itself carries the support
    // address as configured.
    add("about_support", "", AboutLinks::mailURL(endpoints.supportMail, "", "")
                                 ? std::optional<std::string>(endpoints.supportMail)
                                 : std::nullopt);
    return rows;
}

// Each appearance starts over. The old notes are cleared and the change is announced before the
// load begins, so the view shows "loading" and not the earlier text.
void AboutPageModel::appeared() {
    releaseNotesRead = false;
    notes.clear();
    Q_EMIT releaseNotesChanged();
    ChangelogLoader::loadText(services.readReleaseNotes, runOffMainThread, QtMainExecutor::shared(),
                              [page = QPointer<AboutPageModel>(this)](std::optional<std::string> text) {
                                  // The load can outlast the page. The QPointer turns null when
                                  // the page is destroyed, where a captured `this` would dangle.
                                  if (!page) return;
                                  // Picks the section for the running version and build. No text
                                  // or no matching section leaves `notes` empty.
                                  const auto section = text ? ReleaseNotes::currentSection(*text, AppVersion::current(),
                                                                                           AppVersion::build())
                                                            : std::nullopt;
                                  if (section) page->notes = QString::fromStdString(*section);
                                  // Set on failure too, or the state would stay at "loading" for
                                  // good.
                                  page->releaseNotesRead = true;
                                  Q_EMIT page->releaseNotesChanged();
                              });
}

// Read afresh on each call; a missing reader and a failed read both give an empty string.
QString AboutPageModel::notices() const {
    const auto text = services.readNotices ? services.readNotices() : std::nullopt;
    return text ? QString::fromStdString(*text) : QString();
}

void AboutPageModel::checkForUpdates() {
    if (canCheckForUpdates()) services.window->checkForUpdates();
}

void AboutPageModel::open(const QString& url) {
    if (services.openURL) services.openURL(url);
}

void AboutPageModel::quit() {
    if (services.quit) services.quit();
}

void AboutPageModel::exportDiagnostics(QWindow* over) {
    if (services.exportDiagnostics) services.exportDiagnostics(over);
}

// Without an icon the view gets an empty URL.
QUrl AboutPageModel::logo() const { return AppLogo::resolvedIcon().value_or(QUrl()); }

} // namespace torvel
