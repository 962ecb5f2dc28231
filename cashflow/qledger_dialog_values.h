// The values the setup, special series and points-and-fees windows work on, and how they pass between
// those windows and the document. The windows never touch the document's settings themselves: the
// caller copies the document's values in, shows the window and, after OK, copies them back through
// these functions. The cash-flow window and the wizard share them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cashflow/qledger_buffer.h"
#include "cashflow/qledger_rules.h"

// ---- setup ----
struct TSetupValues : TReportSwitches, TReportPage {
    // Input
    std::uint8_t CompoundIndex = 0;
    int EventIndex = 0;
    bool DateOnePeriodAfter = false;
    bool WholeDollar = false, MultipleLoanWarning = true;
    std::string DefaultDirectory;
    // Compute
    std::uint8_t ComputeMethod = 0, YearLength = 2, CanadianBasis = 10, CanadianOddDays = 0;
    std::uint8_t LongInterestPmtMthd = 3, ShortInterestPmtMthd = 2;
    // Report (with the switches and, edited by the layout windows of the Report tab, the page)
    int RoundingMessage = 0, CashFlowPosition = 0;
    int FiscalYearEnd = 12;
    // Events
    bool StdEvents = true, UserLoanPmtEvents = false, UserDepositWithdrawEvents = false;
    TEventNames UserLoanPmtStrs{}, UserDepositWithdrawStrs{};
    bool SaveAsDefault = false;
};

// Every setting of the document into the values, and back.
void CopySetupFromDocument(const TbufQLedger& doc, TSetupValues& values);
void CopySetupToDocument(const TSetupValues& values, TbufQLedger& doc);
// What Reset leaves as it was: the report layout, the two odd-period methods and the save switch.
void KeepReportLayout(const TSetupValues& from, TSetupValues& to);

// ---- special series ----
struct TSplSeriesValues {
    int SeriesKind = 0;  // -1 no box active, 0 Normal, 1-8 the series kinds
    std::string AmountText = "0";
    double Amount = 0;
    double ExistingFixedNoteBalance = 0, ExistingFixedRate = 0;
    double AmountStepChangeLevel = 0;
    int AmountStepNumber = 1;
    double PercentStepChangeLevel = 0;
    int PercentStepNumber = 1;
    int SkipSeriesNumberToMake = 0, SkipSeriesNumberToSkip = 0;
    double SkipSeriesAmountSkipped = 0, MonthlySkipAmountSkipped = 0;
    std::array<bool, 12> MonthlySkip{};  // January .. December
    std::uint8_t ComputeMethod = 0;
};

// The note a line of each series kind carries ("Amount Step" ...); empty for Normal and Interest Only.
std::string SpecialSeriesNote(int kind);
// What the dialog is given for line i: its kind, its amount as text and the series values of its kind.
TSplSeriesValues SpecialSeriesValuesOf(const TbufQLedger& doc, int i);
// The dialog's answer written into line i. Interest Only and Fixed Principal on a deposit are refused
// (raised, the line unchanged); Principal First puts the schedule on the U.S. Rule.
void ApplySpecialSeries(TbufQLedger& doc, int i, const TSplSeriesValues& values);

// ---- points and fees ----
struct TPointsFeesValues {
    std::string LoanAmountText = "0";
    long double LoanAmount = 0, PointsPercent = 0, PointsAmount = 0;
    int PrepaidDays = 0;
    long double DailyInterest = 0, PrepaidInterest = 0, OtherCharges = 0, AmountFinanced = 0;
    double AnnualRate = 0;  // percent
    bool RateUnknown = false;
    int YearLength = 2;
    std::uint8_t LongInterestPmtMthd = 3;

    bool LoanUnknown() const;
    // The figures of the rules for these values (the dependent figures left to be worked out).
    qledger_rules::TPointsFees Figures() const;
};

// The document's points and fees with the amount of loan line i.
TPointsFeesValues PointsFeesValuesOf(const TbufQLedger& doc, int i);
// The dialog's answer into the document and line i: its note "Points and Fees" (empty with no points,
// days or charges) and its amount.
void ApplyPointsFees(TbufQLedger& doc, int i, const TPointsFeesValues& values);
