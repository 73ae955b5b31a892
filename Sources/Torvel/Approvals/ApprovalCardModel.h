#pragma once

#include "Torvel/Approvals/ApprovalCardStore.h"
#include "Torvel/Approvals/ApprovalJumpCheck.h"
#include "Torvel/Jump/JumpFailureBannerModel.h"
#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/L10n/TextLookup.h"
#include "TorvelCore/Approvals/ApprovalCardRules.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include "Torvel/Approvals/AskCardModel.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

class AppState;

// What the approval card shows of the permission request the island's surface names, and the
// four answers its keys give. The store's `showNextPending` keeps that request at the head of
// the queue, so the hot keys answer what the card shows. Main thread only.
class ApprovalCardModel : public AskCardModel {
    Q_OBJECT
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(QString promptId READ promptIdForViews NOTIFY changed)
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    Q_PROPERTY(QString headerSpoken READ headerSpoken NOTIFY changed)
    Q_PROPERTY(QString queueTag READ queueTag NOTIFY changed)
    Q_PROPERTY(QString captionTitle READ captionTitle NOTIFY changed)
    Q_PROPERTY(QString captionText READ captionText NOTIFY changed)
    Q_PROPERTY(QColor captionSwatch READ captionSwatch NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY changed)
    Q_PROPERTY(QString elapsedSpoken READ elapsedSpoken NOTIFY changed)
    Q_PROPERTY(torvel::JumpFailureBannerModel* jumpFailureBanner READ jumpFailureBanner CONSTANT)
    // The creature's column beside the content, for an asking session the store has a card of.
    Q_PROPERTY(bool showsGutter READ showsGutter NOTIFY changed)
    // The session's creature: {source, status, overlay, sessionKey, projectKey, paneKey}.
    Q_PROPERTY(QVariantMap creature READ creature NOTIFY changed)
    Q_PROPERTY(bool stageNiche READ stageNiche NOTIFY changed)
    Q_PROPERTY(bool isChildTaskAsk READ isChildTaskAsk NOTIFY changed)
    Q_PROPERTY(QString childAskLabel READ childAskLabel NOTIFY changed)
    Q_PROPERTY(QString tool READ tool NOTIFY changed)
    Q_PROPERTY(QString serverName READ serverName NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(bool hasWell READ hasWell NOTIFY changed)
    Q_PROPERTY(double detailSpacing READ detailSpacing NOTIFY changed)
    Q_PROPERTY(QVariantList detailLines READ detailLines NOTIFY changed)
    Q_PROPERTY(QVariantList keys READ keys NOTIFY changed)
    Q_PROPERTY(bool persistenceFailed READ persistenceFailed NOTIFY changed)
    // What Always Allow stores, under the keys while it is offered; empty otherwise.
    Q_PROPERTY(QString alwaysRuleText READ alwaysRuleText NOTIFY changed)
    Q_PROPERTY(QString persistenceNote READ persistenceNote NOTIFY changed)
    // Counts the shakes asked for; the view shakes once per step.
    Q_PROPERTY(int shakeCount READ shakeCount NOTIFY shakeRequested)

public:
    static constexpr int wellMaxLines = 6;

    explicit ApprovalCardModel(std::shared_ptr<ApprovalCardStore> store, TextLookup text = sharedTextLookup(),
                               QObject* parent = nullptr);
    // Over the store's own view (`ApprovalCardStore::of`).
    explicit ApprovalCardModel(AppState& store, TextLookup text = sharedTextLookup(), QObject* parent = nullptr);

    bool present() const { return request.has_value(); }
    const std::optional<std::string>& promptId() const { return shownPromptId; }
    QString promptIdForViews() const;
    QString headerText() const { return header; }
    QString headerSpoken() const { return spokenHeader; }
    QString queueTag() const { return tag; }
    QString captionTitle() const { return caption; }
    QString captionText() const { return captionUpper; }
    // The workspace hue of the caption title.
    QColor captionSwatch() const { return swatch; }
    QString elapsedText() const { return elapsed; }
    // The time the ask has waited, spoken with its state ("waiting 12m").
    QString elapsedSpoken() const { return elapsedSpokenText; }
    // The notice of the shown session's last failed jump.
    JumpFailureBannerModel* jumpFailureBanner() const { return banner; }
    bool showsGutter() const { return gutter; }
    QVariantMap creature() const { return creatureSeat; }
    bool stageNiche() const { return niche; }
    bool isChildTaskAsk() const { return childAsk; }
    QString childAskLabel() const;
    QString tool() const { return toolName; }
    QString serverName() const { return server; }
    QString headline() const { return headlineText; }
    bool hasWell() const { return well; }
    double detailSpacing() const { return spacing; }
    QVariantList detailLines() const { return lines; }
    QVariantList keys() const { return keyList; }
    bool persistenceFailed() const { return failed; }
    QString alwaysRuleText() const { return alwaysRule; }
    int shakeCount() const { return shakes; }
    QString persistenceNote() const;

    // A key of the row by its role: "deny", "dismiss", "allowOnce" or "always".
    Q_INVOKABLE void activate(const QString& role);
    // A click on the card: brings the asking session forward and, when asked for, checks that
    // it landed, collapsing the island or shaking the card with the error sound.
    Q_INVOKABLE void cardClicked();

    // The jump, the check and the error sound the click uses; the sound plays through the shared
    // sound manager unless a test sets its own.
    JumpPresenter jumpPresenter = JumpPresenter::standIn();
    ApprovalJumpCheck jumpCheck;
    std::function<void(const std::string& soundName)> playSound;

    // Reads the store again; runs on every change of the queue, the surface and the cards.
    void refresh();

Q_SIGNALS:
    // The card shakes once; the view runs the motion.
    void shakeRequested();

private:
    static bool nicheSetting();
    void failJump();
    struct Shown {
        std::string sessionId;
        std::string promptId;
    };

    std::shared_ptr<ApprovalCardStore> store;
    TextLookup text;
    QTimer elapsedTimer;
    std::optional<Shown> request;
    std::optional<std::string> shownPromptId;
    QString alwaysRule;
    QString header, spokenHeader, tag, caption, captionUpper, elapsed, elapsedSpokenText, toolName, server, headlineText;
    QColor swatch;
    JumpFailureBannerModel* banner = nullptr;
    bool childAsk = false;
    bool gutter = false;
    QVariantMap creatureSeat;
    bool niche = true;
    UserDefaults::Observation nicheObservation;
    bool well = false;
    double spacing = 2;
    QVariantList lines, keyList;
    bool failed = false;
    int shakes = 0;
};

} // namespace torvel
