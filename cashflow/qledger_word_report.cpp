/*
 * Turns a computed schedule into a .docx in four steps that must keep their order: copy the
 * inputs, begin the report, write the blocks, save. Every block appends to the same document
 * writer, so the order of the calls is the order on the page. The amortization table is built in
 * one walk over the rows, which feeds three running sums for quarter, year and grand total. A
 * totals line prints its sum and clears it for the next period. The heading, the event rows and
 * the totals lines each derive their cells from ColumnLayout and CombineColumns, so a column
 * change has to be made in all three.
 */
#include "cashflow/qledger_word_report.h"

#include <cmath>

#include "core/date_math.h"
#include "platform/intl.h"
#include "platform/text_format.h"

namespace text = platform::text;
namespace office = platform::office;

// Needs the inputs already copied, because the page width comes from ColumnLayout and the range is
// applied to the copied rows. Replacing the writer and clearing the sums lets one object produce a
// second report without leftovers from the first.
void TWordReport::BeginReport() {
    doc_ = office::DocxWriter();
    doc_.page(office::pageWidthForLayout(ColumnLayout), 25, 25);
    quarter_ = year_ = grand_ = {};
    ApplyReportRange();
}

void TWordReport::WriteDocument() {
    WriteHeader();
    // Position 0 puts the cash-flow data before the schedule, 1 after it, and 2 leaves it out. Any
    // other value writes neither table, but the header and disclosure steps still run.
    switch (CashFlowPosition) {
        case 0:
            WriteCashFlowData();
            WriteAmortizationTable();
            break;
        case 1:
            WriteAmortizationTable();
            WriteCashFlowData();
            break;
        case 2: WriteAmortizationTable(); break;
        default: break;
    }
    WriteDisclosure();
}

void TWordReport::WriteHeader() {
    std::string header;
    // The date follows the report's own format, while the time follows the current locale
    // settings. Both come from the same Now, so they cannot disagree.
    if (DisplayDate) header += text::formatDateTime(DateFormat, Now) + "  ";
    if (DisplayTime) header += text::formatDateTime(text::current().longTimeFormat, Now) + "  ";
    // The break is added even when neither date nor time is shown, so HeaderText never shares
    // their line.
    if (ShowHeader) header += "\r" + HeaderText;
    doc_.header(header, true);
    if (ShowFooter) doc_.footer(FooterText);
    const std::string label = TrimmedLabel();
    if (DisplayLabel && !label.empty()) doc_.type(label + "\r");
    // Methods above 3 get no compounding line. Method 1 is captioned as a rate period, method 2 as
    // an interval and the rest as a compound period.
    if (DisplayCompound && ComputeMethod <= 3) {
        const char* caption = ComputeMethod == 1 ? N_("Rate Period") : ComputeMethod == 2 ? N_("Interval") : N_("Compound Period");
        // The caption was only marked for translation above and is translated here. The first
        // argument is the exact-days flag, which the table rows take from their data and which
        // index 12 stands for here.
        doc_.type(std::string(_(caption)) + " : " + CompoundingText(CompoundingIndex == 12, CompoundingIndex) + "\r");
    }
    // The value is printed as it stands with a percent sign, so it must already be in percent:
    // 7.25 with the mask "##0.000" gives "7.250 %".
    auto rate = [&](bool on, const char* caption, double value, const char* mask) {
        if (on) doc_.type(std::string(_(caption)) + " : " + text::formatFloat(mask, value) + " %\r");
    };
    rate(IncludeNominalRate, "Nominal Annual Rate", AnnualRate, "##0.000");
    rate(IncludeEffectiveRate, "Effective Annual Rate", EffectiveAnnualRate, "##0.000");
    rate(IncludePeriodicRate, "Periodic Rate", PeriodicRate, "##0.00000");
    rate(IncludeDailyRate, "Daily Rate:", DailyRate, "##0.00000");  // the caption's colon, then " : "
}

