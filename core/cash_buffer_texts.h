// Captions that the schedule calculators' windows and reports share with their buffer.
#pragma once

#include "core/text_catalogue.h"

// One list of captions, each entry pairing an identifier with its English text; whichever macro is
// passed as X decides what an entry becomes, so identifiers and texts stay in step. N_ only marks
// a text for translation, so the text is still English here and must be translated when it is
// shown. An ampersand marks the access key in a window caption. The lines are joined by
// backslashes: a new entry needs one on every line but the last, and a // comment inside the list
// would swallow all the entries after it.
#define TALLYRA_SCHEDULE_TEXTS(X)                                                                      \
    X(Calculate, N_("&Calculate")) X(CreateBalloon, N_("Create &Balloon")) X(Done, N_("&Done"))           \
    X(ReportExport, N_("Report Export"))                                                                \
    X(ColDate, N_("Date")) X(ColPayment, N_("Payment")) X(ColPrincipal, N_("Principal"))                 \
    X(ColInterest, N_("Interest")) X(ColBalance, N_("Balance")) X(ColDeposit, N_("Deposit/"))           \
    X(ColTotal, N_("Total")) X(ColEarned, N_("Earned")) X(ColWithdrawal, N_("(Withdrawal)"))            \
    X(ColTotalsColon, N_("Totals:")) X(ColAmount, N_("Amount")) X(ColRate, N_("Rate"))                  \
    X(ColRunning, N_("Running")) X(ColPaid, N_("Paid")) X(ColPeriodic, N_("Periodic"))                  \
    X(ColPeriod, N_("Period")) X(ColCompounding, N_("Compounding")) X(ColCompoundPeriod, N_("Compound Period")) \
    X(ColRatePeriod, N_("Rate Period")) X(ColInterval, N_("Interval")) X(ColEvent, N_("Event"))         \
    X(ColNumber, N_("Number")) X(ColEndDate, N_("EndDate")) X(ColAccrued, N_("Accrued"))                \
    X(ColTotals, N_("Totals")) X(ColTotalFromAbove, N_("Total from above")) X(ColNetChange, N_("Net Change")) \
    X(ColAmountChange, N_("Amount Change")) X(ColInterestAccrued, N_("Interest Accrued"))               \
    X(ColInterestPaid, N_("Interest Paid")) X(ColPrincipalPaid, N_("Principal Paid")) X(ColInit, N_("Init")) \
    X(ColPerYear, N_("Per/Yr")) X(ColAnnualTotal, N_("Annual Total:")) X(ColRunningTotal, N_("Running Total:")) \
    X(ColPage, N_("Page:")) X(ColYears, N_("Years:")) X(ColRateColon, N_("Rate:"))                      \
    X(AdrBusiness, N_("Business:")) X(AdrAddress, N_("Address:")) X(AdrPhone1, N_("Phone 1:"))          \
    X(AdrPhone2, N_("Phone 2:")) X(AdrCountry, N_("Country:")) X(AdrExt, N_("E&xt:"))                   \
    X(AdrPreparedBy, N_("Prepared By:")) X(AdrPreparedFor, N_("Prepared For:")) X(AdrPreparedOn, N_("Prepared On:")) \
    X(Jan, N_("Jan")) X(Feb, N_("Feb")) X(Mar, N_("Mar")) X(Apr, N_("Apr")) X(May, N_("May"))            \
    X(June, N_("June")) X(July, N_("July")) X(Aug, N_("Aug")) X(Sept, N_("Sept")) X(Oct, N_("Oct"))      \
    X(Nov, N_("Nov")) X(Dec, N_("Dec"))                                                                 \
    X(AprTitle, N_("ANNUAL PERCENTAGE RATE")) X(AprExplain, N_("The cost of your credit as a yearly rate")) \
    X(FinanceCharge, N_("FINANCE CHARGE")) X(FinanceChargeExplain, N_("The dollar amount the credit will cost you")) \
    X(AmountFinanced, N_("Amount Financed"))                                                            \
    X(AmountFinancedExplain, N_("The amount of credit provided to you or on your behalf"))              \
    X(TotalOfPayments, N_("Total of Payments"))                                                         \
    X(TotalOfPaymentsExplain, N_("The amount you will have paid after you have made all payments as ")) \
    X(Scheduled, N_("scheduled")) X(BalanceDue, N_("Balance Due"))                                      \
    X(SeriesInterestOnly, N_("Interest Only")) X(SeriesFixedPrincipal, N_("Fixed Principal (+Int.)"))   \
    X(SeriesExistingFixed, N_("Existing Fixed")) X(SeriesPrincipalFirst, N_("Principal First"))         \
    X(SeriesAmountStep, N_("Amount Step")) X(SeriesPercentStep, N_("Percent Step"))                     \
    X(SeriesSkip, N_("Skip Series")) X(SeriesMonthlySkip, N_("Monthly Skip"))                           \
    X(MsgErrorInCalculation, N_("Error in calculation ")) X(MsgErrorExpanding, N_("Error expanding cash flows.")) \
    X(MsgDecreasedBy, N_("Last interest amount decreased by")) X(MsgIncreasedBy, N_("Last interest amount increased by")) \
    X(MsgDueToRounding, N_("due to rounding")) X(MsgOpenBalance, N_("An open balance of"))              \
    X(MsgStillRemains, N_("still remains."))

// Expands the list above, so it has to stay below the #define. The .cpp file passes the same three
// arguments to the defining macro; a renamed type, accessor or list must be changed in both
// places, while a new caption needs only its entry in the list. Some entries are pieces of one
// sentence: TotalOfPaymentsExplain ends in a space because "scheduled" follows it, and the
// rounding and open-balance messages are split where an amount goes. Trimming or rewording one
// piece therefore changes the joined sentence.
TALLYRA_DECLARE_CATALOGUE(TScheduleText, ScheduleText, TALLYRA_SCHEDULE_TEXTS)
