/*
 * Writes a calculated schedule to a one-sheet workbook. ExportScheduleToExcel copies the document
 * into a report, resets it, has WriteWorkbook place the blocks from top to bottom, and saves the
 * sheet. The blocks share the row counter sheetRow_: each moves it on and the next continues from
 * there, so their order decides the layout. The schedule table adds its figures to the quarter,
 * year and grand sums as it goes, and WriteTotalRow prints and clears them. The Put helpers need
 * sheet_, which WriteWorkbook sets at its start and clears at its end.
 */
#include "cashflow/qledger_excel_report.h"

#include <cctype>
#include <cmath>

#include "cashflow/qledger_report_classes.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/office/xlsx_sheet.h"
#include "platform/text_format.h"

namespace text = platform::text;

namespace {

// Takes a zero-based column and a one-based row. Column letters have no zero digit, hence the 1
// taken off before each division: column 25 gives "Z", and column 26 starts with c = 27, yields
// 'A', goes on with c = 1 and yields 'A' again, so row 5 is "AA5".
std::string Cell(int column, int row) {
    std::string name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name + std::to_string(row);
}

}  // namespace

// Call it before WriteWorkbook. The counter starts at 0 because the blocks raise it before they
// write, which makes 1 the first row used.
void TExcelReport::BeginReport() {
    sheetRow_ = 0;
    quarter_ = year_ = grand_ = {};
    ApplyReportRange();
}

void TExcelReport::Put(int column, int row, const std::string& value) { sheet_->text(Cell(column, row), value); }

void TExcelReport::PutNumber(int column, int row, double value, const std::string& format, const std::string& shown) {
    sheet_->number(Cell(column, row), value, format, shown);
}

// The sheet receives a double, while the shown text is made from the value before it is narrowed.
void TExcelReport::PutAmount(int column, int row, long double value) {
    // The amount masks read the same in the spreadsheet's number formats ("###,###,##0.00").
    PutNumber(column, row, static_cast<double>(value), AmountFormat, Amount(value));
}

void TExcelReport::PutCount(int column, int row, long long count) {
    PutNumber(column, row, static_cast<double>(count), "0", std::to_string(count));
}

void TExcelReport::PutDate(int column, int row, TDateTime date) {
    // The spreadsheet counts days from the same day 0; its month letter is the lower-case m.
    std::string format = DateFormat;
    // A format such as "MM/dd/yyyy" becomes "mm/dd/yyyy". The cast to unsigned char is needed
    // because tolower is undefined for negative char values.
    for (char& c : format) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The floor drops the time of day, so 45000.75 is stored as day 45000. The shown text uses the
    // report's own DateFormat, not the lower-case copy.
    PutNumber(column, row, std::floor(date), format, text::formatDateTime(DateFormat, date));
}

// Decides about the visible cells alone. The table still adds the figures of rows hidden by
// TotalsOnly to its sums, and that is where the totals of such a report come from.
bool TExcelReport::RowShown(const TTransactionClass& t) const {
    return !(TotalsOnly || (t.Kind == ckRateChange && !IncludeRateChanges));
}

void TExcelReport::PutRow(int column, int row, const std::string& value, const TTransactionClass& t) {
    if (RowShown(t)) Put(column, row, value);
}

void TExcelReport::PutRowAmount(int column, int row, long double value, const TTransactionClass& t) {
    if (RowShown(t)) PutAmount(column, row, value);
}