// Writes one row per input line, plus detail rows beneath it where the line has them. Rows may
// hold fewer cells than the heading; the column count is fixed at 7 for the table.
void TWordReport::WriteCashFlowData() {
    doc_.type(std::string("\r\r") + _("CASH FLOW DATA") + "\r\r\r");
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"", _("Event"), _("Date"), _("Amount"), _("Number"), _("Period"), _("EndDate")});
    for (std::size_t i = 0; i < LineCopies.size(); ++i) {
        const TReportBufferInputClass& line = *LineCopies[i];
        std::string name;
        EventCodeToName(line.KindCode, UserDepositWithdrawStrs, UserLoanPmtStrs, name);
        std::vector<std::string> row = {std::to_string(i + 1), name, text::formatDateTime(DateFormat, line.Date)};
        // A rate line has no count or end date, so it uses those cells for the rate, the
        // compounding word and the compounding text. It leaves the loop early and gets no detail
        // rows.
        if (line.KindCode == 4) {
            row.push_back(std::string(_("Rate:")) + " " + text::formatFloat("###,##0.000", line.Amount) + "%");
            row.push_back(CompoundingWord() + ":");
            row.push_back(CompoundingText(line.ExactDays, line.CompoundingInForce));
            rows.push_back(std::move(row));
            continue;
        }
        // Choice 1 prints the line's ready-made text in place of a formatted number.
        row.push_back(line.SpecialSeriesChoice == 1 ? line.AmountDisplay : Amount(line.Amount));
        row.push_back(line.CountText);
        // A single event has no period and no end date, so its row stops after the count, at five
        // cells.
        if (line.CountText != "1") {
            row.push_back(CompoundingText(false, line.PmtFreq));
            row.push_back(text::formatDateTime(DateFormat, line.EndDate));
        }
        rows.push_back(std::move(row));
        // Details stand under the event name, their amounts under "Amount" (as in the spreadsheet).
        auto detail = [&](const std::string& label, const std::string& value) {
            if (!label.empty()) rows.push_back({"", label, "", value});
        };
        // PointsText decides for all three lines; without it the prepaid interest and other
        // charges are not listed either.
        if (!line.PointsText.empty()) {
            detail(line.PointsText, line.PointsAmountText);
            detail("    " + line.PrepaidDaysText, line.PrepaidInterestText);
            detail("    " + line.OtherChargesText, line.OtherChargesAmountText);
        }
        detail(line.SeriesLabel1, line.SeriesValue1);
        detail(line.SeriesLabel2, line.SeriesValue2);
        detail(line.SeriesLabel3, line.SeriesValue3);
    }
    office::TableSpec spec;
    spec.alignment = office::Alignment::Left;
    spec.columns = 7;
    doc_.table(std::move(rows), spec);
}

// Layouts 0 to 5 and 6 to 11 repeat the same run of one to six event columns: layout 8 gives 8 % 6
// + 1 = 3. Combined columns always take two.
int TWordReport::EventCells() const { return CombineColumns ? 2 : ColumnLayout % 6 + 1; }

std::vector<std::string> TWordReport::TableHeading() const {
    std::vector<std::string> h = {"", _("Date")};
    if (CombineColumns) {
        // A title over each of the two columns the combined rows fill, whatever the kind.
        const TEventNames* names = ReportKind == 3 ? &UserLoanPmtStrs : ReportKind == 4 ? &UserDepositWithdrawStrs : nullptr;
        h.push_back(names ? (*names)[0] : ReportColumnTitles[0]);
        h.push_back(names ? (*names)[1] : ReportColumnTitles[1]);
    } else {
        // Runs over as many titles as EventCells counts, so each event cell has a heading.
        for (int k = 0; k <= ColumnLayout % 6; ++k) h.push_back(ReportColumnTitles[static_cast<std::size_t>(k)]);
    }
    // Three closing columns here and six in the next branch must match the cells
    // WriteAmortizationTable appends. Layout 8 without combining has 2 + 3 + 6 = 11 columns.
    if (ColumnLayout <= 5) {
        h.insert(h.end(), {_("Interest"), BalanceColumnTitle, _("Balance")});
    } else if (ColumnLayout <= 11) {
        h.insert(h.end(), {_("Interest Accrued"), _("Interest Paid"), _("Principal Paid"),
                           std::string("---------  ") + _("Interest"), std::string(_("Balance Due")) + BalanceColumnTitle,
                           std::string("---------  ") + _("Total")});
    }
    return h;
}

