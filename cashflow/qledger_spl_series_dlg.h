// The special series window: turns one event line into a series the schedule expands (Interest Only,
// Fixed Principal + Interest, Existing Fixed, Principal First, Amount Step, Percent Step, Skip Series,
// Monthly Skip) or back into a plain line. One page a kind, each with its activate box, its inputs and a
// short explanation. The cash-flow window and the wizard fill it through its setters and read the
// values after OK; it reads no document.
#pragma once

#include <array>

#include <QDialog>
#include <QString>

#include "cashflow/qledger_dialog_values.h"

class QCheckBox;
class QListWidget;
class QStackedWidget;
class TcoNumEdit;

class TfrmSplSeriesDlg : public QDialog, public TSplSeriesValues {
    Q_OBJECT
public:
    explicit TfrmSplSeriesDlg(QWidget* parent = nullptr);

    void SetMoneyFormat(const QString& format);
    // A number, or "Unknown" for the seven amount edits that take it.
    void SetAmount(const QString& text);
    void SetExistingFixedNoteBalance(double value);
    void SetExistingFixedRate(double value);
    void SetAmountStepChangeLevel(double value);
    void SetAmountStepNumber(int value);
    void SetPercentStepChangeLevel(double value);
    void SetPercentStepNumber(int value);
    void SetSkipSeriesNumberToMake(int value);
    void SetSkipSeriesNumberToSkip(int value);
    void SetSkipSeriesAmountSkipped(double value);
    void SetMonthlySkipAmountSkipped(double value);
    // month 0 (January) to 11; a month ticked activates Monthly Skip.
    void SetMonthlySkip(int month, bool on);
    void SetMonthlySkipJan(bool on) { SetMonthlySkip(0, on); }
    void SetMonthlySkipFeb(bool on) { SetMonthlySkip(1, on); }
    void SetMonthlySkipMar(bool on) { SetMonthlySkip(2, on); }
    void SetMonthlySkipApr(bool on) { SetMonthlySkip(3, on); }
    void SetMonthlySkipMay(bool on) { SetMonthlySkip(4, on); }
    void SetMonthlySkipJun(bool on) { SetMonthlySkip(5, on); }
    void SetMonthlySkipJul(bool on) { SetMonthlySkip(6, on); }
    void SetMonthlySkipAug(bool on) { SetMonthlySkip(7, on); }
    void SetMonthlySkipSep(bool on) { SetMonthlySkip(8, on); }
    void SetMonthlySkipOct(bool on) { SetMonthlySkip(9, on); }
    void SetMonthlySkipNov(bool on) { SetMonthlySkip(10, on); }
    void SetMonthlySkipDec(bool on) { SetMonthlySkip(11, on); }

    QString MoneyFormat, FixedMoneyFormat;

    // The page showing (its index is the kind it edits) and its help topic.
    int ActivePage() const;
    void SetActivePage(int page);
    int HelpContext() const;

    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void activateClicked(int kind, bool checked);
    void checkPageBox(int kind);
    void showActiveKind();
    void sharedAmountChanged(TcoNumEdit* edit);
    // The amount an edit hands back: "Unknown", or its number as a plain text.
    std::string amountTextOf(const TcoNumEdit* edit) const;

    bool filling_ = false;
    QListWidget* lstPages_ = nullptr;
    QStackedWidget* pgcSeries_ = nullptr;
    std::array<QCheckBox*, 9> activate_{};
    std::array<TcoNumEdit*, 9> amount_{};  // the amount edit of each page; none on Interest Only
    TcoNumEdit* edtExistingFixedNoteBalance_ = nullptr;
    TcoNumEdit* edtExistingFixedRate_ = nullptr;
    TcoNumEdit* edtAmountStepChangeLevel_ = nullptr;
    TcoNumEdit* edtAmountStepNumber_ = nullptr;
    TcoNumEdit* edtPercentStepChangeLevel_ = nullptr;
    TcoNumEdit* edtPercentNoChange_ = nullptr;
    TcoNumEdit* edtSkipSeriesNumberToMake_ = nullptr;
    TcoNumEdit* edtSkipSeriesNumberToSkip_ = nullptr;
    TcoNumEdit* edtSkipSeriesAmountSkipped_ = nullptr;
    TcoNumEdit* edtMonthlySkipAmountSkipped_ = nullptr;
    std::array<QCheckBox*, 12> months_{};
};