// The sink stays the caller's; the report borrows it for the length of this call.
void TExcelReport::WriteWorkbook(platform::office::SheetSink& sheet) {
    sheet_ = &sheet;
    std::string right;
    if (DisplayDate) right += text::formatDateTime(DateFormat, Now) + "  ";
    if (DisplayTime) right += text::formatDateTime(text::current().longTimeFormat, Now) + "  ";
    // A header or footer that is switched off is passed as an empty text, while the date and time
    // on the right do not depend on either switch.
    sheet.headerFooter(ShowHeader ? HeaderText : std::string(), right, ShowFooter ? FooterText : std::string());
    const std::pair<char, double> widths[] = {{'A', 8},  {'B', 20}, {'C', 10}, {'D', 15},
                                              {'E', 10}, {'F', 10}, {'G', 10}, {'H', 10}};
    for (const auto& [column, chars] : widths) sheet.columnWidth(column, chars);
    WriteHeaderBlock();
    // 0 puts the cash flow data before the schedule, 1 after it, and 2 leaves it out. With another
    // value neither is written, but the header block and the disclosure still are. The titles must
    // come directly before the table, since they leave sheetRow_ on its first row.
    switch (CashFlowPosition) {
        case 0:
            WriteCashFlowData();
            WriteAmortizationTitles();
            WriteAmortizationTable();
            break;
        case 1:
            WriteAmortizationTitles();
            WriteAmortizationTable();
            WriteCashFlowData();
            break;
        case 2:
            WriteAmortizationTitles();
            WriteAmortizationTable();
            break;
        default: break;
    }
    WriteDisclosure();
    sheet_ = nullptr;
}

// Each part that is switched off takes up no row. With everything on, the label is in row 1, the
// compounding in row 3 and the rates in rows 5 to 8.
void TExcelReport::WriteHeaderBlock() {
    const std::string label = TrimmedLabel();
    if (DisplayLabel && !label.empty()) {
        ++sheetRow_;
        Put(0, sheetRow_, label);
        sheet_->wrap(Cell(0, sheetRow_), false);
        ++sheetRow_;
    }
    if (DisplayCompound) {
        ++sheetRow_;
        std::string caption;
        switch (ComputeMethod) {
            case 1: caption = std::string(_("Rate Period")) + "..............  :   "; break;
            case 2: caption = std::string(_("Interval")) + ".................  :   "; break;
            default: caption = std::string(_("Compound Period")) + "..........  :   "; break;
        }
        // The first argument is the exact-days flag, as the calls with ExactDays further down
        // show; here index 12 stands for it.
        Put(0, sheetRow_, caption + CompoundingText(CompoundingIndex == 12, CompoundingIndex));
        ++sheetRow_;
    }
    // These values are already percentages, so 7.25 prints as "7.250 %". The rate in the schedule
    // table is a fraction and is multiplied by 100 there.
    auto rate = [&](bool on, const char* caption, const char* gap, double value, const char* mask) {
        if (!on) return;
        ++sheetRow_;
        Put(0, sheetRow_, std::string(_(caption)) + gap + text::formatFloat(mask, value) + " %");
    };
    rate(IncludeNominalRate, "Nominal Annual Rate", " : ", AnnualRate, "##0.000");
    rate(IncludeEffectiveRate, "Effective Annual Rate", " : ", EffectiveAnnualRate, "##0.000");
    rate(IncludePeriodicRate, "Periodic Rate", " : ", PeriodicRate, "##0.00000");
    rate(IncludeDailyRate, "Daily Rate:", " ", DailyRate, "##0.00000");
}

