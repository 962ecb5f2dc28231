// A date field typed into as a person does: a click on a part, Ctrl+A or Home, then keys; the same cases
// for every picker of the suite.
#pragma once

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace date_keys {

// Clicks in the middle of the first character of the part.
inline void clickPart(QDateEdit* field, QDateTimeEdit::Section part)
{
    QLineEdit* text = field->findChild<QLineEdit*>();
    // The text's parts are the pattern's, in order, with the separators between them.
    int at = 0, seen = 0;
    const QString f = field->displayFormat();
    for (int i = 0; i < f.size();) {
        int n = 1;
        while (i + n < f.size() && f[i + n] == f[i]) ++n;
        if (QStringLiteral("yMd").contains(f[i])) {
            if (field->sectionAt(seen) == part) break;
            at += static_cast<int>(field->sectionText(field->sectionAt(seen)).size());
            ++seen;
        } else {
            at += n;
        }
        i += n;
    }
    // The first point whose caret falls inside the part, after its first character.
    int x = 0;
    while (x < text->width() && text->cursorPositionAt(QPoint(x, text->height() / 2)) <= at) ++x;
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
}

enum class Start { ClickMonth, SelectAll, ClickMonthThenHome };

struct Case {
    const char* name;
    const char* format;
    Start start;
    const char* keys;
    QDate expected;  // empty: refused, the earlier date stays
};

// Runs every case on the field from 15 December 2026; messages collects the refusals shown.
inline void expectTypedDates(QDateEdit* field, const QStringList& messages)
{
    const QDate before(2026, 12, 15);
    const Case cases[] = {
        {"month, then the whole date", "MM/dd/yyyy", Start::ClickMonth, "01152027", QDate(2027, 1, 15)},
        {"all of it, with separators", "MM/dd/yyyy", Start::SelectAll, "3/15/2026", QDate(2026, 3, 15)},
        {"a month no digit can follow", "MM/dd/yyyy", Start::ClickMonth, "3", QDate(2026, 3, 15)},
        {"Home after a click", "MM/dd/yyyy", Start::ClickMonthThenHome, "01152027", QDate(2027, 1, 15)},
        {"day first", "dd.MM.yyyy", Start::SelectAll, "15032026", QDate(2026, 3, 15)},
        {"a day February lacks", "MM/dd/yyyy", Start::SelectAll, "2/30/2026", QDate()},
    };
    const QString format = field->displayFormat();
    QApplication::setActiveWindow(field->window());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setDisplayFormat(QString::fromLatin1(c.format));
        field->setDate(before);
        field->setFocus();
        QApplication::processEvents();
        const qsizetype shown = messages.size();
        if (c.start == Start::SelectAll) {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        } else {
            clickPart(field, QDateTimeEdit::MonthSection);
            EXPECT_EQ(field->currentSection(), QDateTimeEdit::MonthSection);
            if (c.start == Start::ClickMonthThenHome)
                QTest::keyClick(field, Qt::Key_Home);
        }
        QTest::keyClicks(field, QString::fromLatin1(c.keys));
        // Leaving the field ends the typing.
        field->clearFocus();
        QApplication::processEvents();
        if (c.expected.isValid()) {
            EXPECT_EQ(field->date(), c.expected);
            EXPECT_EQ(field->text(), c.expected.toString(QString::fromLatin1(c.format)));
            EXPECT_EQ(messages.size(), shown) << messages.join('\n').toStdString();
        } else {
            EXPECT_EQ(field->date(), before);
            ASSERT_EQ(messages.size(), shown + 1);
            EXPECT_EQ(messages.back(), QStringLiteral("'02/30/2026' is not a valid date"));
        }
    }
    field->setDisplayFormat(format);
}

}  // namespace date_keys
