// What Tab reaches, as a user presses it: the named control that has the focus after each press.
#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// From `first` (focused as Tab would), presses Tab `presses` times; the names of first and of each control
// reached (the nearest named parent of an inner widget).
inline QStringList TabWalk(QWidget* window, QWidget* first, int presses)
{
    QApplication::setActiveWindow(window);
    first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QStringList walked = {first->objectName()};
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        while (now && now->objectName().isEmpty()) now = now->parentWidget();
        walked << (now ? now->objectName() : QString());
    }
    return walked;
}
