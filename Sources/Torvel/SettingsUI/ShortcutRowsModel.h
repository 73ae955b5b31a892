#pragma once

#include "Torvel/HotKeys/ShortcutAction.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace torvel {

class KeyDownMonitor;
class L10n;
struct SettingsWindowController;

// A block of global hot-key rows and the recording of a new combination for one of them at a
// time. While it records, the app's key presses go to it alone and the global hot keys are let
// go; every end of a recording registers them again.
class ShortcutRowsModel : public QObject {
    Q_OBJECT
    // {action, title, description, conflict, state ("recording", "on" or "off"), keycap} per row.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString recordingHint READ recordingHint NOTIFY rowsChanged)
    Q_PROPERTY(QString recordText READ recordText NOTIFY rowsChanged)
    Q_PROPERTY(QString recordingText READ recordingText NOTIFY rowsChanged)
    Q_PROPERTY(QString removeText READ removeText NOTIFY rowsChanged)

public:
    ShortcutRowsModel(std::vector<ShortcutAction> actions, L10n* l10n, SettingsWindowController* hooks,
                      QObject* parent = nullptr);
    ~ShortcutRowsModel() override;

    QVariantList rows() const;
    QString recordingHint() const;
    QString recordText() const;
    QString recordingText() const;
    QString removeText() const;
    std::optional<ShortcutAction> recordingAction() const { return recording; }
    void setActions(std::vector<ShortcutAction> shown);

    Q_INVOKABLE void startRecording(const QString& action);
    Q_INVOKABLE void stopRecording();
    Q_INVOKABLE void clear(const QString& action);
    // A key press while recording, in the stored binding form; true when it was the recorder's.
    bool handleKey(std::uint16_t keyCode, std::uint64_t modifierFlags);

Q_SIGNALS:
    void rowsChanged();

private:
    // The first other action switched on with the same combination.
    std::optional<ShortcutAction> conflict(ShortcutAction action) const;
    std::string localized(std::string_view key) const;

    std::vector<ShortcutAction> actions;
    L10n* l10n = nullptr;
    SettingsWindowController* hooks = nullptr;
    std::optional<ShortcutAction> recording;
    std::unique_ptr<KeyDownMonitor> eventMonitor;
};

} // namespace torvel
