/*
 * Copies a calculated document's settings, disclosure figures and schedule rows, turns them into
 * indented XML text and writes the bytes to a file. ExportScheduleXml runs CopyFrom to fill the
 * exporter's fields, then Export, which takes the bytes from Build. Build makes one pass over the
 * rows, adding each to the quarter, year and grand sums and writing total lines after the row that
 * closes a period. CopyFrom has to come first: Build looks up a row's event code in LineCodes, and
 * with that list empty the first row raises.
 */
#include "cashflow/qledger_xml_export.h"

#include <charconv>
#include <cmath>

#include "cashflow/qledger_report_classes.h"
#include "core/date_math.h"
#include "core/globals_qledger.h"
#include "documents/document_fields.h"
#include "platform/files.h"
#include "platform/text_format.h"

namespace xml = platform::xml;

namespace {

// Whole ten-thousandths, truncated toward zero in extended precision.
std::string AmountText(long double value) {
    // 12.34567 gives 123456, and -0.00005 gives 0 because the cast to an integer drops the sign of
    // a negative zero.
    return std::to_string(static_cast<long long>(std::trunc(value * 10000.0L)));
}

std::string GeneralText(double value) { return docfields::realText(value); }

int TValueCode(int code) { return TQLedgerFileReadWrite::TValueCode(code); }

struct Columns {
    long double amount[6] = {};  // L1, L2, L3, P1, P2, P3
};

// The column an event code's amount stands in: 0-2 loans, 3-5 payments, -1 none.
int ColumnOf(int code) {
    switch (code) {
        case 8: case 10: case 12: case 14: return 0;
        case 16: case 20: return 1;
        case 17: case 21: return 2;
        case 9: case 11: case 13: case 15: return 3;
        case 18: case 22: return 4;
        case 19: case 23: return 5;
        default: return -1;
    }
}

// The sums are kept as doubles, but each addition is done in long double and rounded back once. A
// false withPaid leaves InterestPaid alone while the other sums still grow.
void Add(PeriodSums& s, const Columns& c, long double interest, long double principal, long double interestPaid,
         bool withPaid) {
    double* members[6] = {&s.Loan1Amount, &s.Loan2Amount, &s.Loan3Amount,
                          &s.Payment1Amount, &s.Payment2Amount, &s.Payment3Amount};
    for (int k = 0; k < 6; ++k) *members[k] = static_cast<double>(static_cast<long double>(*members[k]) + c.amount[k]);
    s.InterestAccrued = static_cast<double>(static_cast<long double>(s.InterestAccrued) + interest);
    s.PrincipalPaid = static_cast<double>(static_cast<long double>(s.PrincipalPaid) + principal);
    if (withPaid) s.InterestPaid = static_cast<double>(static_cast<long double>(s.InterestPaid) + interestPaid);
}

}  // namespace

void TXMLExport::CopyFrom(TbufQLedger& doc) {
    doc.Transactions.CopyTo(&Rows);
    AnnualRate = doc.AnnualRate;
    CompoundingIndex = doc.Compounding;
    TotalsOnly = doc.TotalsOnly;
    QtrTotals = doc.QtrTotals;
    YearTotals = doc.YearTotals;
    GrandTotals = doc.GrandTotals;
    IncludeRateChanges = doc.IncludeRateChanges;
    // A month outside 1 to 12 becomes 12, so the fiscal date functions called from Build get a
    // month in range.
    FiscalYearEnd = doc.FiscalYearEnd >= 1 && doc.FiscalYearEnd <= 12 ? doc.FiscalYearEnd : 12;
    ReportRange = doc.ReportRange;
    ReportStartDate = doc.ReportStartDate;
    ReportEndDate = doc.ReportEndDate;
    // Columns and report lines are rebuilt before ColumnLayout, ReportKind and ReportLines are
    // read below, so the copy matches the document's present settings.
    doc.SetupReportColumns();
    doc.BuildReportLines();
    TotalOfPayments = static_cast<double>(doc.Disclosure.TotalOfPayments);
    FinanceCharge = static_cast<double>(doc.Disclosure.FinanceCharge);
    AmountFinanced = static_cast<double>(doc.Disclosure.AmountFinanced);
    APR = doc.APR;
    ColumnLayout = doc.ColumnLayout;
    // A kind of 0 becomes 1, which Build treats as a debt schedule.
    FirstLineKind = doc.ReportKind ? doc.ReportKind : 1;
    RoundingAmount = doc.FinalBalance;
    ScheduleFileFormat = doc.ScheduleFileFormat;
    RateUnknown = doc.RateUnknown;
    LineCodes.clear();
    for (const auto& line : doc.ReportLines) LineCodes.push_back(line->KindCode);
}