void TExcelReport::WriteCashFlowData() {
    sheetRow_ += 2;
    Put(0, sheetRow_, _("CASH FLOW DATA"));
    sheetRow_ += 2;
    static const char* const kTitles[7] = {"", N_("Event"), N_("Date"), N_("Amount"), N_("Number"), N_("Period"),
                                           N_("EndDate")};
    // The empty title bypasses the translation, because a gettext lookup of an empty string
    // returns the catalogue's header.
    for (int c = 0; c < 7; ++c) Put(c, sheetRow_, *kTitles[c] ? _(kTitles[c]) : "");
    sheetRow_ += 2;
    // Each line takes one row for the event and one more for each detail it has. The variable row
    // holds on to the event's row while sheetRow_ moves down through the details.
    for (std::size_t i = 0; i < LineCopies.size(); ++i) {
        const TReportBufferInputClass& line = *LineCopies[i];
        const int row = sheetRow_;
        std::string name;
        EventCodeToName(line.KindCode, UserDepositWithdrawStrs, UserLoanPmtStrs, name);
        PutCount(0, row, static_cast<long long>(i + 1));
        Put(1, row, name);
        PutDate(2, row, line.Date);
        // For a rate line Amount holds a percentage. It is written as one text with the
        // compounding, and the count, period and end date cells are left empty.
        if (line.KindCode == 4) {
            Put(3, row, std::string(_("Rate:")) + " " + text::formatFloat("###,##0.000", line.Amount) + " %    " +
                            CompoundingWord() + " : " + CompoundingText(line.ExactDays, line.CompoundingInForce));
            for (int c = 4; c <= 6; ++c) Put(c, row, {});
        } else {
            // An interest-only line has no figure to show, so its text goes into the amount
            // column.
            if (line.SpecialSeriesChoice == 1)
                Put(3, row, line.AmountDisplay);
            else
                PutAmount(3, row, line.Amount);
            // The count becomes a number if its text is exactly that number, as with "12" and 12.
            // An unknown count or other wording is kept as text.
            if (line.Count >= 1 && line.CountText == std::to_string(line.Count))
                PutCount(4, row, line.Count);
            else
                Put(4, row, line.CountText);
            // An event that happens once has neither a period nor an end date to show.
            if (line.CountText == "1") {
                Put(5, row, {});
                Put(6, row, {});
            } else {
                Put(5, row, CompoundingText(false, line.PmtFreq));
                PutDate(6, row, line.EndDate);
            }
        }
        // Steps down before writing, so details land below the event: with the event in row 10 and
        // two details in rows 11 and 12, the next event goes to row 13. An empty label uses no
        // row.
        auto detail = [&](const std::string& indent, const std::string& label, const std::string& value) {
            if (label.empty()) return;
            ++sheetRow_;
            Put(1, sheetRow_, indent + label);
            if (!value.empty()) Put(3, sheetRow_, value);
        };
        // The prepaid days and other charges depend on PointsText: when it is empty, their texts
        // are not looked at.
        if (!line.PointsText.empty()) {
            detail("    ", line.PointsText, line.PointsAmountText);
            detail("    ", line.PrepaidDaysText, line.PrepaidInterestText);
            detail("    ", line.OtherChargesText, line.OtherChargesAmountText);
        }
        detail("   ", line.SeriesLabel1, line.SeriesValue1);
        detail("   ", line.SeriesLabel2, line.SeriesValue2);
        detail("   ", line.SeriesLabel3, line.SeriesValue3);
        ++sheetRow_;
    }
}

void TExcelReport::WriteAmortizationTitles() {
    sheetRow_ += 2;
    // Layouts 0 to 5 and 6 to 11 share their event columns, numbered 0 to e, and differ in the
    // columns that follow. Without combining, layout 8 gives e = 2: events in C to E, then six
    // more columns, F to K.
    const int e = ColumnLayout % 6;
    std::vector<std::string> titles = {"", _("Date"), ReportColumnTitles[0]};
    if (e >= 1) titles.push_back(ReportColumnTitles[1]);
    if (!CombineColumns)
        for (int k = 2; k <= e; ++k) titles.push_back(ReportColumnTitles[static_cast<std::size_t>(k)]);
    if (ColumnLayout <= 5) {
        titles.insert(titles.end(), {_("Interest"), BalanceColumnTitle, _("Balance")});
    } else if (ColumnLayout <= 11) {
        titles.insert(titles.end(), {_("Interest Accrued"), _("Interest Paid"), _("Principal Paid"), _("Interest"),
                                     BalanceColumnTitle, _("Total")});
    }
    if (CombineColumns && (ReportKind == 3 || ReportKind == 4) && titles.size() >= 4) {
        // Kinds 3 and 4 take the headings of the two combined columns from the user's own event
        // names: loans and payments for 3, deposits and withdrawals for 4.
        const TEventNames& names = ReportKind == 3 ? UserLoanPmtStrs : UserDepositWithdrawStrs;
        titles[2] = names[0];
        titles[3] = names[1];
    }
    std::string description;
    ComputeMethodDescription(ComputeMethod, CanadianBasis, CanadianOddDays, description, YearLength);
    Put(0, sheetRow_, std::string(_("AMORTIZATION SCHEDULE")) + " - " + description);
    sheetRow_ += 2;
    // A title's place in the list is its column, so the list must keep the order in which
    // WriteAmortizationTable and WriteTotalRow fill theirs.
    for (std::size_t c = 0; c < titles.size(); ++c) Put(static_cast<int>(c), sheetRow_, titles[c]);
    sheetRow_ += 2;
}

