#pragma once

#include <QObject>

namespace torvel {

// Raised when a card is dropped and lowered on the main loop's next turn, so the release that ends
// a card drag is not taken as a click on the card under it. Main thread only.
class CardDropLatch : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRaised READ isRaised NOTIFY isRaisedChanged)

public:
    explicit CardDropLatch(QObject* parent = nullptr) : QObject(parent) {}

    bool isRaised() const { return raised; }
    void raise();

Q_SIGNALS:
    void isRaisedChanged();

private:
    bool raised = false;
};

} // namespace torvel