std::string TXMLExport::Build() {
    // This shortens Rows itself before the loop, so the quarter, year and grand sums cover the
    // rows that are left.
    if (ReportRange) FilterRowsToRange(Rows, ReportStartDate, ReportEndDate);
    PeriodSums quarter, year, grand;
    const bool accrual = ColumnLayout >= 6;
    // Kinds 1 and 3 report a row's Principal in PrincipalPaid; other kinds report its NetChange.
    const bool debt = FirstLineKind == 1 || FirstLineKind == 3;

    // Written as text: one element a line, a TAB a level, CR LF, no attributes. Every value is ASCII
    // (digits, signs, "/", "." and "Unknown %"), so nothing needs escaping or recoding.
    std::string out;
    // A size guess that saves regrowing the string: 100 rows reserve 91,024 bytes. A longer
    // document still fits, since the string grows.
    out.reserve(static_cast<std::size_t>(Rows.Count()) * 900 + 1024);
    out.append(xml::kDeclaration).append("\r\n<QLedgerAmortizationSchedule>\r\n");
    const int root = 1, line = 2;
    auto put = [&out](int depth, const char* name, const std::string& value) {
        out.append(static_cast<std::size_t>(depth), '\t').append("<").append(name).append(">").append(value);
        out.append("</").append(name).append(">\r\n");
    };
    auto openLine = [&out] { out.append("\t<AmortizationLine>\r\n"); };
    auto closeLine = [&out] { out.append("\t</AmortizationLine>\r\n"); };
    put(root, "Rounding", AmountText(RoundingAmount));
    put(root, "Compounding", std::to_string(ScheduleFileFormat == 1 ? CompoundingIndex : TValueCode(CompoundingIndex)));
    if (RateUnknown) {
        put(root, "NominalAnnualRate", "Unknown %");
    } else {
        // The rate goes through its decimal text, so the division starts from the digits a reader
        // sees: 5.25 becomes 0.0525. percent stays 0 if the text cannot be parsed.
        const std::string rate = GeneralText(AnnualRate);
        long double percent = 0;
        std::from_chars(rate.data(), rate.data() + rate.size(), percent);
        put(root, "NominalAnnualRate", GeneralText(static_cast<double>(percent / 100.0L)));
    }
    put(root, "APR", GeneralText(APR / 100));
    put(root, "FinanceCharge", AmountText(FinanceCharge));
    put(root, "AmountFinanced", AmountText(AmountFinanced));
    put(root, "TotalOfPayments", AmountText(TotalOfPayments));

    static const char* const kColumns[6] = {"Loan1Amount",    "Loan2Amount",    "Loan3Amount",
                                            "Payment1Amount", "Payment2Amount", "Payment3Amount"};
    // Takes the period's end date, not the row's date. Without accrual columns InterestPaid
    // repeats the accrued interest. The two rate change elements are written as well, so a total
    // line has the same elements as a row line.
    auto totalLine = [&](int type, TDateTime date, const PeriodSums& s, const TTransactionClass& t) {
        openLine();
        put(line, "AmortizationLineType", std::to_string(type));
        put(line, "Date", docfields::dateText(date));
        const double members[6] = {s.Loan1Amount, s.Loan2Amount, s.Loan3Amount,
                                   s.Payment1Amount, s.Payment2Amount, s.Payment3Amount};
        for (int k = 0; k < 6; ++k) put(line, kColumns[k], AmountText(members[k]));
        put(line, "InterestAccrued", AmountText(s.InterestAccrued));
        put(line, "InterestPaid", AmountText(accrual ? s.InterestPaid : s.InterestAccrued));
        put(line, "PrincipalPaid", AmountText(s.PrincipalPaid));
        // The period-end balances of the row that closed it.
        put(line, "UnpaidInterestBalance", AmountText(t.UnpaidInterest));
        put(line, "PrincipalBalance", AmountText(accrual ? t.PrincipalBalance : t.Balance));
        put(line, "TotalBalance", AmountText(accrual ? t.PrincipalBalance : t.Balance));
        put(line, "RateChangeRate", {});
        put(line, "RateChangeCompounding", "13");
        closeLine();
    };

    bool quarterEnds = false, yearEnds = false;
    int rateChangeRun = 0;
    const int count = Rows.Count();
    for (int index = 1; index <= count; ++index) {
        const TTransactionClass& t = *Rows[index - 1];
        const bool last = index == count;
        // A period closes when this row lies in it and the next row lies past its end. With a year
        // end of 12, a row on March 15 followed by one on April 15 closes the first quarter. The
        // last row has no successor, so the tests below check last as well.
        if (!last) {
            const double next = std::floor(Rows[index]->Date), day = std::floor(t.Date);
            const double qEnd = std::floor(FiscalQuarterEndDate(FiscalYearEnd, t.Date));
            const double yEnd = std::floor(FiscalYearEndDate(FiscalYearEnd, t.Date));
            quarterEnds = day <= qEnd && next > qEnd;
            yearEnds = day <= yEnd && next > yEnd;
        }
        // Position within a run of adjacent rate change rows: 1 for the first, 2 for the second,
        // and 0 on another kind of row. Just the first of a run gets its own line.
        rateChangeRun = t.Kind == ckRateChange ? rateChangeRun + 1 : 0;
        // InputRow counts from 1. Checking it here keeps the LineCodes lookup in bounds; the
        // message gives the index counted from 0.
        if (t.InputRow < 1 || t.InputRow > static_cast<int>(LineCodes.size()))
            TbufQLedger::RaiseError(platform::text::format("List index out of bounds (%d)", {t.InputRow - 1}),
                                    EQLedgerError::kEventsOutOfSync);
        Columns c;
        const int column = ColumnOf(LineCodes[static_cast<std::size_t>(t.InputRow - 1)]);
        // Code 16 maps to column 1 and takes the Advance; code 9 maps to column 3 and takes the
        // Payment. With column -1 the six amounts stay 0 and are written as empty elements.
        if (column >= 0) c.amount[column] = column < 3 ? t.Advance : t.Payment;
        const long double principal = debt ? t.Principal : t.NetChange;
        if (rateChangeRun <= 1 && !TotalsOnly) {
            openLine();
            put(line, "AmortizationLineType", std::to_string(t.Kind));
            put(line, "Date", docfields::dateText(t.Date));
            for (int k = 0; k < 6; ++k) put(line, kColumns[k], c.amount[k] == 0 ? std::string() : AmountText(c.amount[k]));
            put(line, "InterestAccrued", AmountText(t.InterestAccrued));
            if (accrual)
                put(line, "InterestPaid", AmountText(t.InterestPaid));
            else
                put(line, "InterestPaid", t.Kind == ckRateChange ? "0" : AmountText(t.InterestAccrued));
            put(line, "PrincipalPaid", AmountText(principal));
            put(line, "UnpaidInterestBalance", AmountText(t.UnpaidInterest));
            put(line, "PrincipalBalance", AmountText(accrual ? t.PrincipalBalance : t.Balance));
            put(line, "TotalBalance", AmountText(t.Balance));
            if (t.Kind == ckRateChange) {
                put(line, "RateChangeRate", GeneralText(static_cast<double>(t.AnnualRate)));  // a fraction already
                put(line, "RateChangeCompounding",
                    std::to_string(ScheduleFileFormat == 1 ? t.CmpFreq : TValueCode(t.CmpFreq)));
            } else {
                put(line, "RateChangeRate", {});
                put(line, "RateChangeCompounding", "13");
            }
            closeLine();
        }
        // Rows that are not rate changes add their paid interest. The first rate change of a run
        // adds it if IncludeRateChanges is set, and the second does not.
        const bool withPaid = accrual && rateChangeRun != 2 && !(rateChangeRun == 1 && !IncludeRateChanges);
        // Runs for rows without a line of their own too, so the totals stay complete when
        // TotalsOnly is set.
        for (PeriodSums* s : {&quarter, &year, &grand}) Add(*s, c, t.InterestAccrued, principal, t.InterestPaid, withPaid);
        const bool closes = t.Kind != ckRateChange || rateChangeRun == 2;
        if ((quarterEnds || last) && QtrTotals && closes) {
            totalLine(50, FiscalQuarterEndDate(FiscalYearEnd, t.Date), quarter, t);
            // Starts the next quarter from zero; the year and grand sums run on.
            quarter = {};
        }
        if ((yearEnds || last) && YearTotals && closes) {
            totalLine(51, FiscalYearEndDate(FiscalYearEnd, t.Date), year, t);
            year = {};
        }
        if (GrandTotals && last) {
            totalLine(52, TcalcDateMathEx::EndOfMonth(t.Date), grand, t);
            grand = {};
        }
    }
    out.append("</QLedgerAmortizationSchedule>\r\n");
    return out;
}

// Build finishes before the file is touched. File errors come out as xml::EXmlError with the same
// message, while errors raised in Build pass through unchanged.
void TXMLExport::Export(const std::filesystem::path& fileName) {
    const std::string bytes = Build();
    try {
        platform::files::replaceFile(fileName, bytes);
    } catch (const platform::files::EFileError& e) {
        throw xml::EXmlError(xml::EXmlError::kWrite, e.what());
    }
}

void ExportScheduleXml(TbufQLedger& doc, const std::filesystem::path& fileName) {
    TXMLExport exporter;
    exporter.CopyFrom(doc);
    exporter.Export(fileName);
}
