// What the series schedule window tests share: a documents folder of the test's own, the file dialogs
// answered with `dialogAnswer`, windows opened as the main window would, and the grid's shown cells.
#pragma once

#include <filesystem>
#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>

#include "calculators/series/annuity_calc.h"
#include "calculators/series/pv_series_calc.h"
#include "calculators/series/series_window.h"
#include "platform/widgets/message_box.h"
#include "shell/document_commands.h"
#include "tests/calculators/window_fixture.h"

class SeriesWindowTest : public DocumentWindowTest {
protected:
    using DocumentWindowTest::DocumentWindowTest;
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        savedDocuments = DocumentsFolder;
        DocumentsFolder = folder / "Data";
    }
    void TearDown() override
    {
        DocumentsFolder = savedDocuments;
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        DocumentWindowTest::TearDown();
    }
    template <class W>
    static std::unique_ptr<W> open(int instance = 1)
    {
        auto w = std::make_unique<W>();
        TInstanceArgs args;
        args.instance = instance;
        w->InitInstance(args);
        QApplication::processEvents();
        return w;
    }
    // The text shown in grid row r (1 the first line), column c.
    static QString cell(TSeriesScheduleWindow& w, int r, int c)
    {
        return w.Grid().model()->index(r - 1, c).data(Qt::DisplayRole).toString();
    }
    static QString shown(QWidget& w, const char* name) { return edit(&w, name)->DisplayedText(); }
    static void choose(QWidget& w, const char* list, int index) { w.findChild<QComboBox*>(list)->setCurrentIndex(index); }
    // Positions in the payment-frequency and compounding lists.
    static constexpr int kListMonthly = 5, kListCmpMonthly = 6;
    // 100,000 from 2024-01-01 at 6 %, monthly with monthly compounding, in arrears.
    static void annuityExample(TcalcAnnuity& w, double flow = -1000)
    {
        edit(&w, "oedPV")->SetNumericValue(100000);
        edit(&w, "oedWithdrawal")->SetNumericValue(flow);
        edit(&w, "oedRate")->SetNumericValue(6);
        w.findChild<QDateEdit*>("oedStartingDate")->setDate(QDate(2024, 1, 1));
        choose(w, "cbxPYR", kListMonthly);
        choose(w, "cbxCmpPYR", kListCmpMonthly);
        choose(w, "cbxPmtMthd", 0);
    }
    // 1,000 a month for 12 months at 12 % from 2024-01-01.
    static void pvExample(TcalcPVSeries& w)
    {
        edit(&w, "oedCashFlowAmount")->SetNumericValue(1000);
        edit(&w, "oedNumPmts")->SetNumericValue(12);
        edit(&w, "oedRate")->SetNumericValue(12);
        w.findChild<QDateEdit*>("oedStartDate")->setDate(QDate(2024, 1, 1));
        choose(w, "cbxPYR", kListMonthly);
        choose(w, "cbxCmpPYR", kListCmpMonthly);
    }
    // Closes a window opened by openWindow and lets it go.
    static void closeWindow(QWidget* w)
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Types into grid cell (r, c) through its editor, then moves to row `next`, which recalculates.
    template <class Editor, class Fn>
    static void editCell(TSeriesScheduleWindow& w, int r, int c, Fn type, int next)
    {
        platform::ui::StringGrid& g = w.Grid();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the last edit's editor
        g.setCurrentCell(r, c);
        static_cast<QAbstractItemView&>(g).edit(g.model()->index(r - 1, c));
        Editor* editor = g.findChild<Editor*>();
        ASSERT_NE(editor, nullptr);
        type(*editor);
        g.setCurrentCell(next, c);
        QApplication::processEvents();
    }

    std::filesystem::path savedDocuments;
};
