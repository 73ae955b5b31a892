#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace torvel {

// The app's own resources: compiled into the program with Qt's resource system.
inline QDir appModule() { return QDir(QStringLiteral(":/")); }

// The files with the extension (without the dot) in `folder` of the bundle, else in "Resources/" +
// `folder`; empty when neither holds one. Paths in name order.
QStringList torvelResourceURLs(const QDir& bundle, const QString& extension, const QString& folder);

} // namespace torvel
