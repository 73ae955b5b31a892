#pragma once

#include "Torvel/Panel/Window/NotchHostingView.h"

#include <QPointer>
#include <QQuickWindow>

namespace torvel {

// The one notch panel window: frameless, above every other window, taking the keyboard from the
// app the user works in only on a press into it, and transparent around what it draws. Other parts of the app
// read `hiddenByRule` to tell a panel that is there but hidden by a visibility rule.
class KeyablePanel : public QQuickWindow {
    Q_OBJECT
    Q_PROPERTY(bool hiddenByRule READ hiddenByRule NOTIFY hiddenByRuleChanged)

public:
    // The window's flags: frameless, on top, a tool window that a click never activates.
    static Qt::WindowFlags panelFlags();

    explicit KeyablePanel(QSize contentSize);
    ~KeyablePanel() override;

    bool hiddenByRule() const { return hiddenByRuleValue; }
    void setHiddenByRule(bool hidden);

    // The rule the panel's own text entry consults before it asks for the keyboard: a panel hidden
    // by rule never takes it.
    bool canBecomeKey() const { return !hiddenByRuleValue; }

    // The panel's opacity as a whole.
    double alpha() const { return alphaValue; }
    void setAlpha(double alpha);

    NotchHostingView* contentView() const { return content; }
    void setContentView(NotchHostingView* view);

    // Whether the desktop should see the window as hidden from assistive technology.
    bool isAccessibilityHidden() const { return accessibilityHiddenValue; }
    void setAccessibilityHidden(bool hidden) { accessibilityHiddenValue = hidden; }

Q_SIGNALS:
    void hiddenByRuleChanged();
    // A mouse button went down in the panel: the moment it may take the keyboard.
    void pressedInside();

protected:
    bool event(QEvent* event) override;

private:
    void logCrossing(const char* word, const QEvent& event) const;

    bool hiddenByRuleValue = false;
    double alphaValue = 1;
    bool accessibilityHiddenValue = false;
    QPointer<NotchHostingView> content;
};

} // namespace torvel
