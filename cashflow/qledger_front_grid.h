// The event grid's answers: what each cell shows, how it aligns and colours, which cells edit with which
// editor, and what an accepted edit writes into the document's line. Every verdict comes from the
// document and its rules.
#pragma once

#include <functional>
#include <memory>

#include <QObject>

#include "cashflow/qledger_rules.h"
#include "platform/widgets/string_grid.h"

class TQLedgerFront;
class TBufferInputClass;

// A rate or amount editor's keys, calculator-style: "U" asks `unknown` before the editor shows "Unknown", "-"
// is refused while the schedule compounds continuously. A refused key is said and not taken.
class TRateKeys : public QObject {
public:
    TRateKeys(TQLedgerFront& window, std::function<TRuleVerdict()> unknown, QObject* parent);
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TQLedgerFront& w_;
    std::function<TRuleVerdict()> unknown_;
};

class TQLedgerGridHooks : public platform::ui::GridHooks {
public:
    explicit TQLedgerGridHooks(TQLedgerFront& window);
    ~TQLedgerGridHooks() override;

    QString shown(int r, int c, const QString& stored) override;
    Qt::Alignment align(int r, int c) override;
    platform::ui::CellLook look(int r, int c) override;
    bool clickable(int r, int c) override;
    bool editable(int r, int c) override;
    platform::ui::CellEditor editor(int r, int c) override;
    void editStarting(int r, int c) override;
    platform::ui::Verdict validate(int r, int c, QString& text) override;
    void cellChanged(int r, int c) override;
    bool cellChanging(int fromRow, int fromCol, int toRow, int toCol) override;
    void rowChanging(int fromRow, int toRow) override;
    bool key(QKeyEvent& event) override;
    bool mouse(QMouseEvent& event, int r, int c) override;
    void doubleClicked(int r, int c) override;  // in qledger_calc_dialogs.cpp

    // The line as it was when its edit began: what a refused edit goes back to.
    void takeEditLine(int line);

private:
    // The line of grid row r, or null past the lines.
    TBufferInputClass* lineOf(int r) const;
    void validateDate(int line, TBufferInputClass& l);
    void validateCount(int line, TBufferInputClass& l, const QString& text);
    void validateFrequency(int line, TBufferInputClass& l, const QString& text);
    void restoreDates(TBufferInputClass& l);
    // Whether Enter (tab false) or Tab in cell (r, c) goes on to the next row's event cell.
    bool nextRowAfter(int r, int c, bool tab) const;
    TQLedgerFront& w_;
    std::unique_ptr<TBufferInputClass> editLine_;
    int editLineNo_ = 0;
};