// Uses the same columns as the table: event sums from C, the rest from D+e. The argument t is the
// last row of the period and supplies the closing balances, which are taken as they stand and not
// summed.
void TExcelReport::WriteTotalRow(int r, const std::string& label, Sums& s, const TTransactionClass& t) {
    const int e = ColumnLayout % 6;
    const int d = 3 + e;  // column D+e
    Put(0, r, label);
    for (int k = 0; k <= e; ++k) PutAmount(2 + k, r, s.events[static_cast<std::size_t>(k)]);
    if (ColumnLayout <= 5) {
        PutAmount(d, r, s.interest);
        PutAmount(d + 1, r, s.principal);
        // The running balance is added when the rows themselves are hidden; otherwise the row
        // above already shows it.
        if (TotalsOnly) PutAmount(d + 2, r, t.Balance);
    } else if (ColumnLayout <= 11) {
        PutAmount(d, r, s.accrued);
        PutAmount(d + 1, r, s.paid);
        PutAmount(d + 2, r, s.principalPaid);
        // Under the unpaid-interest and principal-balance columns: the period-end balances.
        PutAmount(d + 3, r, t.UnpaidInterest);
        PutAmount(d + 4, r, t.PrincipalBalance);
        if (TotalsOnly) PutAmount(d + 5, r, t.Balance);
    }
    // Clearing the sums here starts the next period from zero. The quarter, year and grand sums
    // are separate objects, so closing one leaves the others running.
    s = {};
}

