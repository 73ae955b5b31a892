#pragma once

#include "Torvel/SettingsUI/AgentHookWrites.h"
#include "TorvelCore/SettingsUI/CLIStatusRowLines.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace torvel {

class AgentHookMutation;
class CodexHookTrustModel;
class DesktopOpener;
class L10n;

// One agent's row on the Agents page: where its hooks live, whether they are installed, and the
// switch that installs or removes them under the shared write gate.
class CLIStatusRowModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString source READ source CONSTANT)
    Q_PROPERTY(QString configPath READ configPath CONSTANT)
    Q_PROPERTY(bool exists READ exists CONSTANT)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool changing READ changing NOTIFY changed)
    Q_PROPERTY(bool showsSwitch READ showsSwitch NOTIFY changed)
    Q_PROPERTY(QString switchLabel READ switchLabel NOTIFY changed)
    Q_PROPERTY(QString switchAccessibleName READ switchAccessibleName NOTIFY changed)
    // "nothing", "trust" or "detected".
    Q_PROPERTY(QString codexLine READ codexLine NOTIFY changed)
    Q_PROPERTY(QString trustCaption READ trustCaption NOTIFY changed)
    // Codex's trust in the app's hooks, on the Codex row while its hooks are in use; else null.
    Q_PROPERTY(torvel::CodexHookTrustModel* codexTrust READ codexTrust NOTIFY changed)
    // "configPath", "hooksNotInstalled", "nothing" or "notDetected".
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool showsClaudeHooksLine READ showsClaudeHooksLine NOTIFY changed)
    Q_PROPERTY(QString claudeHooksStatusText READ claudeHooksStatusText NOTIFY changed)
    Q_PROPERTY(QString claudeHooksButtonText READ claudeHooksButtonText NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    Q_PROPERTY(bool showsFailureRemove READ showsFailureRemove NOTIFY changed)

public:
    struct Inputs {
        std::string name;
        std::string source;
        std::string configPath;  // as shown, the home folder as "~"
        std::string fullPath;
        bool installed = false;
        bool exists = false;
        std::optional<bool> removableHooks;  // Claude Code only
    };

    struct Services {
        AgentHookWrites writes;
        AgentHookMutation* mutation = nullptr;
        L10n* l10n = nullptr;
        DesktopOpener* opener = nullptr;
        CodexHookTrustModel* codexTrust = nullptr;
    };

    CLIStatusRowModel(Inputs inputs, Services services, std::function<void()> onToggle, QObject* parent = nullptr);

    QString name() const;
    QString source() const;
    QString configPath() const;
    bool exists() const { return inputs.exists; }
    bool enabled() const { return isOn; }
    bool changing() const;
    bool showsSwitch() const { return lines().showsSwitch; }
    QString switchLabel() const;
    QString switchAccessibleName() const;
    QString codexLine() const;
    QString trustCaption() const;
    CodexHookTrustModel* codexTrust() const;
    QString statusLine() const;
    QString statusText() const;
    bool showsClaudeHooksLine() const { return lines().showsClaudeHooksLine; }
    QString claudeHooksStatusText() const;
    QString claudeHooksButtonText() const;
    QString failureText() const;
    bool showsFailureRemove() const { return lines().showsFailureRemove; }

    // A fresh status walk: a changed value drops the row's own re-read after its write.
    void setInstalled(bool installed);
    void setRemovableHooks(std::optional<bool> removable);

    Q_INVOKABLE void changeEnabled(bool enabled);
    Q_INVOKABLE void changeClaudeHooks(bool enabled);
    // The Claude hooks button: remove when anything is left to remove, else reinstall.
    Q_INVOKABLE void pressClaudeHooksButton();
    Q_INVOKABLE void reveal();
    // `language` is the view's language: passing it makes a bound label redraw when it changes.
    Q_INVOKABLE QString text(const QString& key, const QString& language = QString()) const;

Q_SIGNALS:
    void changed();

private:
    CLIStatusRowLines lines() const;
    bool installedNow() const;
    bool hooksPresent() const;
    std::string localized(std::string_view key) const;

    Inputs inputs;
    Services services;
    std::function<void()> onToggle;
    bool isOn = false;
    std::optional<bool> installedAfterAction;
    std::optional<bool> removableAfterAction;
};

} // namespace torvel
