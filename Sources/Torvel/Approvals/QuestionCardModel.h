#pragma once

#include "Torvel/Approvals/QuestionCardState.h"
#include "Torvel/Approvals/QuestionCardStore.h"
#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/L10n/TextLookup.h"
#include "TorvelCore/Session/QuestionPayload.h"

#include "Torvel/Approvals/AskCardModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <string>

namespace torvel {

class AppState;

// The question card of the session the island's surface names: its visible question, the answer
// state of that prompt id (kept while the prompt stays, fresh for a new one, restored from its
// draft) and the actions that hand the answers to the status driver. Main thread only.
class QuestionCardModel : public AskCardModel {
    Q_OBJECT
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(QString promptId READ promptIdForViews NOTIFY changed)
    Q_PROPERTY(bool multiQuestion READ multiQuestion NOTIFY changed)
    Q_PROPERTY(QString questionText READ questionText NOTIFY changed)
    Q_PROPERTY(QString spokenQuestion READ spokenQuestion NOTIFY changed)
    Q_PROPERTY(bool isChildTaskAsk READ isChildTaskAsk NOTIFY changed)
    Q_PROPERTY(QString childAskLabel READ childAskLabel NOTIFY changed)
    Q_PROPERTY(QString headerTag READ headerTag NOTIFY changed)
    Q_PROPERTY(QString positionTag READ positionTag NOTIFY changed)
    Q_PROPERTY(QString queueTag READ queueTag NOTIFY changed)
    Q_PROPERTY(QString sessionSource READ sessionSource NOTIFY changed)
    Q_PROPERTY(QString placeName READ placeName NOTIFY changed)
    Q_PROPERTY(bool placeIsFolder READ placeIsFolder NOTIFY changed)
    Q_PROPERTY(QString jumpLabel READ jumpLabel NOTIFY changed)
    Q_PROPERTY(bool showsHeaderRow READ showsHeaderRow NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool multiSelect READ multiSelect NOTIFY changed)
    Q_PROPERTY(bool nativeQuestion READ nativeQuestion NOTIFY changed)
    Q_PROPERTY(bool showsAnswerField READ showsAnswerField NOTIFY changed)
    Q_PROPERTY(bool showsOtherBox READ showsOtherBox NOTIFY changed)
    Q_PROPERTY(bool secret READ secret NOTIFY changed)
    Q_PROPERTY(QString textInput READ textInput NOTIFY changed)
    Q_PROPERTY(QString otherText READ otherText NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(bool mayAnswer READ mayAnswer NOTIFY changed)
    Q_PROPERTY(QVariantList keys READ keys NOTIFY changed)
    // Back sits at the leading edge, the rest after the flexible space.
    Q_PROPERTY(QVariantList leadingKeys READ leadingKeys NOTIFY changed)
    Q_PROPERTY(QVariantList trailingKeys READ trailingKeys NOTIFY changed)
    Q_PROPERTY(bool showsStatus READ showsStatus NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QStringList statusTexts READ statusTexts NOTIFY changed)

public:
    explicit QuestionCardModel(std::shared_ptr<QuestionCardStore> store, TextLookup text = sharedTextLookup(),
                               QObject* parent = nullptr);
    // Over the store's own view (`QuestionCardStore::of`).
    explicit QuestionCardModel(AppState& store, TextLookup text = sharedTextLookup(), QObject* parent = nullptr);

    // The jump key's action; until set the card offers no jump.
    JumpPresenter jumpPresenter;
    void setJumpPresenter(JumpPresenter presenter);

    bool present() const { return state != nullptr; }
    bool isPreview() const { return previewing; }
    // The identity of the preview card of a session, in place of a prompt id.
    static std::string previewIdentity(const std::string& sessionId);
    const std::optional<std::string>& promptId() const { return shownPromptId; }
    QString promptIdForViews() const;
    bool multiQuestion() const;
    QString questionText() const;
    QString spokenQuestion() const;
    bool isChildTaskAsk() const { return childAsk; }
    QString childAskLabel() const;
    QString headerTag() const;
    QString positionTag() const;
    QString queueTag() const;
    QString sessionSource() const { return source; }
    QString placeName() const { return place; }
    bool placeIsFolder() const { return placeFolder; }
    QString jumpLabel() const { return jump; }
    bool showsHeaderRow() const { return !source.isEmpty() || !place.isEmpty() || !jump.isEmpty(); }
    QVariantList rows() const;
    bool multiSelect() const;
    bool nativeQuestion() const { return state && state->inputs().returnToCodex; }
    bool showsAnswerField() const { return state && !state->currentHasOptions(); }
    bool showsOtherBox() const { return state && state->currentItem() && state->showOtherInput(); }
    bool secret() const { return state && state->currentIsSecret(); }
    QString textInput() const;
    QString otherText() const;
    QString placeholder() const;
    bool mayAnswer() const { return state && state->mayAnswer(); }
    QVariantList keys() const;
    QVariantList leadingKeys() const { return keysAt(true); }
    QVariantList trailingKeys() const { return keysAt(false); }
    bool showsStatus() const { return nativeQuestion() || (state && deliveryUncertain); }
    QString statusText() const;
    QStringList statusTexts() const;

    const QuestionCardState* cardState() const { return state.get(); }

    // Rows: option position from 0; -1 is the Other row.
    Q_INVOKABLE void chooseRow(int index);
    // Keys by role: "back", "returnToCodex", "deny", "dismiss", "confirm", "submitOther", "submitTyped".
    Q_INVOKABLE void pressKey(const QString& role);
    Q_INVOKABLE void setTextInput(const QString& text);
    Q_INVOKABLE void setOtherText(const QString& text);
    // Return in the main field or in the Other box.
    Q_INVOKABLE void submitTyped();
    Q_INVOKABLE void submitOther();
    Q_INVOKABLE void setFieldFocused(bool focused);
    Q_INVOKABLE void setOtherFocused(bool focused);
    Q_INVOKABLE void jumpToSession();

    // Reads the store again: a new prompt id starts a fresh state, the same one keeps it.
    void refresh();

private:
    void makeState(const QuestionRequest& question);
    void makePreviewState(const QuestionPayload& payload);
    void answered();
    QVariantList keysAt(bool leading) const;

    std::shared_ptr<QuestionCardStore> store;
    TextLookup text;
    // Shared, so an answer that ends the ask and redraws the card mid-action leaves the running
    // state alive until the action returns.
    std::shared_ptr<QuestionCardState> state;
    std::optional<std::string> shownPromptId;
    std::string sessionId;
    std::string legacyQuestion;
    std::optional<std::vector<std::string>> legacyDescriptions;
    bool childAsk = false;
    // The store's preview question stands in for a session without a question of its own.
    bool previewing = false;
    std::optional<QuestionPayload> previewPayload;
    bool answerInChatGPT = false;
    bool deliveryUncertain = false;
    bool backgroundNote = false;
    QString source, place, jump;
    bool placeFolder = false;
};

} // namespace torvel
