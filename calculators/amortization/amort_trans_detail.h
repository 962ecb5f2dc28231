// The period details dialog's core: one schedule line at a time on a private copy of the lines, with
// extra payments, advances and rate changes inserted where a change calls for one, payments flagged for
// recalculation, and amounts copied over a range. Only OK hands the copy back (Commit).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/cash_schedule.h"
#include "core/date_math.h"

struct TAmortCFDetailTransferRec {
    std::array<std::string, 17> Labels;
    std::string PmtNoYr;  // at most 15 characters
    double Date = 0;
    double Payment = 0, ExtraPayment = 0, Principal = 0, Interest = 0, Balance = 0;
    float Rate = 0;  // percent as the dialog shows it
    float PeriodicRate = 0, DailyRate = 0, AccrualRate = 0;
    double AccruedInterest = 0, RunningPayment = 0, RunningPrincipal = 0, RunningInterest = 0,
           RunningAccruedInterest = 0, Advance = 0;
    bool CalcPayment = false, MoveByYear = false;
};

class TbufAmortCFDetail {
public:
    TAmortCFDetailTransferRec Rec;
    TTransactionsList Working;
    int Index = 0;
    bool IsFirst = true, IsLast = true;
    // The line whose rate this dialog changed (or the rate-change line it inserted); -1 when no rate
    // changed while it was open.
    int RateChangeLine = -1;
    bool RecalcFollowing = false;

    // Raises schedule error 1003 without lines and 1032 for an empty list.
    void Load(TTransactionsList* lines, int index);
    void LoadCurrent(int i);
    // The record into the current line.
    void StoreCurrent();
    // After a store: inserts an extra-payment, advance or rate-change line where the record changed one.
    void ApplyChanges();
    void MarkFollowingPayments(int from);
    void RelabelLines();
    void MoveNext(bool byYear);
    void MovePrior(bool byYear);
    // The caller's lines become copies of the working lines.
    void Commit();
    // True when the date of the current line lies between the dates of the regular payments (or the loan
    // line) around it: strictly for a regular payment; an extra payment, advance or rate change may share
    // the day of the payment before it.
    bool IsDateValid(TDateTime date) const;
    // The copy range of the amount copies: 1 <= from <= count - 2, 2 <= to <= count - 1, from < to.
    bool CopyRangeValid(int from, int to) const;
    // Factor 1 + increase / periods per year / 100 per line (1 for no increase). Raise 1033 out of range.
    void CopyPayments(int from, int to, double factor, double amount);
    // Each regular payment of the lines from..to gets an extra payment (an advance) of the amount on its day,
    // one line after it; where it has one there already, that one takes the amount.
    void InsertExtraPayments(int from, int to, double factor, double amount);
    void InsertAdvances(int from, int to, double factor, double amount);
    void SetAllCalcPmtFlags(bool flag);

private:
    void InsertAfter(int k, std::uint8_t kind, double amount, bool extra);
    void CopyOntoPayments(int from, int to, double factor, double amount, std::uint8_t kind);
    TTransactionsList* lines_ = nullptr;
    TcalcDateMathEx dateMath_;
    float loadedRate_ = 0;  // percent
    double loadedAdvance_ = 0, loadedExtra_ = 0;
};