// Formats one period's sum as a table row and then clears it, so calling it twice for the same
// period would print zeros the second time. Row t supplies the balances, which are states at the
// period's end and not sums.
std::vector<std::string> TWordReport::TotalsLine(const std::string& title, Sums& s, const TTransactionClass& t,
                                                 bool grand) {
    std::vector<std::string> row = {title, ""};
    for (int k = 0; k < EventCells(); ++k) row.push_back(Amount(s.slot[static_cast<std::size_t>(k)]));
    if (ColumnLayout <= 5) {
        row.push_back(Amount(s.slot[6]));
        row.push_back(Amount(s.slot[7]));
        // Without TotalsOnly the event rows already carry the balance, so it is added only when
        // they are absent.
        if (TotalsOnly) row.push_back(Amount(t.Balance));
    } else if (ColumnLayout <= 11) {
        row.push_back(Amount(s.slot[8]));
        row.push_back(Amount(s.slot[9]));
        row.push_back(Amount(s.slot[10]));
        if (!grand) {
            // Under the unpaid-interest and principal-balance headings: the period-end balances.
            row.push_back(Amount(t.UnpaidInterest));
            row.push_back(Amount(t.PrincipalBalance));
            if (TotalsOnly) row.push_back(Amount(t.Balance));
        }
    }
    // The next quarter or year starts from zero. This must come after the cells above have been
    // read.
    s = {};
    return row;
}

