#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace torvel {

struct ChatMessage;

// What a conversation well draws: its turns as escaped styled markup, its ground, the drawer's
// heights at a reveal fraction and the page column's plan. The card hands in its recent messages.
class ConversationWellModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList turns READ turns NOTIFY turnsChanged)
    Q_PROPERTY(bool isAskRow READ isAskRow WRITE setAskRow NOTIFY groundChanged)
    Q_PROPERTY(QColor ground READ ground NOTIFY groundChanged)

public:
    explicit ConversationWellModel(QObject* parent = nullptr);

    void setMessages(const std::vector<ChatMessage>& messages);
    // From QML, for previews: a list of {isUser, text}.
    Q_INVOKABLE void setMessageList(const QVariantList& messages);

    // Each turn: {markup, plain, isUser, tail}; a user's prompt is shown as its plain text.
    QVariantList turns() const { return turnList; }
    bool isAskRow() const { return askRow; }
    void setAskRow(bool value);
    QColor ground() const;

    // {total, strip, body} of the drawer at a reveal fraction.
    Q_INVOKABLE QVariantMap drawer(double reveal) const;
    // {offsets, total} of the rows at their measured heights, each row's single line `singleLine` high.
    Q_INVOKABLE QVariantMap plan(const QVariantList& heights, double singleLine) const;
    // {height, textOffset, fadeHeight} of the latest reply's six-line tail.
    Q_INVOKABLE QVariantMap tail(double fullHeight, double pitch) const;

Q_SIGNALS:
    void turnsChanged();
    void groundChanged();

private:
    QVariantList turnList;
    bool askRow = false;
};

} // namespace torvel