// One pass of the loop handles one sheet row, not one transaction. A rate change takes two passes
// with the same index, and rateChangeRun is 1 on the first, 2 on the second and 0 for other rows.
// With no rows there are no totals either.
void TExcelReport::WriteAmortizationTable() {
    const int e = ColumnLayout % 6;
    const int d = 3 + e;
    const bool debt = ReportKind == 1 || ReportKind == 3;
    int r = sheetRow_;
    // numberedOffset counts the transactions without a number of their own. In the sequence
    // unnumbered, numbered, rate change, numbered, the last has index 4 and offset 2 and is shown
    // as 2.
    int rateChangeRun = 0, numberedOffset = 0;
    bool quarterEnds = false, yearEnds = false;
    const int count = Rows.Count();
    for (int index = 1; index <= count;) {
        const TTransactionClass& t = *Rows[index - 1];
        const TReportBufferInputClass* line = &LineOf(t);
        std::string name;
        EventCodeToName(line->KindCode, UserDepositWithdrawStrs, UserLoanPmtStrs, name);
        int monthOfRow = date_math::Decode(t.Date).Month;
        if (index < count) {
            const TTransactionClass& next = *Rows[index];
            const double day = std::floor(t.Date), nextDay = std::floor(next.Date);
            const double qEnd = std::floor(FiscalQuarterEndDate(FiscalYearEnd, t.Date));
            const double yEnd = std::floor(FiscalYearEndDate(FiscalYearEnd, t.Date));
            // A period closes on the last row dated within it, when the next row falls later. With
            // a quarter ending on March 31, a row of that day followed by one of April 15 closes
            // it; of several rows on March 31, the last one does.
            quarterEnds = day <= qEnd && nextDay > qEnd;
            yearEnds = day <= yEnd && nextDay > yEnd;
            // A row followed by another on the same day cannot close a quarter, so the month is
            // not needed for its caption.
            if (!(day < nextDay)) monthOfRow = -1;
        }
        if (t.Kind == ckRateChange) {
            // After 2 it goes back to 1, so a rate change directly after another starts its own
            // pair of rows.
            rateChangeRun = rateChangeRun == 2 ? 1 : rateChangeRun + 1;
            if (rateChangeRun == 1) {
                PutRow(0, r, _("Rate"), t);
                ++numberedOffset;
            } else {
                if (RowShown(t)) PutDate(1, r, t.Date);
                PutRow(2, r, _("Rate:"), t);
                // The rate is stored as a fraction, because the percent format multiplies by 100
                // itself: 0.0725 shows as 7.250%.
                if (RowShown(t))
                    PutNumber(3, r, static_cast<double>(t.AnnualRate), "0.000%",
                              text::formatFloat("###,##0.000", t.AnnualRate * 100) + "%");
                PutRow(4, r, CompoundingWord() + " : ", t);
                PutRow(5, r, CompoundingText(t.ExactDays != 0, t.CmpFreq), t);
            }
        } else if (IsNumberedCode(line->KindCode)) {
            if (RowShown(t)) PutCount(0, r, index - numberedOffset);
            rateChangeRun = 0;
        } else {
            PutRow(0, r, name, t);
            ++numberedOffset;
            rateChangeRun = 0;
        }
        // Ordinary rows and the first row of a rate change pass here. The second row of a rate
        // change is left out, which also keeps its figures from entering the sums twice.
        if (rateChangeRun <= 1) {
            if (RowShown(t)) PutDate(1, r, t.Date);
            for (int k = 0; k <= e; ++k) {
                if (t.Kind == ckRateChange) {
                    PutRow(2 + k, r, {}, t);
                    continue;
                }
                // An amount finds its column by comparing the event's name with the column title,
                // so the two must be spelled alike. Columns that do not match receive 0.
                const std::string& title = ReportColumnTitles[static_cast<std::size_t>(k)];
                long double amount = 0;
                int column = k;
                if (t.Kind == ckLoan && name == title) {
                    amount = t.Advance;
                    // With combined columns, loans gather in the first event column and payments
                    // in the second. A loan matching title 2 goes to C instead of E, over the 0
                    // written there when k was 0.
                    if (CombineColumns && k >= 1) column = 0;
                } else if (t.Kind == ckPayment && name == title) {
                    amount = t.Payment;
                    if (CombineColumns && k >= 2) column = 1;
                }
                if (column != k) {
                    PutRowAmount(2 + column, r, amount, t);
                } else {
                    PutRowAmount(2 + k, r, amount, t);
                }
                // Adds to the column the amount was moved to, so each total stands under the
                // figures it sums.
                for (Sums* s : {&quarter_, &year_, &grand_})
                    s->events[static_cast<std::size_t>(column)] += static_cast<double>(amount);
            }
            // Report kinds 1 and 3 show the principal part of the row, the others its net change.
            const long double principal = debt ? t.Principal : t.NetChange;
            if (ColumnLayout <= 5) {
                PutRowAmount(d, r, t.InterestAccrued, t);
                PutRowAmount(d + 1, r, principal, t);
                PutRowAmount(d + 2, r, t.Balance, t);
            } else if (ColumnLayout <= 11) {
                PutRowAmount(d, r, t.InterestAccrued, t);
                PutRowAmount(d + 1, r, t.InterestPaid, t);
                PutRowAmount(d + 2, r, t.Principal, t);
                PutRowAmount(d + 3, r, t.UnpaidInterest, t);
                PutRowAmount(d + 4, r, t.PrincipalBalance, t);
                PutRowAmount(d + 5, r, t.Balance, t);
            }
            for (Sums* s : {&quarter_, &year_, &grand_}) {
                s->interest += static_cast<double>(t.InterestAccrued);
                s->principal += static_cast<double>(principal);
            }
        }
        // These sums stand outside the block above and need their own guard against the second row
        // of a rate change. A rate change that is not shown is left out of them altogether.
        if (ColumnLayout >= 6 && ColumnLayout <= 11 && rateChangeRun != 2 && !(rateChangeRun == 1 && !IncludeRateChanges))
            for (Sums* s : {&quarter_, &year_, &grand_}) {
                s->accrued += static_cast<double>(t.InterestAccrued);
                s->paid += static_cast<double>(t.InterestPaid);
                s->principalPaid += static_cast<double>(t.Principal);
            }
        // The first row of a rate change keeps the index, so the next pass meets the same
        // transaction again. The reference t was taken before this step and still means the row
        // just handled.
        if (t.Kind != ckRateChange || rateChangeRun == 2) ++index;
        const bool passed = index > count;
        const bool closes = t.Kind != ckRateChange || rateChangeRun == 2;
        // Totals wait until both rows of a rate change are done. After the last transaction passed
        // is true, which closes a quarter or year that has not reached its end date. Each total
        // goes one row below and leaves a blank row after it.
        if (QtrTotals && (quarterEnds || passed) && closes) {
            ++r;
            const int q = FiscalQuarterOfMonth(monthOfRow, FiscalYearEnd);
            WriteTotalRow(r, q ? FiscalQuarterCaption(q) + " : " : std::string(), quarter_, t);
            ++r;
        }
        if (YearTotals && (yearEnds || passed) && closes) {
            ++r;
            // The year is named after the date it ends on: with a fiscal year ending in June, a
            // row in September counts under the next calendar year's number.
            const int fiscalYear = date_math::Decode(FiscalYearEndDate(FiscalYearEnd, t.Date)).Year;
            WriteTotalRow(r, std::to_string(fiscalYear) + " " + _("Totals:") + " ", year_, t);
            ++r;
        }
        if (GrandTotals && passed) {
            ++r;
            WriteTotalRow(r, std::string(_("Grand  Totals")) + " : ", grand_, t);
        }
        // With totals only, the detail row was not written, so no row is used up for it.
        if (!TotalsOnly) ++r;
    }
    sheetRow_ = r + 1;
}