// Goes through the rows once, writing event rows and adding their amounts, and puts totals lines
// after the row that closes a period. A rate change takes two passes of the loop, because it fills
// two table rows.
void TWordReport::WriteAmortizationTable() {
    std::string description;
    ComputeMethodDescription(ComputeMethod, CanadianBasis, CanadianOddDays, description, YearLength);
    doc_.type(std::string("\r\r") + _("AMORTIZATION SCHEDULE") + " - " + description + "\r\r\r");
    std::vector<std::vector<std::string>> rows;
    rows.push_back(TableHeading());
    const int n = ColumnLayout % 6;
    // Kinds 1 and 3 report principal; the others report the net change in its place.
    const bool debt = ReportKind == 1 || ReportKind == 3;
    const std::string word = ComputeMethod <= 3 ? CompoundingWord() : std::string();
    int rateRun = 0, nonPayment = 0;
    bool quarterEnd = false, yearEnd = false;
    const int count = Rows.Count();
    // index counts from 1 and is advanced in the body, not here, so that a rate change can hold it
    // for a second pass.
    for (int index = 1; index <= count;) {
        const TTransactionClass& t = *Rows[index - 1];
        const TReportBufferInputClass& line = LineOf(t);
        std::string name;
        EventCodeToName(line.KindCode, UserDepositWithdrawStrs, UserLoanPmtStrs, name);
        const std::string dateText = text::formatDateTime(DateFormat, t.Date);
        int periodMonth = date_math::Decode(t.Date).Month;
        if (index < count) {
            const TTransactionClass& next = *Rows[index];
            // Times of day are dropped, so only whole days decide the period ends.
            const double day = std::floor(t.Date), nextDay = std::floor(next.Date);
            const double qEnd = std::floor(FiscalQuarterEndDate(FiscalYearEnd, t.Date));
            const double yEnd = std::floor(FiscalYearEndDate(FiscalYearEnd, t.Date));
            // A period closes when this row is on or before its last day and the next row is after
            // it. With the end at day 100, rows on days 100 and 101 close it, while rows on 99 and
            // 100 do not. A gap spanning several quarters still closes just once.
            quarterEnd = day <= qEnd && nextDay > qEnd;
            yearEnd = day <= yEnd && nextDay > yEnd;
            if (!(day < nextDay)) periodMonth = -1;
        }
        // A row the options leave out adds nothing to the table; its amounts still count in the sums.
        const bool shown = !TotalsOnly && (t.Kind != ckRateChange || IncludeRateChanges);
        std::vector<std::string> row;
        if (t.Kind == ckRateChange) {
            // Switches between the first and second pass of a rate change. Any other row sets it
            // back to 0, and two rate changes in succession run 1, 2, 1, 2.
            rateRun = rateRun == 1 ? 2 : 1;
            if (rateRun == 1) {
                row.push_back(_("Rate"));
                // Counted on the first pass only, so one rate change shifts the numbering by one,
                // not two.
                ++nonPayment;
            } else {
                // The row's rate is a fraction, so 0.0725 is multiplied by 100 and printed as
                // 7.250%.
                row = {"", dateText, _("Rate:"), text::formatFloat("###,##0.000", t.AnnualRate * 100) + "%", word + ":",
                       CompoundingText(t.ExactDays != 0, t.CmpFreq)};
            }
        } else {
            rateRun = 0;
            if (IsNumberedCode(line.KindCode)) {
                // Leaves unnumbered rows out of the count. With an unnumbered first row, a
                // payment, a rate change and a payment, the payments at index 2 and 4 get 2 - 1 =
                // 1 and 4 - 2 = 2.
                row.push_back(std::to_string(index - nonPayment));
            } else {
                row.push_back(name);
                ++nonPayment;
            }
        }
        auto add = [&](std::size_t slot, long double value) {
            // Every amount goes into all three sums at once; each is cleared separately when its
            // own totals line is written.
            for (Sums* s : {&quarter_, &year_, &grand_}) s->slot[slot] += value;
        };
        // The second pass of a rate change already has its full row, and skipping this block keeps
        // its amounts from being added twice.
        if (rateRun != 2) {
            row.push_back(dateText);
            if (t.Kind == ckRateChange) {
                for (int k = 0; k < EventCells(); ++k) row.emplace_back();
            } else if (CombineColumns) {
                bool written = false;
                // Stopping at the first matching title keeps the row at two event cells even if
                // two titles are equal.
                for (int k = 0; k <= n && !written; ++k) {
                    const std::string& title = ReportColumnTitles[static_cast<std::size_t>(k)];
                    if (t.Kind == ckLoan && name == title) {
                        row.insert(row.end(), {Amount(t.Advance), Amount(0)});
                        add(0, t.Advance);
                        written = true;
                    } else if (t.Kind == ckPayment && name == title) {
                        row.insert(row.end(), {Amount(0), Amount(t.Payment)});
                        add(1, t.Payment);
                        written = true;
                    }
                }
                // An event whose name matches no title still needs its two cells, or the columns
                // after them would shift left.
                if (!written) row.insert(row.end(), {Amount(0), Amount(0)});
            } else {
                for (int k = 0; k <= n; ++k) {
                    const std::string& title = ReportColumnTitles[static_cast<std::size_t>(k)];
                    long double value = 0;
                    if (t.Kind == ckLoan && name == title)
                        value = t.Advance;
                    else if (t.Kind == ckPayment && name == title)
                        value = t.Payment;
                    row.push_back(Amount(value));
                    add(static_cast<std::size_t>(k), value);
                }
            }
            // Feeds the principal column of layouts 0 to 5 and slot 7. Layouts 6 to 11 print
            // t.Principal whatever the kind.
            const long double principal = debt ? t.Principal : t.NetChange;
            if (ColumnLayout <= 5) {
                row.insert(row.end(), {Amount(t.InterestAccrued), Amount(principal), Amount(t.Balance)});
            } else if (ColumnLayout <= 11) {
                row.insert(row.end(), {Amount(t.InterestAccrued), Amount(t.InterestPaid), Amount(t.Principal),
                                       Amount(t.UnpaidInterest), Amount(t.PrincipalBalance), Amount(t.Balance)});
            }
            add(6, t.InterestAccrued);
            add(7, principal);
            // Slots 8 to 10 take a rate change only when such rows are included, whereas slots 6
            // and 7 take it either way.
            if (ColumnLayout >= 6 && ColumnLayout <= 11 && (rateRun != 1 || IncludeRateChanges)) {
                add(8, t.InterestAccrued);
                add(9, t.InterestPaid);
                add(10, t.Principal);
            }
        }
        if (shown) rows.push_back(std::move(row));
        // After the first pass of a rate change the index stays put, so the same row comes round
        // again for its second line.
        if (rateRun != 1) ++index;
        // Totals wait for the second pass; otherwise they would come between the two lines of a
        // rate change.
        if (t.Kind == ckRateChange && rateRun != 2) continue;
        const bool last = index > count;
        // The last row closes the quarter and the year even in mid-period, so no amounts are left
        // unreported. The order is quarter, year, then grand total.
        if (QtrTotals && (quarterEnd || last)) {
            const int q = FiscalQuarterOfMonth(periodMonth, FiscalYearEnd);
            rows.push_back(TotalsLine(q ? FiscalQuarterCaption(q) + " : " : std::string(), quarter_, t, false));
        }
        if (YearTotals && (yearEnd || last)) {
            // A fiscal year is labelled by the calendar year its end date falls in: one ending on
            // 30 June 2025 reads 2025, also for rows dated in 2024.
            const int fiscalYear = date_math::Decode(FiscalYearEndDate(FiscalYearEnd, t.Date)).Year;
            rows.push_back(TotalsLine(std::to_string(fiscalYear) + " " + _("Totals") + " : ", year_, t, false));
        }
        if (GrandTotals && last) rows.push_back(TotalsLine(std::string(_("Grand  Totals")) + " : ", grand_, t, true));
    }
    office::TableSpec spec;
    spec.alignment = office::Alignment::Right;
    spec.autoFit = false;
    // The heading is pushed before the loop, so front() exists even for an empty schedule. It must
    // be read before the rows are moved into the table.
    spec.columns = rows.front().size();
    doc_.table(std::move(rows), spec);
}

