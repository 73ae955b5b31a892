#pragma once

#include <QQuickImageProvider>

namespace torvel {

// The app's symbols as images for styled text, which can hold an image but no item:
// "image://<id>/<symbol name>/<#aarrggbb tint without the #>", drawn as the symbol in that tint at
// the size the text asks for.
class SymbolImageProvider : public QQuickImageProvider {
public:
    static constexpr const char* id = "torvelsymbol";

    SymbolImageProvider();

    QImage requestImage(const QString& request, QSize* size, const QSize& requestedSize) override;
};

} // namespace torvel
