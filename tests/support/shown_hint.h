// The hint a control shows when the mouse rests on it: empty when its window's switches silence it; and the
// check that a window's buttons show their own hints exactly under Show Button Hints.
#pragma once

#include <utility>

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QString>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

#include "shell/calculator_window.h"

inline QString ShownHint(QWidget* control)
{
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
    QToolTip::hideText();
    QApplication::sendEvent(control, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shown;
}

// Each button keeps its hint as its tool tip either way; the switch decides whether resting the mouse on an
// enabled one shows it (a disabled button shows none).
template <class Window, class Hint, std::size_t N>
void ExpectButtonHintsFollowTheirSwitch(const std::pair<const char*, Hint> (&hints)[N])
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        auto* w = new Window;
        TInstanceArgs args;
        args.showButtonHints = on;
        w->InitInstance(args);
        w->show();
        QApplication::processEvents();
        for (const auto& [name, hint] : hints) {
            auto* b = w->template findChild<QPushButton*>(name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_EQ(b->toolTip(), QString(hint)) << name;
            if (b->isEnabled()) {
                EXPECT_EQ(ShownHint(b), on ? QString(hint) : QString()) << name;
            }
        }
        delete w;
    }
}