void TWordReport::WriteDisclosure() {
    // The rounding note does not depend on APRInfo, so it is written before the early return that
    // skips the disclosure.
    if (!RoundingNote.empty() && RoundingMessage != 0) doc_.type("\r\r\r" + RoundingNote);
    if (!APRInfo) return;
    // The currency symbol is part of the mask, so the three amounts below are formatted alike.
    const std::string money = text::current().currencyString + " " + AmountFormat;
    doc_.type(std::string("\r\r\r\r") + _("ANNUAL PERCENTAGE RATE") + "\r" + _("The cost of your credit as a yearly rate") +
              " : \r" + text::formatFloat("###,##0.000 %", Apr));
    doc_.type(std::string("\r\r") + _("FINANCE CHARGE") + "\r" + _("The dollar amount the credit will cost you") +
              " : \r" + text::formatFloat(money, FinanceCharge));
    doc_.type(std::string("\r\r") + _("Amount Financed") + "\r" +
              _("The amount of credit provided to you or on your behalf") + " : \r" +
              text::formatFloat(money, AmountFinanced));
    doc_.type(std::string("\r\r") + _("Total of Payments") + "\r" +
              _("The amount you will have paid after you have made all payments as ") + _("scheduled") + " : \r" +
              text::formatFloat(money, TotalOfPayments));
}

// The report object is local, so its sums and copied rows last for one export only. Saving comes
// last, after the disclosure has been added, because the file is made from what the writer holds
// at that moment.
void ExportScheduleToWord(TbufQLedger& doc, const std::filesystem::path& fileName, TDateTime now) {
    TWordReport report;
    report.CopyFrom(doc, now);
    report.BeginReport();
    report.WriteDocument();
    report.Document().save(fileName);
}
