#include "Torvel/Approvals/QuestionCardModel.h"

#include "Torvel/Approvals/QuestionJumpKey.h"
#include "Torvel/Jump/AskJumpCollapse.h"
#include "TorvelCore/Approvals/ApprovalCardRules.h"
#include "TorvelCore/Approvals/QuestionCardRules.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

#include <QColor>
#include <QVariantMap>

namespace torvel {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

QString roleName(QuestionKey::Role role) {
    switch (role) {
    case QuestionKey::Role::back: return QStringLiteral("back");
    case QuestionKey::Role::returnToCodex: return QStringLiteral("returnToCodex");
    case QuestionKey::Role::deny: return QStringLiteral("deny");
    case QuestionKey::Role::dismiss: return QStringLiteral("dismiss");
    case QuestionKey::Role::confirm: return QStringLiteral("confirm");
    case QuestionKey::Role::submitOther: return QStringLiteral("submitOther");
    case QuestionKey::Role::submitTyped: return QStringLiteral("submitTyped");
    }
    return {};
}

} // namespace

QuestionCardModel::QuestionCardModel(std::shared_ptr<QuestionCardStore> store, TextLookup text, QObject* parent)
    : AskCardModel(parent), store(std::move(store)), text(std::move(text)) {
    this->store->onChange(this, [this] { refresh(); });
    refresh();
}

QuestionCardModel::QuestionCardModel(AppState& store, TextLookup text, QObject* parent)
    : QuestionCardModel(QuestionCardStore::of(store), std::move(text), parent) {}

void QuestionCardModel::setJumpPresenter(JumpPresenter presenter) {
    jumpPresenter = std::move(presenter);
    refresh();
}

void QuestionCardModel::refresh() {
    std::optional<QuestionRequest> question;
    std::optional<QuestionPayload> preview;
    deliveryUncertain = false;
    if (const std::optional<std::string> shown = store->alive() ? store->questionCardSession() : std::nullopt) {
        sessionId = *shown;
        question = store->visibleQuestion(sessionId);
        if (!question) preview = store->previewQuestionPayload();
    }
    if (!question && !preview) {
        state.reset();
        shownPromptId.reset();
        previewing = false;
        announce();
        return;
    }
    if (preview) {
        // The preview card is keyed by its session and answers nobody.
        if (!previewing || shownPromptId != previewIdentity(sessionId) || previewPayload != preview) {
            makePreviewState(*preview);
        }
        legacyQuestion = preview->question;
        legacyDescriptions = preview->descriptions;
        childAsk = false;
        answerInChatGPT = false;
        backgroundNote = false;
    } else {
        // One answer state per prompt id: a redraw of the same ask keeps what the user typed.
        if (previewing || shownPromptId != question->promptId) makeState(*question);
        if (question->isCodexCLI()) {
            const QuestionCardStore::CodexCLIAnswerState standing = store->codexCLIAnswerState(question->promptId);
            state->setFlags(standing.interactive, standing.submitting);
            deliveryUncertain = standing.deliveryUncertain;
        } else {
            // An answer that could not leave is not to be given twice; Codex has to be checked.
            deliveryUncertain = question->isCodexAppServer() && store->answerUndelivered(question->promptId);
            state->setFlags(!deliveryUncertain, false);
        }
        legacyQuestion = question->question.question;
        legacyDescriptions = question->question.descriptions;
        childAsk = StatusDriverRouting::isFoldedChild(question->event);
        answerInChatGPT = store->codexWaitIsAnsweredInChatGPT(sessionId);
        backgroundNote = store->codexQuestionOffersBackgroundNote(question->promptId);
    }
    source.clear();
    place.clear();
    placeFolder = false;
    const SessionSnapshot* session = store->card(sessionId);
    if (session) {
        source = qs(session->source);
        if (const std::optional<std::string> paneName = store->questionBarName(sessionId)) {
            place = qs(*paneName);
        } else if (session->cwd) {
            place = qs(ApprovalCardRules::lastPathComponent(*session->cwd));
            placeFolder = true;
        }
    }
    jump.clear();
    if (!previewing && jumpPresenter.jump && session) {
        if (const std::optional<QuestionJumpDestination> destination = store->questionJumpDestination(sessionId)) {
            jump = qs(QuestionJumpKey::label(*destination, text));
        }
    }
    announce();
}

std::string QuestionCardModel::previewIdentity(const std::string& sessionId) { return "preview:" + sessionId; }

void QuestionCardModel::makePreviewState(const QuestionPayload& payload) {
    previewing = true;
    previewPayload = payload;
    shownPromptId = previewIdentity(sessionId);
    QuestionCardState::Inputs inputs;
    inputs.options = payload.options;
    inputs.legacySecret = payload.isSecret;
    // Every action does nothing; the state's own defaults are just that.
    state = std::make_shared<QuestionCardState>(std::move(inputs), QuestionCardState::Actions{});
    state->shown();
}

