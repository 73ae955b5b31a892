#pragma once

#include "Torvel/SettingsUI/Pages/SoundEventRowModel.h"
#include "Torvel/SettingsUI/Pages/SoundFileChooser.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvel {

class SoundManager;

// The Sound page of the settings: every setting the sound player reads but the quiet rules,
// read from and written to the user defaults at once.
class SoundPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool soundEnabled READ soundEnabled WRITE setSoundEnabled NOTIFY soundEnabledChanged)
    Q_PROPERTY(int volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(QString volumeText READ volumeText NOTIFY volumeChanged)
    Q_PROPERTY(QVariantList sessionRows READ sessionRows CONSTANT)
    Q_PROPERTY(QObject* approvalRow READ approvalRow CONSTANT)
    Q_PROPERTY(QObject* bootRow READ bootRow CONSTANT)
    Q_PROPERTY(QStringList startupChoices READ startupChoices NOTIFY textsChanged)
    Q_PROPERTY(int startupIndex READ startupIndex NOTIFY startupChanged)
    Q_PROPERTY(bool bootCustomNoteShown READ bootCustomNoteShown NOTIFY startupChanged)
    Q_PROPERTY(QString enableSoundText READ enableSoundText NOTIFY textsChanged)
    Q_PROPERTY(QString volumeLabel READ volumeLabel NOTIFY textsChanged)
    Q_PROPERTY(QString sessionsHeader READ sessionsHeader NOTIFY textsChanged)
    Q_PROPERTY(QString interactionHeader READ interactionHeader NOTIFY textsChanged)
    Q_PROPERTY(QString systemHeader READ systemHeader NOTIFY textsChanged)
    Q_PROPERTY(QString appsNote READ appsNote NOTIFY textsChanged)
    Q_PROPERTY(bool appsNoteShown READ appsNoteShown CONSTANT)
    Q_PROPERTY(QString bootCustomNote READ bootCustomNote NOTIFY textsChanged)
    Q_PROPERTY(QString startupTitle READ startupTitle NOTIFY textsChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY textsChanged)

public:
    struct Host {
        std::shared_ptr<UserDefaults> defaults;
        SoundManager* sounds = nullptr;
        SoundFileChooser* chooser = nullptr;
        // The app's language; tests pin one.
        std::function<std::string(std::string_view key)> text;

        // The shared settings, player, language and file dialog.
        static Host production();
    };

    explicit SoundPageModel(Host host, QObject* parent = nullptr);
    // Over the running app: the model the settings window's page makes.
    explicit SoundPageModel(QObject* parent = nullptr) : SoundPageModel(Host::production(), parent) {}

    bool soundEnabled() const;
    void setSoundEnabled(bool enabled);
    int volume() const;
    QString volumeText() const;
    // A moved slider stores the nearest multiple of 5.
    Q_INVOKABLE void setSliderVolume(double value);
    static int steppedVolume(double value);

    QVariantList sessionRows() const;
    QObject* approvalRow() const { return approval; }
    QObject* bootRow() const { return boot; }
    SoundEventRowModel* row(const std::string& soundName) const;

    QStringList startupChoices() const;
    int startupIndex() const;
    // Stores the pick and plays a picked jingle at once, whatever the switches say.
    Q_INVOKABLE void pickStartup(int index);
    bool bootCustomNoteShown() const;

    QString enableSoundText() const { return text("enable_sound"); }
    QString volumeLabel() const { return text("volume"); }
    QString sessionsHeader() const { return text("sessions"); }
    QString interactionHeader() const { return text("interaction"); }
    QString systemHeader() const { return text("system_section"); }
    QString appsNote() const { return text("approval_needed_apps_note"); }
    // Whether the note shows: it names desktop apps this platform lacks.
    bool appsNoteShown() const;
    QString bootCustomNote() const { return text("boot_sound_custom_note"); }
    QString startupTitle() const { return text("boot_sound"); }
    QString pageTitle() const { return text("sound"); }

Q_SIGNALS:
    void soundEnabledChanged();
    void volumeChanged();
    void startupChanged();
    void textsChanged();

private:
    QString text(std::string_view key) const { return QString::fromStdString(host.text(key)); }
    SoundEventRowModel* makeRow(SoundEventRowModel::Row row, std::function<std::string()> previewName = {});
    void follow(const std::string& key, void (SoundPageModel::*changed)());

    Host host;
    QList<QObject*> sessions;
    SoundEventRowModel* approval = nullptr;
    SoundEventRowModel* boot = nullptr;
    std::vector<UserDefaults::Observation> observations;
};

} // namespace torvel
