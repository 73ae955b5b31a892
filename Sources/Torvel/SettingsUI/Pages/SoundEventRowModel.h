#pragma once

#include "Torvel/SettingsUI/Pages/SoundFileChooser.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

class SoundManager;

// One sound's row of the Sound page: its switch, its custom file and its preview.
class SoundEventRowModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY captionChanged)
    Q_PROPERTY(bool hasCustom READ hasCustom NOTIFY captionChanged)
    Q_PROPERTY(bool hasSwitch READ hasSwitch CONSTANT)
    Q_PROPERTY(bool isOn READ isOn WRITE setOn NOTIFY isOnChanged)
    Q_PROPERTY(QString menuLabel READ menuLabel NOTIFY textsChanged)
    Q_PROPERTY(QString previewLabel READ previewLabel NOTIFY textsChanged)
    Q_PROPERTY(QString chooseLabel READ chooseLabel NOTIFY textsChanged)
    Q_PROPERTY(QString resetLabel READ resetLabel NOTIFY textsChanged)

public:
    struct Row {
        std::string titleKey;
        std::optional<std::string> subtitleKey;
        std::string soundName;
        // The row's switch; none where the start-up picker sits instead.
        std::optional<std::string> switchKey;
    };
    struct Host {
        std::shared_ptr<UserDefaults> defaults;
        std::function<std::string(std::string_view key)> text;
        SoundManager* sounds = nullptr;
        SoundFileChooser* chooser = nullptr;
        // The sound the preview plays when no custom file is set.
        std::function<std::string()> previewName;
    };

    SoundEventRowModel(Row row, Host host, QObject* parent = nullptr);

    QString title() const;
    QString caption() const;
    bool hasCustom() const { return !customPath.empty(); }
    bool hasSwitch() const { return row.switchKey.has_value(); }
    bool isOn() const;
    void setOn(bool on);
    QString menuLabel() const;
    QString previewLabel() const;
    QString chooseLabel() const;
    QString resetLabel() const;
    const std::string& soundName() const { return row.soundName; }
    const std::string& currentCustomPath() const { return customPath; }

    // The row came on screen: its custom file as stored now.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void chooseCustomSound(QWindow* over = nullptr);
    Q_INVOKABLE void resetToDefault();
    Q_INVOKABLE void preview();
    void retranslate() { Q_EMIT textsChanged(); Q_EMIT captionChanged(); }

Q_SIGNALS:
    void textsChanged();
    void captionChanged();
    void isOnChanged();

private:
    std::string customKey() const { return "soundCustomPath_" + row.soundName; }
    void setCustomPath(std::string path);

    Row row;
    Host host;
    std::string customPath;
    UserDefaults::Observation switchObservation;
};

} // namespace torvel
