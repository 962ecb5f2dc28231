// A numeric edit typed into as a person does: a click, Ctrl+A, the keys, then Tab to leave it; and the cases
// every amount edit of a window answers alike.
#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace number_keys {

inline void typeAndLeave(QWidget* edit, const char* keys)
{
    edit->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::fromLatin1(keys));
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
}

// Keys and the value a nine-digit money edit that takes negatives keeps: letters are passed over, a tenth
// digit is refused with the edit's range message.
struct Case {
    const char* keys;
    long double value;
    bool refused;  // the range message was shown
};
inline constexpr Case kMoneyCases[] = {
    {"abc", 0, false},      {"12a3", 123, false},       {"1e12", 112, false},
    {"-5", -5, false},      {"0", 0, false},            {"999999999.99", 999999999.99L, false},
    {"1000000000000", 100000000, true},
};

}  // namespace number_keys