void QuestionCardModel::makeState(const QuestionRequest& question) {
    previewing = false;
    shownPromptId = question.promptId;
    QuestionCardState::Inputs inputs;
    inputs.options = question.question.options;
    if (question.askUserQuestionState) inputs.allQuestions = question.askUserQuestionState->items;
    inputs.initialDraft = store->draft(question.promptId).value_or(PromptDraft{});
    inputs.returnToCodex = question.isCodexCLI();
    inputs.legacySecret = question.question.isSecret;
    const std::string promptId = question.promptId;
    const std::shared_ptr<QuestionCardStore> guarded = store;
    QuestionCardState::Actions actions;
    actions.onAnswer = [guarded, promptId](const std::string& answer) {
        if (guarded->alive()) guarded->answerQuestion(answer, promptId);
    };
    actions.onAnswerMulti = [guarded, promptId](const QuestionCardState::Answers& answers) {
        if (guarded->alive()) guarded->answerQuestionMulti(answers, promptId);
    };
    actions.onDraftChanged = [guarded, promptId](const PromptDraft& draft) {
        if (guarded->alive()) guarded->saveDraft(draft, promptId);
    };
    actions.onFocusChanged = [guarded, promptId](bool focused) {
        if (!guarded->alive()) return;
        if (focused) {
            guarded->markPromptEngaged(promptId);
        } else if (guarded->engagedPromptId() == promptId) {
            guarded->setEngagedPromptId(std::nullopt);
        }
    };
    state = std::make_shared<QuestionCardState>(std::move(inputs), std::move(actions));
    state->shown();
}

QString QuestionCardModel::promptIdForViews() const { return shownPromptId ? qs(*shownPromptId) : QString(); }

bool QuestionCardModel::multiQuestion() const { return state && state->currentItem(); }

QString QuestionCardModel::questionText() const {
    if (!state) return {};
    if (const AskUserQuestionItem* item = state->currentItem()) return qs(item->payload.question);
    return qs(legacyQuestion);
}

QString QuestionCardModel::spokenQuestion() const {
    return qs(QuestionCardRules::spokenQuestion(questionText().toStdString(), childAsk, text("child_ask_label")));
}

QString QuestionCardModel::childAskLabel() const { return qs(text("child_ask_label")); }

QString QuestionCardModel::headerTag() const {
    const AskUserQuestionItem* item = state ? state->currentItem() : nullptr;
    return item ? qs(item->payload.header.value_or("")) : QString();
}

QString QuestionCardModel::positionTag() const {
    if (!multiQuestion()) return {};
    return qs(QuestionCardRules::positionTag(state->currentQuestionIndex(),
                                             static_cast<int>(state->inputs().allQuestions.size()))
                  .value_or(""));
}

QString QuestionCardModel::queueTag() const {
    if (!store->alive() || !state || previewing) return {};
    return qs(ApprovalCardRules::queueTag(1, store->questionQueueLength()).value_or(""));
}

QVariantList QuestionCardModel::rows() const {
    QVariantList list;
    if (!state) return list;
    const AskUserQuestionItem* item = state->currentItem();
    const std::vector<std::string> labels = state->currentOptions();
    const std::optional<std::vector<std::string>>& descriptions =
        item ? item->payload.descriptions : legacyDescriptions;
    const bool checks = item && item->multiSelect;
    for (std::size_t index = 0; index < labels.size(); ++index) {
        QVariantMap row;
        const int position = static_cast<int>(index);
        row[QStringLiteral("index")] = position + 1;
        row[QStringLiteral("label")] = qs(labels[index]);
        row[QStringLiteral("description")] =
            descriptions && index < descriptions->size() ? qs((*descriptions)[index]) : QString();
        row[QStringLiteral("checkbox")] = checks;
        row[QStringLiteral("on")] = checks ? state->selectedIndices().contains(position)
                                           : state->selectedIndex() == std::optional<int>(position);
        list.push_back(row);
    }
    if (item && item->allowsOther && !labels.empty()) {
        QVariantMap row;
        row[QStringLiteral("index")] = -1;
        row[QStringLiteral("label")] = qs(text("other"));
        row[QStringLiteral("description")] = QString();
        row[QStringLiteral("checkbox")] = checks;
        row[QStringLiteral("on")] = state->showOtherInput();
        list.push_back(row);
    }
    return list;
}

bool QuestionCardModel::multiSelect() const {
    const AskUserQuestionItem* item = state ? state->currentItem() : nullptr;
    return item && item->multiSelect;
}

QString QuestionCardModel::textInput() const { return state ? qs(state->textInput()) : QString(); }

QString QuestionCardModel::otherText() const { return state ? qs(state->otherText()) : QString(); }

QString QuestionCardModel::placeholder() const { return qs(text("type_answer")); }

