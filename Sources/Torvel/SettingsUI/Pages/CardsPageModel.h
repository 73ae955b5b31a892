#pragma once

#include "Torvel/SettingsUI/Pages/PageSettingsBinding.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace torvel {

class MotionPreference;

// The Cards page: the look of a card with its live sample, the visible tabs and the tidying
// rules. Plain switches bind their keys in the view; the pickers' options and the rules between
// keys are here.
class CardsPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(torvel::UserSettings* settings READ settings WRITE setSettings NOTIFY changed)
    Q_PROPERTY(QVariantList textSizeChoices READ textSizeChoices NOTIFY changed)
    Q_PROPERTY(QVariantList replyLineChoices READ replyLineChoices NOTIFY changed)
    Q_PROPERTY(QVariantList conversationChoices READ conversationChoices NOTIFY changed)
    Q_PROPERTY(QString conversationMode READ conversationMode NOTIFY changed)
    Q_PROPERTY(int conversationIndex READ conversationIndex NOTIFY changed)
    Q_PROPERTY(QVariantList cleanupChoices READ cleanupChoices NOTIFY changed)
    Q_PROPERTY(int cleanupIndex READ cleanupIndex NOTIFY changed)
    Q_PROPERTY(QVariantList archiveChoices READ archiveChoices NOTIFY changed)
    // The visible-tab switches as stored; a tab switch is written through `setTabChip`.
    Q_PROPERTY(bool chipPending READ chipPending NOTIFY changed)
    Q_PROPERTY(bool chipDone READ chipDone NOTIFY changed)
    Q_PROPERTY(bool chipParked READ chipParked NOTIFY changed)
    Q_PROPERTY(bool showTabResidue READ showTabResidue WRITE setShowTabResidue NOTIFY changed)
    Q_PROPERTY(QString sampleAge READ sampleAge CONSTANT)
    Q_PROPERTY(QString sampleModelTag READ sampleModelTag CONSTANT)
    Q_PROPERTY(QColor sampleModelColor READ sampleModelColor CONSTANT)
    Q_PROPERTY(QObject* sampleProgress READ sampleProgress CONSTANT)
    Q_PROPERTY(int previewAnimationMilliseconds READ previewAnimationMilliseconds NOTIFY motionChanged)

public:
    CardsPageModel(L10n* l10n, MotionPreference* motion, QObject* parent = nullptr);

    UserSettings* settings() const { return binding.settings(); }
    void setSettings(UserSettings* settings) { binding.setSettings(settings); }

    // {value, label} lists in the order shown.
    QVariantList textSizeChoices() const;
    QVariantList replyLineChoices() const;
    QVariantList conversationChoices() const;
    QString conversationMode() const;
    int conversationIndex() const;
    Q_INVOKABLE void chooseConversationMode(const QString& mode);
    // The standard timeouts, and the stored one when it is none of them.
    QVariantList cleanupChoices() const;
    // The stored timeout's place among them; -1 for a negative one.
    int cleanupIndex() const;
    Q_INVOKABLE void chooseCleanup(int minutes);
    QVariantList archiveChoices() const;

    bool chipPending() const { return storedBool("panelChipPending", true); }
    bool chipDone() const { return storedBool("panelChipDone", true); }
    bool chipParked() const { return storedBool("panelChipParked", true); }
    bool showTabResidue() const { return storedBool("tabResidueVisible", false); }
    void setShowTabResidue(bool visible);

    // A tab switch stores its value and then takes the tab out of the stored selection if it
    // named it.
    Q_INVOKABLE void setTabChip(const QString& key, bool shown);

    // The sample card's age, three minutes whatever the time of day.
    static QString sampleAge();
    // The sample's Opus model as its tag reads and in its tier's colour.
    static QString sampleModelTag();
    static QColor sampleModelColor();
    // The sample card's two subagents, one finished and one running; none when the views that
    // draw them are not at hand.
    QObject* sampleProgress() const { return progress; }
    // The sample card's change animation: 0.25 s, none while motion is reduced.
    int previewAnimationMilliseconds() const;

    Q_INVOKABLE QString text(const QString& key, const QString& language = QString()) const;

Q_SIGNALS:
    void changed();
    void motionChanged();

protected:
    void setSampleProgress(QObject* sample) { progress = sample; }

private:
    // A missing key reads as the registered default.
    bool storedBool(const char* key, bool fallback) const;
    // The one form every picker marks its default option with.
    QString markedDefault(const std::string& label) const;

    PageSettingsBinding binding;
    QPointer<MotionPreference> motion;
    QObject* progress = nullptr;
};

} // namespace torvel
