#pragma once

#include "TorvelCore/SettingsUI/SettingsAnchor.h"
#include "TorvelCore/SettingsUI/SettingsPage.h"

#include <QObject>
#include <QString>

#include <optional>

namespace torvel {

// Requests into the settings window from anywhere in the app: set the anchor (or none), then the
// page, then show the window. The shell consumes the page, the page owning the anchor the anchor.
// Main thread only.
class SettingsNavigation : public QObject {
    Q_OBJECT
    // Raw values, empty for none: what the views read.
    Q_PROPERTY(QString requestedPageRaw READ requestedPageRaw NOTIFY requestedPageChanged)
    Q_PROPERTY(QString requestedAnchorRaw READ requestedAnchorRaw WRITE setRequestedAnchorRaw NOTIFY requestedAnchorChanged)

public:
    explicit SettingsNavigation(QObject* parent = nullptr);

    static SettingsNavigation& shared();

    std::optional<SettingsPage> requestedPage() const { return page; }
    void setRequestedPage(std::optional<SettingsPage> requested);
    std::optional<SettingsAnchor> requestedAnchor() const { return anchor; }
    void setRequestedAnchor(std::optional<SettingsAnchor> requested);

    QString requestedPageRaw() const;
    QString requestedAnchorRaw() const;
    // An unknown raw value clears the anchor.
    void setRequestedAnchorRaw(const QString& raw);

Q_SIGNALS:
    void requestedPageChanged();
    void requestedAnchorChanged();

private:
    std::optional<SettingsPage> page;
    std::optional<SettingsAnchor> anchor;
};

} // namespace torvel
