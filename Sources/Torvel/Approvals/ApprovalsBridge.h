#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// What the cards' rows ask of the C++ rules: when a row is lit and its colours. One per engine.
class ApprovalsBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ApprovalsBridge(QObject* parent = nullptr);

    Q_INVOKABLE bool optionRowLit(bool hovering, bool nativeQuestion, bool isSelected) const;
    Q_INVOKABLE QString optionRowMarker(bool lit) const;
    Q_INVOKABLE QString optionRowNumber(int index) const;
    Q_INVOKABLE QColor optionRowFill(bool lit, const QColor& accent) const;
    Q_INVOKABLE QColor optionRowBorder(bool lit, const QColor& accent) const;
    Q_INVOKABLE double optionRowLabelOpacity(bool lit) const;
    Q_INVOKABLE bool optionRowSelectedTrait(bool nativeQuestion, bool isSelected) const;
    Q_INVOKABLE QColor checkRowFill(bool checked, bool hovering, const QColor& accent) const;
    Q_INVOKABLE QColor checkRowBorder(bool checked, bool hovering, const QColor& accent) const;
    Q_INVOKABLE double checkRowLabelOpacity(bool checked, bool hovering) const;
};

} // namespace torvel