QVariantList QuestionCardModel::keys() const {
    QVariantList list;
    if (!state) return list;
    QuestionCardRules::KeyRowInput input;
    input.multiQuestion = multiQuestion();
    input.currentQuestionIndex = state->currentQuestionIndex();
    input.multiSelect = multiSelect();
    input.hasOptions = state->currentHasOptions();
    input.showOtherInput = state->showOtherInput();
    input.returnToCodex = state->inputs().returnToCodex;
    input.mayAnswer = state->mayAnswer();
    for (const QuestionKey& key : QuestionCardRules::keyRow(input)) {
        QVariantMap entry;
        entry[QStringLiteral("role")] = roleName(key.role);
        entry[QStringLiteral("label")] = qs(text(key.labelKey));
        entry[QStringLiteral("lamp")] = lampName(key.lamp);
        entry[QStringLiteral("lampColor")] =
            qColor(key.lampColor);
        entry[QStringLiteral("primary")] = key.primary;
        entry[QStringLiteral("enabled")] = key.enabled;
        list.push_back(entry);
    }
    return list;
}

QVariantList QuestionCardModel::keysAt(bool leading) const {
    QVariantList list;
    for (const QVariant& key : keys()) {
        if ((key.toMap().value(QStringLiteral("role")).toString() == QLatin1String("back")) == leading) list.push_back(key);
    }
    return list;
}

QString QuestionCardModel::statusText() const {
    if (!showsStatus()) return {};
    const std::optional<std::string_view> key = QuestionCardRules::nativeDeliveryStatusKey(
        state->inputs().isSubmitting, deliveryUncertain, state->inputs().answerEnabled, answerInChatGPT, backgroundNote);
    return key ? qs(text(*key)) : QString();
}

QStringList QuestionCardModel::statusTexts() const {
    QStringList texts;
    for (const std::string_view key : QuestionCardRules::nativeDeliveryStatusKeys()) texts << qs(text(key));
    return texts;
}

void QuestionCardModel::chooseRow(int index) {
    if (!state) return;
    const std::shared_ptr<QuestionCardState> keep = state;
    if (index < 0) {
        state->toggleOther();
    } else {
        state->chooseOption(index);
    }
    answered();
}

void QuestionCardModel::pressKey(const QString& role) {
    if (!state || !store->alive() || !shownPromptId) return;
    const std::shared_ptr<QuestionCardState> keep = state;
    const std::string promptId = *shownPromptId;
    // The preview's Deny and Dismiss reach no ask.
    if (previewing && (role == QLatin1String("returnToCodex") || role == QLatin1String("deny") ||
                       role == QLatin1String("dismiss"))) {
        return;
    }
    if (role == QLatin1String("back")) {
        if (state->mayAnswer()) state->goBack();
    } else if (role == QLatin1String("returnToCodex") || role == QLatin1String("deny")) {
        store->skipQuestion(promptId);
    } else if (role == QLatin1String("dismiss")) {
        store->dismissQuestionPrompt(promptId);
    } else if (role == QLatin1String("confirm")) {
        if (state->mayAnswer()) state->confirmMultiSelect();
    } else if (role == QLatin1String("submitOther")) {
        state->submitOtherByKey();
    } else if (role == QLatin1String("submitTyped")) {
        state->submitTyped();
    }
    answered();
}

void QuestionCardModel::setTextInput(const QString& value) {
    if (!state || value.toStdString() == state->textInput()) return;
    state->setTextInput(value.toStdString());
    announce();
}

void QuestionCardModel::setOtherText(const QString& value) {
    if (!state || value.toStdString() == state->otherText()) return;
    state->setOtherText(value.toStdString());
    announce();
}

void QuestionCardModel::submitTyped() {
    if (!state) return;
    const std::shared_ptr<QuestionCardState> keep = state;
    state->submitTyped();
    answered();
}

void QuestionCardModel::submitOther() {
    if (!state) return;
    const std::shared_ptr<QuestionCardState> keep = state;
    state->submitOtherByReturn();
    answered();
}

void QuestionCardModel::setFieldFocused(bool focused) {
    if (state) state->setFocused(focused);
}

void QuestionCardModel::setOtherFocused(bool focused) {
    if (state) state->setOtherFocused(focused);
}

void QuestionCardModel::jumpToSession() {
    if (!store->alive() || !jumpPresenter.jump || previewing) return;
    const SessionSnapshot* card = store->card(sessionId);
    if (!card) return;
    const SessionSnapshot snapshot = *card;
    const JumpOutcome outcome = store->jump(jumpPresenter, snapshot, sessionId);
    // The island folds only when the user asked for it, never for a remote session, and only once
    // the destination is seen on screen.
    if (shownPromptId) AskJumpCollapse::afterJump(outcome, snapshot, *shownPromptId, store->jumps());
}

void QuestionCardModel::answered() {
    // An answer may have ended the ask: the store's signals have redrawn the card already, but a
    // step inside the same prompt changes only the card's own state.
    announce();
}

} // namespace torvel
