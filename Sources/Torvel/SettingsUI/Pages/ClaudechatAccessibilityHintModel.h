#pragma once

#include <QObject>

#include <functional>

namespace torvel {

// Whether the app may follow the Claude app's windows, behind the hint beside its switch. This
// desktop grants no such trust, so the shared model reads as trusted and asks for nothing; the
// hint stays hidden. Main thread only.
class ClaudechatAccessibilityHintModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool trusted READ trusted NOTIFY trustedChanged)

public:
    explicit ClaudechatAccessibilityHintModel(std::function<bool()> isTrusted, QObject* parent = nullptr);

    static ClaudechatAccessibilityHintModel& shared();

    bool trusted() const { return trust; }
    // Reads the trust again; observers hear only a change.
    Q_INVOKABLE void refresh();
    // Asks for the trust; with nothing to ask for, it only reads it again.
    Q_INVOKABLE void requestAccess() { refresh(); }

Q_SIGNALS:
    void trustedChanged();

private:
    std::function<bool()> isTrusted;
    bool trust;
};

} // namespace torvel
