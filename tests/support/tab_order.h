// Where Tab goes on a shown window: the named control given the focus, then one Tab pressed.
#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

// The name of the control that has the focus after Tab from the control named `from` (a date picker's own
// line edit answers with the picker's name).
inline QString FocusAfterTab(QWidget& window, const char* from)
{
    window.findChild<QWidget*>(from)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    while (now && now->objectName().isEmpty())
        now = now->parentWidget();
    return now ? now->objectName() : QString();
}
