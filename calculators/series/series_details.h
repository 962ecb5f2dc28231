// The logic of the three "Period Details" dialogs: every value of one schedule line, its date, amount and
// rate edited on a copy of the caller's lines, stepping to the previous or next line (or by whole years),
// copying an amount over a range of lines, and handing the copy back on OK.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/cash_schedule.h"
#include "platform/types.h"

// What the three dialogs share: the copy of the lines, the shown line and the moves. Positions of the
// copy range are 1-based; line indexes 0-based.
class TbufSeriesCFDetail {
public:
    virtual ~TbufSeriesCFDetail();

    // No list raises 1003, an empty one 1032; then loads line `index` (1033 outside the lines).
    void SetUp(TTransactionsList* lines, int index, int periodsPerYear);
    void LoadRow(int index);
    // The shown values back into the copy, then a changed rate becomes a rate-change line after it.
    void Leave();
    // Prior and Next: one line (the future value and present value dialogs wrap around the ends), or with
    // byYear the nearest line a whole year or more away (staying put when there is none).
    void StepBack(bool byYear);
    void StepForward(bool byYear);
    // The copy's lines at positions from..to take amount, growing by growthPerPeriod (a fraction) per
    // line; a range outside the lines raises 1033. The shown line's amount follows when it is in range.
    virtual void CopyAmountRange(int from, int to, double growthPerPeriod, double amount);
    // The copy into the caller's list (OK).
    virtual void CopyBack();

    int Current() const { return current_; }
    bool AtFirst() const { return current_ == 0; }
    bool AtLast() const { return current_ == LineCount() - 1; }
    int LineCount() const { return lines_ ? lines_->Count() : 0; }
    int PeriodsPerYear() const { return periodsPerYear_; }
    const TTransactionsList& Lines() const { return *lines_; }
    TTransactionsList* Source() const { return source_; }

protected:
    TbufSeriesCFDetail() = default;
    virtual std::unique_ptr<TTransactionsList> NewList() const = 0;
    virtual std::unique_ptr<TTransactionClass> NewLine(const TTransactionClass* source) const = 0;
    virtual bool Wraps() const { return true; }
    virtual bool HasRate() const { return true; }
    // The record from line i of the copy, and back.
    virtual void ReadLine(int index) = 0;
    virtual void StoreRow() = 0;
    virtual double RecordRate() const = 0;
    // The amount the copy range writes.
    virtual void SetLineAmount(TTransactionClass& line, long double amount) const = 0;
    virtual void ShowAmount(long double amount) = 0;
    // A rate-change line after the shown one when the record's rate moved; the lines after it take the
    // new rate up to the next rate-change line.
    void ApplyRateChange();
    TTransactionClass& Line(int index) { return *(*lines_)[index]; }
    const TTransactionClass& Line(int index) const { return *(*lines_)[index]; }

    TTransactionsList* source_ = nullptr;
    std::unique_ptr<TTransactionsList> lines_;
    int current_ = 0;
    int periodsPerYear_ = 12;
    double startRate_ = 0;

private:
    // The first line whose date is a whole year or more from the shown line's, walking by step; -1 when none.
    int YearAway(int step) const;
};

// ---- future value ----

enum TFVDetailCaption {
    fdPeriod, fdDate, fdAmount, fdInterest, fdRate, fdRunningAmount, fdRunningInterest, fdFutureValue, fdTax,
    fdLostPurchasingPower, fdRealFutureValue, fdCaptionCount
};

struct TFVCFDetailTransferRec {
    std::array<std::string, fdCaptionCount> Captions;
    TDateTime Date = 0;
    long double Amount = 0;
    std::string Period;  // at most 15 characters
    long double Interest = 0;
    float Rate = 0;  // percent
    long double RunningAmount = 0, RunningInterest = 0, FutureValue = 0, Tax = 0, LostPurchasingPower = 0;
    // The line's net future value (its balance after the inflation loss).
    long double RealFutureValue = 0;
};

class TbufFVCFDetail : public TbufSeriesCFDetail {
public:
    TbufFVCFDetail();
    TFVCFDetailTransferRec Record;
    const TFVCFDetailTransferRec& GetRecord() const { return Record; }
    void PutRecord(const TFVCFDetailTransferRec& r) { Record = r; }

protected:
    std::unique_ptr<TTransactionsList> NewList() const override;
    std::unique_ptr<TTransactionClass> NewLine(const TTransactionClass* source) const override;
    void ReadLine(int index) override;
    void StoreRow() override;
    double RecordRate() const override { return Record.Rate; }
    void SetLineAmount(TTransactionClass& line, long double amount) const override { line.Advance = amount; }
    void ShowAmount(long double amount) override { Record.Amount = amount; }
};

// ---- annuity ----

enum TAnnuityDetailCaption {
    adPeriod, adDate, adWithdrawal, adInterest, adRate, adRunningWithdrawal, adRunningInterest, adBalance,
    adCaptionCount
};

struct TAnnuityCFDetailTransRec {
    std::array<std::string, adCaptionCount> Captions;
    TDateTime Date = 0;
    long double Withdrawal = 0;
    std::string Period;
    long double Interest = 0;
    float Rate = 0;
    long double RunningWithdrawal = 0, RunningInterest = 0, Balance = 0;
};

class TbufAnnuityCFDetail : public TbufSeriesCFDetail {
public:
    TbufAnnuityCFDetail();
    TAnnuityCFDetailTransRec Record;
    // The copy range must satisfy 1 <= from <= n-2, 2 <= to <= n-1 and from < to: false, with nothing
    // copied, when it does not. The opening line (position 1) is never written. growthPerPeriod as a
    // fraction.
    bool CopyAmountRangeChecked(int from, int to, double growthPerPeriod, double amount);

protected:
    std::unique_ptr<TTransactionsList> NewList() const override;
    std::unique_ptr<TTransactionClass> NewLine(const TTransactionClass* source) const override;
    bool Wraps() const override { return false; }
    void ReadLine(int index) override;
    void StoreRow() override;
    double RecordRate() const override { return Record.Rate; }
    void SetLineAmount(TTransactionClass& line, long double amount) const override { line.Payment = amount; }
    void ShowAmount(long double amount) override { Record.Withdrawal = amount; }
};

// ---- present value of a series ----

enum TPVDetailCaption { pdPeriod, pdDate, pdAmount, pdRunningAmount, pdRunningPV, pdPV, pdCaptionCount };

struct TPVCFDetailTransferRec {
    std::array<std::string, pdCaptionCount> Captions;
    long double Amount = 0;
    std::string Period;
    long double RunningAmount = 0, RunningPV = 0, PresentValue = 0;
    TDateTime Date = 0;
};

class TbufPVCFDetail : public TbufSeriesCFDetail {
public:
    TbufPVCFDetail();
    TPVCFDetailTransferRec Record;
    // Each of the caller's lines takes the amount and date of its own copy; the lines themselves stay.
    void CopyBack() override;

protected:
    std::unique_ptr<TTransactionsList> NewList() const override;
    std::unique_ptr<TTransactionClass> NewLine(const TTransactionClass* source) const override;
    bool HasRate() const override { return false; }
    void ReadLine(int index) override;
    void StoreRow() override;
    double RecordRate() const override { return 0; }
    void SetLineAmount(TTransactionClass& line, long double amount) const override { line.Advance = amount; }
    void ShowAmount(long double amount) override { Record.Amount = amount; }
};
