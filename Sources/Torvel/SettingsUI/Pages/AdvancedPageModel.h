#pragma once

#include "Torvel/SettingsUI/AgentHookWrites.h"

#include "Torvel/SettingsUI/UserSettings.h"
#include "Torvel/SettingsUI/Pages/StoreSessions.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace torvel {

class AgentHookMutation;
class CodexCLIQuestionsController;
struct HiddenSessionCounts;
class L10n;

// What the Advanced page does between its controls and the stored settings beyond plain binding:
// the island height, the mascot switch, the auto-approved tools, the Claude Code folder, and the
// Repair section's reinstall and uninstall under the shared hook write gate.
class AdvancedPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(torvel::UserSettings* settings READ settings WRITE setSettings NOTIFY changed)
    // 0 match notch, 1 match menu bar, 2 custom.
    Q_PROPERTY(int notchHeightMode READ notchHeightMode WRITE setNotchHeightMode NOTIFY changed)
    Q_PROPERTY(bool showsCustomHeight READ showsCustomHeight NOTIFY changed)
    Q_PROPERTY(double customHeight READ customHeight WRITE setCustomHeight NOTIFY changed)
    Q_PROPERTY(QString customHeightText READ customHeightText NOTIFY changed)
    Q_PROPERTY(bool animatesMascots READ animatesMascots WRITE setAnimatesMascots NOTIFY changed)
    // {tool, description, on} per tool, in the page's order.
    Q_PROPERTY(QVariantList autoApproveTools READ autoApproveTools NOTIFY changed)
    Q_PROPERTY(QString claudeConfigDir READ claudeConfigDir NOTIFY changed)
    Q_PROPERTY(QString claudeConfigResolved READ claudeConfigResolved NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusChanged)
    Q_PROPERTY(bool statusIsError READ statusIsError NOTIFY statusChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // {name, detail, source} per stored custom agent.
    Q_PROPERTY(QVariantList customCLIs READ customCLIs NOTIFY customCLIsChanged)
    Q_PROPERTY(QStringList customTemplates READ customTemplates CONSTANT)
    // The Codex CLI answers row: the connection's status and, while not connected, where it looked.
    Q_PROPERTY(QString codexCLIStatus READ codexCLIStatus NOTIFY changed)
    Q_PROPERTY(QString codexCLISocketLine READ codexCLISocketLine NOTIFY changed)
    // The Sessions section's counts, each of one hiding rule alone.
    Q_PROPERTY(QString hiddenFoldersCount READ hiddenFoldersCount NOTIFY changed)
    Q_PROPERTY(QString hiddenHeadlessLine READ hiddenHeadlessLine NOTIFY changed)
    Q_PROPERTY(QString returningHiddenLine READ returningHiddenLine NOTIFY changed)

public:
    struct Services {
        AgentHookWrites writes;
        AgentHookMutation* mutation = nullptr;
        L10n* l10n = nullptr;
        // The Claude Code folder in use, written with the home folder as "~".
        std::function<std::string()> claudeConfigShown;
        StoreSessions store;
        // The store's Codex CLI questions controller: the one it made, if any, and the one it
        // makes (or already made) and reconciles with the switch.
        std::function<CodexCLIQuestionsController*()> codexCLIQuestions;
        std::function<CodexCLIQuestionsController*()> startCodexCLIQuestions;
    };

    explicit AdvancedPageModel(Services services, QObject* parent = nullptr);

    UserSettings* settings() const { return store.data(); }
    void setSettings(UserSettings* settings);

    int notchHeightMode() const;
    void setNotchHeightMode(int mode);
    bool showsCustomHeight() const { return notchHeightMode() == 2; }
    double customHeight() const;
    void setCustomHeight(double points);
    QString customHeightText() const;
    bool animatesMascots() const;
    void setAnimatesMascots(bool animates);
    QVariantList autoApproveTools() const;
    Q_INVOKABLE void setAutoApprove(const QString& tool, bool on);
    QString claudeConfigDir() const;
    // On Return or on leaving the field: stored trimmed; empty means detected.
    Q_INVOKABLE void commitClaudeConfigDir(const QString& typed);
    QString claudeConfigResolved() const;
    QString statusMessage() const { return message; }
    bool statusIsError() const { return messageIsError; }
    bool busy() const;

    QString codexCLIStatus() const;
    // Empty while connected.
    QString codexCLISocketLine() const;
    // The row's switch: the controller stores it and connects or shuts down.
    Q_INVOKABLE void setCodexCLIAnswersEnabled(bool enabled);
    Q_INVOKABLE void checkCodexCLIConnection();
    // The store made its controller: its connection state is followed from now on.
    void followCodexCLIQuestions();
    QVariantList customCLIs() const;
    QString hiddenFoldersCount() const;
    QString hiddenHeadlessLine() const;
    QString returningHiddenLine() const;
    // The store's sessions or pins changed: the counts are read again.
    void sessionsChanged() { Q_EMIT changed(); }
    // The dialects offered for a custom agent, by label; the same in every language.
    QStringList customTemplates() const;
    // Checks, stores and switches the agent on. `added` tells the form to start afresh.
    Q_INVOKABLE void addCustomCLI(const QString& name, const QString& source, const QString& configPath,
                                  int templateIndex, const QString& configKey);
    // Removes the agent's hooks, then the agent; a failed removal keeps the agent.
    Q_INVOKABLE void removeCustomCLI(const QString& source);

    Q_INVOKABLE void reinstall();
    Q_INVOKABLE void uninstall();
    // `language` is the view's language: passing it makes a bound label redraw when it changes.
    Q_INVOKABLE QString text(const QString& key, const QString& language = QString()) const;

Q_SIGNALS:
    void changed();
    void statusChanged();
    void customCLIsChanged();
    void customCLIAdded();

private:
    void show(const QString& text, bool isError);
    // Hook files changed: walk the install states again for the Agents page.
    void diskChanged();
    std::string localized(std::string_view key) const;
    HiddenSessionCounts hiddenCounts() const;

    Services services;
    QPointer<UserSettings> store;
    QMetaObject::Connection following;
    QMetaObject::Connection followingCodexCLI;
    QString message;
    bool messageIsError = false;
};

} // namespace torvel
