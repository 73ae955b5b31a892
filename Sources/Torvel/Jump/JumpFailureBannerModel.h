#pragma once

#include "Torvel/Jump/JumpStore.h"
#include "TorvelCore/Jump/JumpFailure.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace torvel {

class AppState;

// What the notice under a card shows while the store holds a failure of the card's last jump:
// the failure's sentence in the app's language and a dismiss control. A System Settings button
// is shown only where its link can open, which is never on Linux, so the banner has none.
class JumpFailureBannerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY failureChanged)
    Q_PROPERTY(QString sentence READ sentence NOTIFY failureChanged)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(double smallSize READ smallSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QString dismissLabel READ dismissLabel CONSTANT)
    Q_PROPERTY(QColor needsYou READ needsYou CONSTANT)

public:
    // Follows the store's failure for the session; `fontSize` is the host's base text size. Without
    // a store the banner stays hidden.
    JumpFailureBannerModel(std::shared_ptr<JumpStore> store, std::string sessionId, double fontSize,
                           QObject* parent = nullptr);
    JumpFailureBannerModel(AppState* store, std::string sessionId, double fontSize, QObject* parent = nullptr);

    // An approval card's banner follows the session of the request it shows.
    void setSessionId(std::string id);

    bool shown() const { return failure.has_value(); }
    QString sentence() const;
    double fontSize() const { return baseSize; }
    void setFontSize(double size);
    // The sentence's and the dismiss control's size: one less than the base, never below 10.
    double smallSize() const { return smallSize(baseSize); }
    static double smallSize(double fontSize);
    QString dismissLabel() const;
    QColor needsYou() const;

    // The user's "x": the failure goes until the next jump.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void failureChanged();
    void fontSizeChanged();

private:
    void refresh();

    std::shared_ptr<JumpStore> store;
    std::string sessionId;
    double baseSize;
    std::optional<JumpFailure> failure;
};

} // namespace torvel
