/*
 * Turns chat messages and layout results into the variant lists and maps a view can read. Messages
 * are grouped into turns and kept as turnList, with a signal only on a real change. The drawer,
 * plan and tail methods store nothing: they pass measured sizes to the core's layout functions and
 * repack the answers, so the view must ask again when its measurements change.
 */
#include "Torvel/List/Conversation/ConversationWellModel.h"

#include "Torvel/Card/ChatMessageText.h"

#include "TorvelCore/List/Conversation/ConversationPageLayout.h"
#include "TorvelCore/List/Conversation/ConversationTurns.h"
#include "TorvelCore/List/Conversation/WellReveal.h"
#include "TorvelCore/Session/ChatMessage.h"
#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel {

namespace {

constexpr double turnSpacing = 8;
// An int beside double constants, passed together with the page height as the limits for the tail.
constexpr int tailLines = 6;
constexpr double tailFadeLines = 0.5;

} // namespace

ConversationWellModel::ConversationWellModel(QObject* parent) : QObject(parent) {}

void ConversationWellModel::setMessages(const std::vector<ChatMessage>& messages) {
    QVariantList next;
    for (const ConversationTurns::Turn& turn : ConversationTurns::turns(messages)) {
        // A reply reads as the card's chat rows do: escaped styled markup; a prompt stays plain text.
        next.append(QVariantMap{{"markup", turn.isUser ? QString() : QString::fromStdString(ChatMessageText::replyMarkup(turn.text))},
                                {"plain", QString::fromStdString(turn.text)},
                                {"isUser", turn.isUser},
                                {"tail", turn.tail}});
    }
    // An equal list is dropped, so repeated updates with the same messages don't make views
    // rebuild their turns.
    if (next == turnList) return;
    turnList = std::move(next);
    Q_EMIT turnsChanged();
}

void ConversationWellModel::setMessageList(const QVariantList& messages) {
    std::vector<ChatMessage> converted;
    for (const QVariant& entry : messages) {
        const QVariantMap message = entry.toMap();
        // A missing key doesn't fail: it reads as false for isUser and as empty text.
        converted.emplace_back(message.value("isUser").toBool(), message.value("text").toString().toStdString());
    }
    setMessages(converted);
}

void ConversationWellModel::setAskRow(bool value) {
    if (askRow == value) return;
    askRow = value;
    Q_EMIT groundChanged();
}

QColor ConversationWellModel::ground() const {
    // Opaque black unless the ask row is set.
    const ThemeColor color = askRow ? TorvelTheme::wellWarm : ThemeColor(0, 0, 0, 1);
    return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha);
}

QVariantMap ConversationWellModel::drawer(double reveal) const {
    const WellReveal::Drawer heights = WellReveal::drawer(reveal);
    return {{"total", heights.total}, {"strip", heights.strip}, {"body", heights.body}};
}

// Offsets come back in the order of the heights. The single-line height is repeated for each turn:
// heights 40 and 60 with a single line of 18 are planned with {40, 60} and {18, 18}. An entry that
// isn't a number counts as 0.
QVariantMap ConversationWellModel::plan(const QVariantList& heights, double singleLine) const {
    std::vector<double> measured;
    for (const QVariant& height : heights) measured.push_back(height.toDouble());
    const ConversationPageLayout::Plan planned = ConversationPageLayout::plan(
        measured, std::vector<double>(measured.size(), singleLine), turnSpacing, WellReveal::pageHeight);
    QVariantList offsets;
    for (double offset : planned.offsets) offsets.append(offset);
    return {{"offsets", offsets}, {"total", planned.total}};
}

QVariantMap ConversationWellModel::tail(double fullHeight, double pitch) const {
    const ConversationPageLayout::Tail window =
        ConversationPageLayout::tail({tailLines, WellReveal::pageHeight}, fullHeight, pitch, tailFadeLines);
    return {{"height", window.height}, {"textOffset", window.textOffset}, {"fadeHeight", window.fadeHeight}};
}

} // namespace torvel