void TExcelReport::WriteDisclosure() {
    // The rounding note does not depend on APRInfo and is written even when the disclosure boxes
    // are left out.
    if (!RoundingNote.empty() && RoundingMessage != 0) {
        sheetRow_ += 3;
        Put(0, sheetRow_, RoundingNote);
    }
    if (!APRInfo) return;
    const std::string money = text::current().currencyString + " " + AmountFormat;
    const std::pair<std::string, std::string> boxes[] = {
        {_("ANNUAL PERCENTAGE RATE"),
         std::string(_("The cost of your credit as a yearly rate")) + " : " + text::formatFloat("###,##0.000 %", Apr)},
        {_("FINANCE CHARGE"),
         std::string(_("The dollar amount the credit will cost you")) + " : " + text::formatFloat(money, FinanceCharge)},
        {_("Amount Financed"), std::string(_("The amount of credit provided to you or on your behalf")) + " : " +
                                   text::formatFloat(money, AmountFinanced)},
        {_("Total of Payments"),
         std::string(_("The amount you will have paid after you have made all payments as ")) + _("scheduled") + " : " +
             text::formatFloat(money, TotalOfPayments)},
    };
    sheetRow_ += 3;
    // Each box is a title row with its sentence directly below. If sheetRow_ was 40 before the
    // step of 3, the first title is in row 45, its sentence in 46 and the next title in 48.
    for (const auto& [title, body] : boxes) {
        sheetRow_ += 2;
        Put(0, sheetRow_, title);
        ++sheetRow_;
        Put(0, sheetRow_, body);
    }
}

// The order matters: CopyFrom fills the report, BeginReport then resets the counter and sums and
// applies the range, and WriteWorkbook uses the result. The file name comes into play with save,
// after the whole sheet has been built.
void ExportScheduleToExcel(TbufQLedger& doc, const std::filesystem::path& fileName, TDateTime now) {
    TExcelReport report;
    report.CopyFrom(doc, now);
    report.BeginReport();
    platform::office::XlsxSheet sheet;
    report.WriteWorkbook(sheet);
    sheet.save(fileName);
}
