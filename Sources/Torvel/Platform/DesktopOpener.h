#pragma once

#include <QString>
#include <QUrl>

namespace torvel {

// Links, mail and files handed to the desktop. Views never open a link themselves; tests record.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // A web page or a mail address, through the desktop's handler for it.
    virtual void openURL(const QUrl& url) = 0;
    // Shows the file selected in the file manager, else opens its folder: never the file itself.
    virtual void reveal(const QString& path) = 0;

    static DesktopOpener& desktop();
};

} // namespace torvel
