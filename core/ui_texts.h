// The user-interface catalogue: captions, prompts and labels that several calculator windows, dialogs and
// reports share. Buttons, hints and the options page are in the common-types catalogue; a window's own
// texts stay with the window.
#pragma once

#include "core/text_catalogue.h"

// Each X(key, text) pair feeds both the enum and the table, so the two cannot drift apart. The
// pairs stand without commas between them because the macros passed as X add their own. N_ only
// marks the text; the translation happens in Load, which passes this same literal to _(), so a
// changed wording here is also a changed lookup text for the translators. Ampersands, odd spacing
// and trailing blanks, as in "Real Future Value: ", reach the caller unchanged. Every line but the
// last needs its closing backslash, and a // comment inside the list would swallow the pairs after
// it.
#define TALLYRA_UI_TEXTS(X)                                                                        \
    X(GlobalDefaultValues, N_("Global Default Values")) X(GlobalSettings, N_("Global Settings"))     \
    X(DefaultDataPath, N_("Default Data File Path?:")) X(DefaultSaveFolder, N_("'s default save folder.")) \
    X(DefaultDirectory, N_("Default Directory (for File Open and Save)"))                           \
    X(BrowseForFolder, N_("Browse for Folder")) X(StartDateSetting, N_("Start Date Setting"))       \
    X(StartDateOptions, N_("Start Date Options:")) X(AssumedStartDate, N_("Assumed Start Date:"))   \
    X(PromptLoanAmount, N_("&Amount of Loan?:")) X(PromptAnnualRate, N_("Annual &Rate?:"))          \
    X(PromptPaymentPeriod, N_("Payme&nt Period?:")) X(PromptCompounding, N_("Compounding Perio&d?:")) \
    X(PromptPaymentMethod, N_("Payment &Method?:")) X(PromptAmortizing, N_("Amorti&zing Method?:"))  \
    X(PromptDaysInYear, N_("D&ays In Year?:")) X(PromptStartingDate, N_("Use for &Starting Date?:")) \
    X(PromptTwiceMonthly, N_("&Twice monthly payment days?:")) X(PromptTaxRate, N_("Mar&ginal Tax Rate?:")) \
    X(PromptInflation, N_("&Inflation Rate?: "))                                                    \
    X(LabelPeriod, N_("Period:")) X(LabelDate, N_("Date:")) X(LabelInterest, N_("Interest:"))       \
    X(LabelRunningAmount, N_("Running Amount:")) X(LabelRunningInterest, N_("Running Interest:"))   \
    X(LabelRunningPV, N_("Running PV:")) X(LabelFutureValue, N_("Future Value:")) X(LabelTax, N_("Tax:")) \
    X(LabelLostPower, N_("Lost Purchasing Power:")) X(LabelRealFV, N_("Real Future Value: "))       \
    X(AprLoanAmount, N_("Amount of Loan:")) X(AprOneTimeFees, N_("Total One Time Fees:"))          \
    X(AprPoints, N_("Points:")) X(AprNetFinanced, N_("Net Amount Financed:"))                       \
    X(AprOddDaysInterest, N_("Odd Day's Interest:")) X(AprFinanceCharge, N_("Total Finance Charge:")) \
    X(AprFirstPayment, N_("First Payment Amount:")) X(AprRegularPayment, N_("Regular Payment Amt:")) \
    X(AprLastPayment, N_("Last Payment Amount:")) X(AprTotalPayments, N_("Total of Payments:"))     \
    X(AprOriginationDate, N_("Origination Date:")) X(AprFirstPaymentDate, N_("1st Payment Date:"))  \
    X(AprDaysToFirst, N_("Days to First Payment:")) X(AprLastPaymentDate, N_("Last Payment Date:")) \
    X(AprPaymentsPerYear, N_("Payments Per Year:")) X(AprNominalRate, N_("Quoted Nominal Rate:"))   \
    X(AprDisclosedRate, N_("Disclosed Rate (APR):"))                                                \
    X(AmortSettings, N_("Amortization Schedule Settings"))                                          \
    X(AmortAcceleration, N_("Loan Acceleration Method?:")) X(AmortWeekend, N_("Weekend Adjustment Method?:")) \
    X(AmortLastDay, N_("Last Day of Month Adjustment?:")) X(AmortOddPaid, N_("Odd Days Interest Paid When?:")) \
    X(AmortOddCalc, N_("Odd Days Interest Calculation?:")) X(AmortShortPaid, N_("Short Period Interest Paid How?:")) \
    X(AmortShortCalc, N_("Short Period Interest Calculation?:"))                                    \
    X(AmortLongInitial, N_("Long Initial Period Settings:")) X(AmortShortInitial, N_("Short Initial Period Settings:")) \
    X(SeriesNormal, N_("&Normal")) X(SeriesInterestOnly, N_("&Interest Only"))                      \
    X(SeriesFixedPrincipal, N_("&Fixed Principal + Interest")) X(SeriesExistingFixed, N_("&Existing Fixed")) \
    X(SeriesPrincipalFirst, N_("P&rincipal First")) X(SeriesAmountStep, N_("&Amount Step"))         \
    X(SeriesPercentStep, N_("&Percent Step")) X(SeriesSkip, N_("&Skip Series")) X(SeriesMonthlySkip, N_("&Monthly Skip")) \
    X(ChartXAxis, N_("X-Axis:")) X(ChartYAxis, N_("Y-Axis:")) X(ChartPeriods, N_("P e r   i  o d s")) \
    X(ChartTotalPeriod, N_("Total Period"))                                                         \
    X(FontBold, N_("fsBold")) X(FontItalic, N_("fsItalic")) X(FontUnderline, N_("fsUnderline"))     \
    X(FontStrikeOut, N_("fsStrikeOut"))

// The enumerators take their numbers from their place in the list: GlobalDefaultValues is 0,
// GlobalSettings 1, DefaultDataPath 2. A pair inserted higher up renumbers those below it, which
// is harmless to the lookup, as the table stores each key's number beside its text, but makes the
// numbers unfit for saving in a file or settings. A key listed twice does not compile, since an
// enum cannot repeat a name. InterfaceText(TInterfaceText::LabelTax) looks up "Tax:" and returns
// it in the current language; a number cast to the enum that no pair has gives an empty string.
TALLYRA_DECLARE_CATALOGUE(TInterfaceText, InterfaceText, TALLYRA_UI_TEXTS)
