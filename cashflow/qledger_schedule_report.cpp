/*
 * Turns a calculated cash-flow document into prepared report pages. The figures and options are
 * first copied into a report model, which is then built; a loaded template is fitted to that
 * model, datasets, variables and print hooks are attached to a run, and the run prepares the
 * pages. The order matters, because fitting and binding read titles, visibility flags and row
 * counts from the model, not from the document. The hooks keep a pointer to the model, so it has
 * to stay alive and unmoved until the run has finished. Fitting writes into both the template and
 * the model.
 */
#include "cashflow/qledger_schedule_report.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "core/masks_unit.h"
#include "platform/intl.h"

namespace report = platform::report;
namespace text = platform::text;
using report::Value;

// Sizes below 5 points count as unset and become plain 11 point text; the name and colour stay as
// they were. A null font and any size from 5 up are left alone.
void FixReportFont(TReportFontRec* font) {
    if (!font || font->Size >= 5) return;
    font->Bold = font->Italic = font->Underline = font->StrikeOut = false;
    font->Size = 11;
    // In the Windows convention a negative height is the character height in pixels. At 96 pixels
    // per inch 11 points are 14.67 pixels, so the height becomes -15. A resolution of zero or less
    // counts as 96, which keeps the height from becoming zero.
    font->Height = -static_cast<int>(std::lround(11 * (font->PixelsPerInch > 0 ? font->PixelsPerInch : 96) / 72.0));
}

// Copies everything the printout needs and then builds the report from it. The document is not
// merely read: its report range and its column setup are updated on the way, each before the
// fields that depend on it are copied.
void PrepareScheduleReport(TbufQLedger& doc, TAmortScheduleReportClass& m, double displayedNominalRate,
                           TDateTime today) {
    // Has to run before ReportRange and its two dates are copied further down, otherwise the model
    // would get the range from before the defaults were applied.
    doc.DefaultReportRange(today);
    m.ZeroIntTable();
    // Set early because CopyReportLines below is given this same format for the event lines.
    m.AmountFormat = ReportAmountFormat(doc);
    m.DateFormat = Masks().DateFormat(true);
    doc.Transactions.CopyTo(&m.Transactions);
    // The nominal rate is the one the caller displays; the other three rates come from the
    // document.
    m.NominalRate = displayedNominalRate;
    m.EffectiveRate = doc.EffectiveRate;
    m.PeriodicRate = doc.CompoundingPeriodRate;
    m.DailyRate = doc.DailyRate;
    m.CompoundingCode = doc.Compounding;
    m.UserLoanPmtStrs = doc.UserLoanPmtStrs;
    m.UserDepositWithdrawStrs = doc.UserDepositWithdrawStrs;
    m.CompoundingNames = doc.GetCompoundingNames();
    m.FrequencyNames = doc.GetFrequencyNames();
    m.LabelText = doc.GetLabelText();
    m.DisplayDate = doc.DisplayDate;
    m.DisplayTime = doc.DisplayTime;
    m.DisplayLabel = doc.DisplayLabel;
    m.DisplayCompound = doc.DisplayCompound;
    m.AmortPageBreak = doc.AmortPageBreak;
    m.TotalsOnly = doc.TotalsOnly;
    m.QtrTotals = doc.QtrTotals;
    m.YearTotals = doc.YearTotals;
    m.GrandTotals = doc.GrandTotals;
    m.APRInfo = doc.APRInfo;
    m.CombineColumns = doc.CombineColumns;
    m.RoundingMessage = doc.RoundingMessageLocation;
    m.CashFlowPosition = doc.CashFlowPosition;
    m.IncludeNominalRate = doc.IncludeNominalRate;
    m.IncludeEffectiveRate = doc.IncludeEffectiveRate;
    m.IncludePeriodicRate = doc.IncludePeriodicRate;
    m.IncludeDailyRate = doc.IncludeDailyRate;
    m.IncludeRateChanges = doc.IncludeRateChanges;
    // A month outside 1-12 falls back to December, so both 0 and 13 give 12.
    m.FiscalYearEnd = doc.FiscalYearEnd >= 1 && doc.FiscalYearEnd <= 12 ? doc.FiscalYearEnd : 12;
    m.ShowHeader = doc.ShowHeader;
    m.ShowFooter = doc.ShowFooter;
    m.HeaderText = doc.HeaderText;
    m.FooterText = doc.FooterText;
    m.HeaderAlignment = doc.HeaderAlignment;
    m.FooterAlignment = doc.FooterAlignment;
    // The model's copies are fixed, not the document's own fonts.
    m.HeaderFont = doc.HeaderFont;
    m.FooterFont = doc.FooterFont;
    m.LabelFont = doc.LabelFont;
    m.BodyFont = doc.BodyFont;
    m.TitlesFont = doc.TitlesFont;
    m.TotalsFont = doc.TotalsFont;
    for (TReportFontRec* f : {&m.HeaderFont, &m.FooterFont, &m.LabelFont, &m.BodyFont, &m.TitlesFont, &m.TotalsFont})
        FixReportFont(f);
    m.TopMargin = doc.TopMargin;
    m.BottomMargin = doc.BottomMargin;
    m.LeftMargin = doc.LeftMargin;
    m.RightMargin = doc.RightMargin;
    m.ReportRange = doc.ReportRange;
    m.ReportStartDate = doc.ReportStartDate;
    m.ReportEndDate = doc.ReportEndDate;
    m.RoundingText = doc.RoundingMessage;
    m.ComputeMethod = doc.ComputeMethod;
    m.YearLength = doc.YearLength;
    m.CanadianBasis = doc.CanadianBasis;
    m.CanadianOddDays = doc.CanadianOddDays;

    // Must come before the next lines, which read the column titles, the layout code and the
    // report kind from the document.
    doc.SetupReportColumns();
    m.EventColumnTitles = doc.ReportColumnTitles;
    m.BalanceChangeTitle = doc.BalanceColumnTitle;
    m.LayoutCode = doc.ColumnLayout;
    // Kind 0 is passed on as 1, so the model does not see a zero kind.
    m.CashFlowKind = doc.ReportKind ? doc.ReportKind : 1;
    m.ReportLinesCopy = CopyReportLines(doc, m.AmountFormat);
    m.APR = doc.APR;
    m.FinanceCharge = doc.Disclosure.FinanceCharge;
    m.AmountFinanced = doc.Disclosure.AmountFinanced;
    m.TotalOfPayments = doc.Disclosure.TotalOfPayments;
    m.Attempt = 0;
    // Comes last, when each field copied above is in place; a field assigned after this call would
    // be too late for what is built here.
    m.BuildReport();
}

// ---- configuration ----

namespace {

// Carries a stored font over to the report's own font type, which takes the size in points, so the
// pixel height is not needed.
report::Font ToReportFont(const TReportFontRec& f) {
    report::Font font;
    font.name = f.Name;
    font.size = f.Size;
    font.bold = f.Bold;
    font.italic = f.Italic;
    font.underline = f.Underline;
    // 0x00BBGGRR; a system colour (top bit set) prints black.
    const auto c = static_cast<std::uint32_t>(f.Color);
    // Red and blue change places: pure red is 0x000000FF in the stored form and 0xFF0000 for the
    // report, while green keeps its position.
    font.color = f.Color < 0 ? report::kBlack : ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    return font;
}

// Code 1 is right and 2 is centre; 0 and any other code fall back to left.
report::HAlign AlignOf(int code) {
    return code == 1 ? report::HAlign::Right : code == 2 ? report::HAlign::Centre : report::HAlign::Left;
}

// Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped.
// An accented letter of two bytes counts once, so a translated title does not get a wider column
// just for its encoding.
int Utf8Length(const std::string& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Characters of every line, two more for each line break, and 5; a memo without lines measures 0.
int MeasureColumnTitle(const report::Memo& memo) {
    const std::vector<std::string> lines = memo.lines();
    if (lines.empty()) return 0;
    int n = 0;
    for (const auto& line : lines) n += Utf8Length(line) + 2;
    // The last line brings its extra two as well: a title of "Loan" over "Amount" measures (4 + 2)
    // + (6 + 2) + 5 = 19.
    return n + 5;
}

// The fitting steps share one template and one model by reference, so the const methods still
// change both. There are two kinds of lookup: the show helpers pass over a name the template
// lacks, while need() throws for it.
struct Configurer {
    report::Template& r;
    TAmortScheduleReportClass& m;

    report::Memo* memo(const char* name) const { return r.memo(name); }
    report::Band* band(const char* name) const { return r.band(name); }
    void show(const char* name, bool visible) const {
        // Takes any kind of object, which the dividing lines require. For a band the flag is set
        // through the Band type, for everything else through the common object type.
        if (report::Object* o = r.find(name)) {
            if (o->kind() == report::ObjectKind::Band)
                band(name)->visible = visible;
            else
                o->visible = visible;
        }
    }
    void showMemo(const char* name, bool visible) const {
        // A template without this memo is simply left as it is.
        if (report::Memo* o = memo(name)) o->visible = visible;
    }
    void showBand(const char* name, bool visible) const {
        if (report::Band* b = band(name)) b->visible = visible;
    }
    // Geometry of steps 8 and 9: the template must hold these objects.
    report::Object& need(const char* name) const {
        report::Object* o = r.find(name);
        // Each column is placed from the right edge of the one before it, so a missing object
        // cannot be skipped. The error names the template's source and the object.
        if (!o)
            throw report::EReportError(report::EReportError::kTemplate,
                                       r.source() + ": the schedule report needs \"" + name + "\"");
        return *o;
    }
    static double right(const report::Object& o) { return o.left + o.width; }
    // Copies the position once and creates no lasting link, so the source must already have its
    // final place. Top and height stay untouched, which keeps the cell in its own row of its own
    // band.
    void follow(const char* to, const char* from) const {
        report::Object& a = need(to);
        const report::Object& b = need(from);
        a.left = b.left;
        a.width = b.width;
    }

    void fonts() const {
        // Runs before the fonts are converted, so the table below picks up whatever this call
        // leaves in the model.
        m.AdjustReportFonts(0);
        // The position in this table is the memo's tag: 0 body, 1 header, 2 label, 3 titles, 4
        // totals, 5 footer. Reordering the entries would swap fonts across the report. Memos with
        // any other tag keep the font they were designed with.
        const report::Font byTag[] = {ToReportFont(m.BodyFont),   ToReportFont(m.HeaderFont),
                                      ToReportFont(m.LabelFont),  ToReportFont(m.TitlesFont),
                                      ToReportFont(m.TotalsFont), ToReportFont(m.FooterFont)};
        r.forEachMemo([&](report::Memo& memo) {
            if (memo.tag >= 0 && memo.tag <= 5) memo.font = byTag[memo.tag];
        });
    }

    // The order of the two listings comes from the tops given to their bands. Position 0 puts the
    // event list (10.1) above the schedule (17.5), position 1 turns them round, position 2 drops
    // the event list, and any other value keeps the designed order.
    void listings() const {
        auto place = [&](const char* name, double top, bool shown) {
            if (report::Band* b = band(name)) {
                b->top = top;
                // The flag only switches a band on; false leaves its visibility as it is, for the
                // lines after the switch to settle.
                if (shown) b->visible = true;
            }
        };
        switch (m.CashFlowPosition) {
            case 0:
                place("GroupHeader1", 10.1, true);
                place("MasterData1", 12.1, true);
                place("GroupHeader2", 17.5, false);
                place("MasterData2", 19.3, false);
                break;
            case 1:
                place("GroupHeader1", 17.1, true);
                place("MasterData1", 19.3, true);
                place("GroupHeader2", 10.1, true);
                place("MasterData2", 12.1, false);
                break;
            case 2:
                showBand("GroupHeader1", false);
                showBand("MasterData1", false);
                break;
            default: break;
        }
        report::Band* rows = band("MasterData2");
        // Decides the schedule rows for all positions alike, after the switch, so TotalsOnly has
        // the last word here.
        if (rows) rows->visible = !m.TotalsOnly;
        // The schedule's heading is still wanted above totals when the single rows are hidden. It
        // disappears only when neither rows nor any kind of totals print.
        showBand("GroupHeader2", m.YearTotals || m.QtrTotals || m.GrandTotals || (rows && rows->visible));
    }

    // A margin of 0.5 inch becomes 12.7 mm. Without a page of this name the template's own margins
    // stay.
    void page() const {
        report::Page* p = r.pageNamed("Page1");
        if (!p) return;
        // The settings are inches.
        p->topMm = m.TopMargin * 25.4;
        p->bottomMm = m.BottomMargin * 25.4;
        p->leftMm = m.LeftMargin * 25.4;
        p->rightMm = m.RightMargin * 25.4;
    }

    // The band and its memo are switched together, and the text is filled in even when both are
    // hidden.
    void headerFooter() const {
        showBand("ReportTitle1", m.ShowHeader);
        if (report::Memo* h = memo("Memo3")) {
            h->visible = m.ShowHeader;
            h->text = m.HeaderText;
            h->halign = AlignOf(m.HeaderAlignCode);
        }
        showBand("PageFooter1", m.ShowFooter);
        if (report::Memo* f = memo("Memo56")) {
            f->visible = m.ShowFooter;
            f->text = m.FooterText;
            f->halign = AlignOf(m.FooterAlignCode);
        }
    }

    void visibility() const {
        // Codes 6-11 are the layouts with the three accrual columns; codes 0-5 have the same event
        // columns without them.
        const bool accrual = m.LayoutCode >= 6 && m.LayoutCode <= 11;
        for (const char* n : {"Line7", "Line8", "Line9", "Line10"}) show(n, m.AccrualTitleShown[6] && accrual);
        showMemo("Memo140", m.AccrualTitleShown[6] && accrual);
        // These five tables run in parallel: entry k names the title, row, grand total, year and
        // quarter memo of event column k + 1. The memo numbers follow no order, so a change to one
        // table has to be matched at the same position in the others, and also in columns() and
        // follows().
        static const char* const kTitles[] = {"Memo98", "Memo107", "Memo40", "Memo118", "Memo119", "Memo117"};
        static const char* const kRows[] = {"Memo99", "Memo100", "Memo12", "Memo101", "Memo102", "Memo103"};
        static const char* const kGrand[] = {"Memo97", "Memo106", "Memo62", "Memo115", "Memo116", "Memo114"};
        static const char* const kYear[] = {"Memo96", "Memo105", "Memo50", "Memo112", "Memo113", "Memo111"};
        static const char* const kQuarter[] = {"Memo95", "Memo104", "Memo42", "Memo109", "Memo110", "Memo108"};
        for (std::size_t k = 0; k < 6; ++k) {
            showMemo(kTitles[k], m.EventTitleShown[k]);
            showMemo(kRows[k], m.EventValueShown[k]);
            // The second index of EventTotalShown selects the total: 0 grand, 1 year, 2 quarter.
            showMemo(kGrand[k], m.EventTotalShown[k][0]);
            showMemo(kYear[k], m.EventTotalShown[k][1]);
            showMemo(kQuarter[k], m.EventTotalShown[k][2]);
        }
        // Has to happen before columns() runs, because that step measures the text of this memo to
        // find the width of the first event column.
        if (report::Memo* first = memo("Memo98")) first->text = m.EventColumnTitles[0];
        static const char* const kAccrualTitles[] = {"Memo120", "Memo121", "Memo122", "Memo123", "Memo124", "Memo125"};
        for (std::size_t k = 0; k < 6; ++k) showMemo(kAccrualTitles[k], m.AccrualTitleShown[k]);
        // In the balance block index 0 is interest, 1 principal and 2 the balance, matching the
        // places columns() gives these memos.
        showMemo("Memo48", m.BalanceTitleShown[0]);
        showMemo("Memo47", m.BalanceTitleShown[1]);
        showMemo("Memo60", m.BalanceTitleShown[2]);
        showMemo("Memo13", m.BalanceValueShown[0]);
        showMemo("Memo14", m.BalanceValueShown[1]);
        showMemo("Memo15", m.BalanceValueShown[2]);
        showMemo("Memo126", m.AccrualValueShown[0]);
        showMemo("Memo127", m.AccrualValueShown[1]);
        showMemo("Memo128", m.AccrualValueShown[2]);
        // The grand, year and quarter totals share the flag of the row cell they belong to, so a
        // total cannot appear under a hidden column.
        for (const char* n : {"Memo63", "Memo51", "Memo43"}) showMemo(n, m.BalanceValueShown[0]);
        for (const char* n : {"Memo64", "Memo52", "Memo44"}) showMemo(n, m.BalanceValueShown[1]);
        for (const char* n : {"Memo136", "Memo133", "Memo130"}) showMemo(n, m.AccrualValueShown[1]);
        showMemo("Memo139", m.YearTotalsOnlyShown);
        showMemo("Memo138", m.QtrTotalsOnlyShown);
        // Each accrual period has two memos under one flag, one for principal paid and one for
        // interest accrued: Memo58 and Memo129 for the year, Memo57 and Memo59 for the quarter.
        showMemo("Memo58", m.AccrualYearTotalsShown);
        showMemo("Memo129", m.AccrualYearTotalsShown);
        showMemo("Memo57", m.AccrualQtrTotalsShown);
        showMemo("Memo59", m.AccrualQtrTotalsShown);
    }

    void optionalBands() const {
        // An empty label hides its band even when labels are switched on, so no blank strip is
        // printed.
        showBand("Child1", m.DisplayLabel && !m.LabelText.empty());
        showBand("Child14", m.GrandTotals);
        showBand("GroupFooter1", m.GrandTotals);
        showBand("Child3", m.DisplayCompound);
        showBand("Child4", m.IncludeNominalRate);
        showBand("Child5", m.IncludeEffectiveRate);
        showBand("Child6", m.IncludePeriodicRate);
        showBand("Child7", m.IncludeDailyRate);
        showBand("Child15", m.APRInfo);
        showBand("Child16", false);
        if (m.CashFlowPosition == 2) {
            showBand("MasterData1", false);
            showBand("GroupHeader1", false);
        }
        if (report::Band* rows = band("MasterData2")) rows->keepTogether = m.AmortPageBreak;
        if (report::Band* summary = band("ReportSummary1")) {
            // Code 0 prints no rounding message. Code 3 moves it to a page of its own, but only
            // when there is a text, since an empty message would otherwise cost a blank page.
            summary->visible = m.RoundingMessage != 0;
            summary->startNewPage = m.RoundingMessage == 3 && !m.RoundingText.empty();
        }
    }

    // Shares the width of 740 units out among the columns of the layout, then lays them from left
    // to right, each starting at the right edge of the one before it. Only titles are placed here,
    // and follows() lines the cells up with them afterwards. Codes above 11 keep the designed
    // positions.
    void columns() const {
        const int code = m.LayoutCode;
        if (code > 11) return;
        // The layout code holds the number of event columns: codes 0 and 6 have one, codes 5 and
        // 11 have six.
        const int events = code % 6 + 1;
        static const char* const kTitles[] = {"Memo98", "Memo107", "Memo40", "Memo118", "Memo119", "Memo117"};
        // The loop below only ever raises a slot, so widths left from an earlier run would survive
        // without this reset. The event columns use the slots from 3 on.
        m.ColumnWidths.fill(0);
        int sum = 0;
        for (int k = 0; k < events; ++k) {
            const auto* title = dynamic_cast<const report::Memo*>(&need(kTitles[k]));
            // An object of the right name that is not a memo has no text to measure and counts as
            // 0.
            const int measure = title ? MeasureColumnTitle(*title) : 0;
            int& slot = m.ColumnWidths[static_cast<std::size_t>(3 + k)];
            slot = std::max(slot, measure);
            sum += slot;
        }
        const bool accrual = code >= 6;
        // Counts the columns that get a share: number, date, interest, principal and balance make
        // 5 besides the event columns, and the accrual layouts add 3 more.
        const int n = events + (accrual ? 8 : 5);
        // The width left after the titles is divided evenly. Layout 2 with three titles measuring
        // 19 each leaves 740 - 57 = 683 for 8 columns, so x is 85 and the remainder is dropped.
        // When the titles alone fill the width, x is 0.
        const int x = sum < 740 ? (740 - sum) / n : 0;
        report::Object& number = need("Memo21");
        // The number column gives up part of its share, so x = 85 leaves it 78. The lower limit of
        // 0 matters when x is smaller than the deduction.
        number.width = std::max(0, code == 0 ? x - 20 : x - 7);
        report::Object& date = need("Memo45");
        date.left = right(number) + 5;
        // Layout 9 has its own spacing: a date column 5 wider here and gaps of 7 instead of 3
        // before principal and balance below.
        date.width = code == 9 ? x + 5 : x;
        const report::Object* previous = &date;
        for (int k = 0; k < events; ++k) {
            report::Object& title = need(kTitles[k]);
            title.left = right(*previous) + 3;
            // An event column gets its measured width on top of the common share, 19 + 85 = 104 in
            // the example above.
            title.width = m.ColumnWidths[static_cast<std::size_t>(3 + k)] + x;
            previous = &title;
        }
        if (accrual) {
            // An accrual title consists of two memos, one above the other, so both get the same
            // left edge and width.
            auto pair = [&](const char* upper, const char* lower, double left) {
                report::Object& a = need(upper);
                report::Object& b = need(lower);
                a.left = b.left = left;
                a.width = b.width = x;
            };
            pair("Memo120", "Memo121", right(*previous) + 3);
            pair("Memo122", "Memo123", right(need("Memo120")) + 3);
            pair("Memo124", "Memo125", right(need("Memo122")) + 3);
            previous = &need("Memo124");
        }
        report::Object& interest = need("Memo48");
        interest.left = right(*previous) + 3;
        interest.width = x;
        report::Object& principal = need("Memo47");
        principal.left = right(interest) + (code == 9 ? 7 : 3);
        principal.width = x;
        report::Object& balance = need("Memo60");
        balance.left = right(principal) + (code == 9 ? 7 : 3);
        balance.width = x;
        if (accrual) {
            report::Object& line7 = need("Line7");
            report::Object& caption = need("Memo140");
            report::Object& line8 = need("Line8");
            report::Object& line9 = need("Line9");
            report::Object& line10 = need("Line10");
            // Line7 and Line10 run to the left and right of the caption with equal widths, and
            // Line8 and Line9 stand at their outer ends. Interest and principal must be placed by
            // now, since the caption is positioned from them.
            line7.left = right(need("Memo124")) + 20;
            // One column step past principal, then 50 back: with interest at 500 and principal at
            // 588 the caption starts at 588 + 88 - 50 = 626.
            caption.left = principal.left + (principal.left - interest.left) - 50;
            // The space between the line and the caption is 30 in layout 6, none in layout 11 and
            // 10 in the other accrual layouts.
            const int gap = code == 6 ? 30 : code == 11 ? 0 : 10;
            line7.width = caption.left - line7.left - gap;
            line8.left = line7.left - 1;
            line10.left = caption.left + caption.width - (code == 7 ? 0 : 15);
            line10.width = line7.width;
            line9.left = line10.left + line10.width - 1;
        }
    }

    // Hands the title positions down: first the row cells take them from the titles, then the
    // totals take them from the row cells. Because follow() copies values, turning this order
    // round would give the totals the old cell positions.
    void follows() const {
        const int code = m.LayoutCode;
        follow("Memo99", "Memo98");
        follow("Memo100", "Memo107");
        follow("Memo103", "Memo117");
        // follow() leaves the top alone, so these three cells are moved to the top of their band
        // separately.
        for (const char* n : {"Memo99", "Memo100", "Memo103"}) need(n).top = 0;
        follow("Memo102", "Memo119");
        follow("Memo101", "Memo118");
        follow("Memo12", "Memo40");
        follow("Memo13", "Memo48");
        follow("Memo14", "Memo47");
        follow("Memo15", "Memo60");
        if (code >= 6 && code <= 11) {
            // The lower title of each accrual pair is the source here; the upper one has the same
            // position.
            follow("Memo126", "Memo121");
            follow("Memo127", "Memo123");
            follow("Memo128", "Memo125");
        }
        follow("Memo11", "Memo45");
        // Starts 20 to the right of the date cell and keeps its own width.
        need("Memo82").left = need("Memo11").left + 20;
        static const char* const kRows[] = {"Memo99", "Memo100", "Memo12", "Memo101", "Memo102", "Memo103"};
        static const char* const kTotals[][3] = {{"Memo97", "Memo96", "Memo95"},    {"Memo106", "Memo105", "Memo104"},
                                                 {"Memo62", "Memo50", "Memo42"},    {"Memo115", "Memo112", "Memo109"},
                                                 {"Memo116", "Memo113", "Memo110"}, {"Memo114", "Memo111", "Memo108"}};
        // Needs the row cells in their final places, so it stays below the follow() calls for
        // them.
        for (std::size_t k = 0; k < 6; ++k)
            for (const char* t : kTotals[k]) follow(t, kRows[k]);
        auto all = [&](std::initializer_list<const char*> to, const char* from) {
            for (const char* t : to) follow(t, from);
        };
        // In layouts 0-5 the interest and principal totals stand under their own row cells. In
        // layouts 6-11 the same memos move under the accrual cells Memo126 and Memo128, and the
        // places they leave go to the accrued-interest and paid-principal totals. Codes above 11
        // move none of these.
        if (code <= 5) {
            all({"Memo63", "Memo51", "Memo43"}, "Memo13");
            all({"Memo64", "Memo52", "Memo44"}, "Memo14");
            all({"Memo139", "Memo138"}, "Memo15");
        } else if (code <= 11) {
            all({"Memo63", "Memo51", "Memo43"}, "Memo126");
            all({"Memo136", "Memo133", "Memo130"}, "Memo127");
            all({"Memo64", "Memo52", "Memo44"}, "Memo128");
            all({"Memo139", "Memo138"}, "Memo15");
            all({"Memo58", "Memo57"}, "Memo14");
            all({"Memo129", "Memo59"}, "Memo13");
        }
    }
};

}  // namespace

// The steps depend on their order: visibility() sets the first title before columns() measures it,
// and columns() places the titles before follows() copies their positions. A template that lacks
// an object needed for the layout ends this with a report error, and the steps already done stay
// in the template.
void ConfigureScheduleReport(report::Template& r, TAmortScheduleReportClass& model) {
    const Configurer c{r, model};
    c.fonts();
    c.listings();
    c.page();
    c.headerFooter();
    c.visibility();
    c.optionalBands();
    c.columns();
    c.follows();
    for (const char* shading : {"Memo141", "Memo142"}) c.showMemo(shading, model.RowShading);
}

// ---- callbacks ----

namespace {

// The keys are the names the templates ask for, and the values are the words printed. They can
// differ widely: "DateOfPmt" prints "Total of". N_ only marks a text for translation; the lookup
// translates it, so the table built once does not fix the language.
const std::map<std::string, std::string, report::NameLess>& Captions() {
    static const std::map<std::string, std::string, report::NameLess> captions = {
        {"Grand", N_("Grand Total")},
        {"CASH FLOW DATA", N_("CASH FLOW DATA")},
        {"Event", N_("Event")},
        {"End Date", N_("End Date")},
        {"Amount", N_("Amount")},
        {"Number", N_("Number")},
        {"Period", N_("Period")},
        {"Balance Due", N_("Balance Due")},
        {"Date1", N_("Date")},
        {"Annual", N_("ANNUAL")},
        {"Percentage", N_("PERCENTAGE")},
        {"Rate", N_("RATE")},
        {"Cost of your credit", N_("The cost of your credit")},
        {"As yearly Rate", N_("as a yearly rate.")},
        {"Finance", N_("FINANCE")},
        {"Charges", N_("CHARGE")},
        {"TheDollarAmt", N_("The dollar amount")},
        {"CreditCost", N_("the credit will cost")},
        {"You", N_("you.")},
        {"Financed", N_("Financed")},
        {"CreditAmt", N_("The amount of credit")},
        {"Provided", N_("provided to you or on")},
        {"behalf", N_("your behalf.")},
        {"DateOfPmt", N_("Total of")},
        {"Payments", N_("Payments")},
        {"AmountYouWill", N_("The amount you will")},
        {"PaidAfterYou", N_("have paid after you")},
        {"allPmts", N_("have made all payments")},
        {"asScheduled", N_("as scheduled.")},
    };
    return captions;
}

// Gives null past the end of the list, which callers turn into an empty value.
const TReportBufferInputClass* LineAt(const TAmortScheduleReportClass& m, size_t record) {
    return record < m.ReportLinesCopy.size() ? m.ReportLinesCopy[record].get() : nullptr;
}

// The user's own clock with the hour in two digits, as the header's time has it: "02:03:04 PM" in the
// United States, "14:03:04" in Germany.
std::string ClockPattern(const text::FormatSettings& settings) {
    std::string pattern = settings.longTimeFormat;
    // Only a single hour letter is doubled: "h:nn:ss" becomes "hh:nn:ss", while "hh:nn:ss" and a
    // pattern without an hour stay as they are. Repeating the letter found keeps its case.
    const std::size_t hour = pattern.find_first_of("hH");
    if (hour != std::string::npos && (hour + 1 == pattern.size() || (pattern[hour + 1] != 'h' && pattern[hour + 1] != 'H')))
        pattern.insert(hour, 1, pattern[hour]);
    return pattern;
}

}  // namespace

// Resolves a name used in the template, trying the groups from top to bottom, so the first match
// wins. No result means the name is not known here, which differs from a known name with an empty
// text. stringRecord is the position in the event list.
std::optional<Value> ScheduleReportVariable(const TAmortScheduleReportClass& m, std::string_view name,
                                            size_t stringRecord, TDateTime now) {
    using report::sameName;
    auto is = [&](std::string_view n) { return sameName(name, n); };
    // The names count from 1 and the titles from 0, so "Type1" reads entry 0 and "Type6" entry 5.
    for (int k = 1; k <= 6; ++k)
        if (is("Type" + std::to_string(k))) return Value(m.TypeTitles[static_cast<std::size_t>(k - 1)]);
    const auto& captions = Captions();
    if (auto it = captions.find(name); it != captions.end()) return Value(std::string(_(it->second.c_str())));
    // A rate's plain name gives its label; the figure has the same name with "Value" added and is
    // handled further down.
    const std::pair<const char*, const std::string*> fields[] = {
        {"IntAcc_A", &m.IntAccTitleA},  {"IntAcc_B", &m.IntAccTitleB},
        {"IntPaid_a", &m.IntPaidTitleA}, {"IntPaid_b", &m.IntPaidTitleB},
        {"PrnPaid_a", &m.PrnPaidTitleA}, {"PrnPaid_b", &m.PrnPaidTitleB},
        {"Schedule", &m.LabelText},      {"AMORTIZATION SCHEDULE", &m.ScheduleTitle},
        {"Compounding", &m.CompoundingLabel},
        {"Nominal Annual Rate", &m.NominalRateLabel},     {"Effective Annual Rate", &m.EffectiveRateLabel},
        {"Periodic Rate", &m.PeriodicRateLabel},          {"Daily Rate", &m.DailyRateLabel},
        {"roundingMsg", &m.RoundingText},
        {"Interest", &m.InterestTitle}, {"Principal", &m.PrincipalTitle}, {"Balance", &m.BalanceTitle},
    };
    for (const auto& [n, value] : fields)
        if (is(n)) return Value(*value);
    if (is("DAteAndTime")) {
        // A date and time the user reads: in the country's own order and clock.
        const std::string clock = ClockPattern(text::current());
        // With both switched on, the date comes first, then a space and the clock. With neither,
        // the pattern is empty and the result is an empty text, without a call to the formatter.
        const std::string pattern = m.DisplayDate && m.DisplayTime ? m.DateFormat + " " + clock
                                    : m.DisplayDate                ? m.DateFormat
                                    : m.DisplayTime                ? clock
                                                                   : std::string();
        return Value(pattern.empty() ? std::string() : text::formatDateTime(pattern, now));
    }
    // A code beyond the list of names prints nothing.
    if (is("Compounding Value"))
        return Value(m.CompoundingCode < m.CompoundingNames.size() ? m.CompoundingNames[m.CompoundingCode] : std::string());
    const std::pair<const char*, double> rates[] = {{"Nominal Annual Rate Value", m.NominalRate},
                                                    {"Effective Annual Rate Value", m.EffectiveRate},
                                                    {"Periodic Rate Value", m.PeriodicRate},
                                                    {"Daily Rate Value", m.DailyRate}};
    // These rates print with four decimals and no space, so 7.5 shows as "7.5000%", whereas the
    // APR below has three decimals and a space before the sign.
    for (const auto& [n, rate] : rates)
        if (is(n)) return Value(text::format("%2.4n", {rate}) + "%");
    // The printed number counts from 1, so the first record shows 1.
    if (is("slno")) return Value(static_cast<long long>(stringRecord + 1));
    if (is("test")) {
        const TReportBufferInputClass* line = LineAt(m, stringRecord);
        // Only a rate change, kind 4, has its detail text printed here; for other lines and past
        // the end it is empty.
        return Value(line && line->KindCode == 4 ? line->DetailText : std::string());
    }
    // Answered with an empty text so that both names count as known.
    if (is("Prepared By1") || is("Prepared For1")) return Value(std::string());
    if (is("APR")) return Value(text::format("%2.3n", {m.APR}) + " %");
    if (is("FinanceCharge")) return Value(text::format("%m", {m.FinanceCharge}));
    if (is("AmountFinanced")) return Value(text::format("%m", {m.AmountFinanced}));
    // Despite its name this is an amount of money, the total of all payments.
    if (is("DateOfPayments")) return Value(text::format("%m", {m.TotalOfPayments}));
    // Must remain an integer value: the hook that starts the schedule's page reads it through
    // NumberOf, which takes a text as 0.
    if (is("NewPage")) return Value(static_cast<long long>(m.AmortPageBreak ? 1 : 0));
    return std::nullopt;
}

// Supplies one field of one event line. A record past the end or a name not listed gives an empty
// value.
Value CashFlowLineValue(const TAmortScheduleReportClass& m, std::string_view field, size_t record) {
    const TReportBufferInputClass* line = LineAt(m, record);
    if (!line) return {};
    auto is = [&](std::string_view n) { return report::sameName(field, n); };
    const std::pair<const char*, const std::string*> texts[] = {
        {"APR1", &line->PointsText},          {"APR2", &line->PrepaidDaysText},
        {"APR3", &line->OtherChargesText},    {"APRAmount1", &line->PointsAmountText},
        {"APRAmount2", &line->PrepaidInterestText}, {"APRAmount3", &line->OtherChargesAmountText},
        {"ss1", &line->SeriesLabel1},         {"ss2", &line->SeriesLabel2},
        {"ss3", &line->SeriesLabel3},         {"ssAmount1", &line->SeriesValue1},
        {"ssAmount2", &line->SeriesValue2},   {"ssAmount3", &line->SeriesValue3},
    };
    for (const auto& [n, value] : texts)
        if (is(n)) return Value(*value);
    // A rate change has neither an amount nor a number of payments, so those two cells stay blank
    // for it.
    const bool rate = line->KindCode == 4;
    // Period and end date only mean something for a line that occurs more than once; a single
    // event leaves both blank.
    const bool series = line->Count > 1;
    if (is("EventNo")) return Value(static_cast<long long>(record + 1));
    if (is("Event1")) {
        std::string name;
        EventCodeToName(line->KindCode, m.UserDepositWithdrawStrs, m.UserLoanPmtStrs, name);
        return Value(name);
    }
    if (is("dDate1")) return Value(text::formatDateTime(m.DateFormat, line->Date));
    if (is("Amount1")) return Value(rate ? std::string() : line->AmountDisplay);
    if (is("Number1")) return rate ? Value(std::string()) : Value(static_cast<long long>(line->Count));
    if (is("Period1")) {
        const int code = line->PmtFreq;
        // Frequency codes count from 1, so code 1 reads the first name; 0 or a code past the list
        // leaves the cell blank.
        return Value(series && code >= 1 && code <= static_cast<int>(m.FrequencyNames.size())
                         ? m.FrequencyNames[static_cast<std::size_t>(code - 1)]
                         : std::string());
    }
    if (is("EndDate1")) return Value(series ? text::formatDateTime(m.DateFormat, line->EndDate) : std::string());
    return {};
}

namespace {

using RowField = std::function<Value(const TScheduleClass&)>;

// Maps each field name to a small reader for it. The table is built on first use and then shared
// by every report. A reader holds the member to read and not a row, so one table serves all rows.
const std::map<std::string, RowField, report::NameLess>& RowFields() {
    static const auto fields = [] {
        std::map<std::string, RowField, report::NameLess> f;
        auto text = [&](const char* name, std::string TScheduleClass::*member) {
            f[name] = [member](const TScheduleClass& r) { return Value(r.*member); };
        };
        auto number = [&](const char* name, int TScheduleClass::*member) {
            // Widened to long long, the integer type NumberOf looks for in a value.
            f[name] = [member](const TScheduleClass& r) { return Value(static_cast<long long>(r.*member)); };
        };
        auto column = [&](const std::string& name, std::array<std::string, 6> TScheduleClass::*member, std::size_t k) {
            // The index is captured by value, because the reader is used long after the loop that
            // supplies it has ended.
            f[name] = [member, k](const TScheduleClass& r) { return Value((r.*member)[k]); };
        };
        text("dAmortNo", &TScheduleClass::dAmortNo);
        text("dAmortDate", &TScheduleClass::dAmortDate);
        for (std::size_t k = 0; k < 6; ++k) {
            // For k = 0 this registers "dType1", "dType1Qtr", "dType1Yr" and "dType1Grand", all
            // reading entry 0 of their arrays.
            const std::string n = "dType" + std::to_string(k + 1);
            column(n, &TScheduleClass::dType, k);
            column(n + "Qtr", &TScheduleClass::dTypeQtr, k);
            column(n + "Yr", &TScheduleClass::dTypeYr, k);
            column(n + "Grand", &TScheduleClass::dTypeGrand, k);
        }
        text("dIntAcc", &TScheduleClass::dIntAcc);
        text("dIntPaid", &TScheduleClass::dIntPaid);
        text("dPrincPaid", &TScheduleClass::dPrincPaid);
        text("dInterest", &TScheduleClass::dInterest);
        text("dPrincipal", &TScheduleClass::dPrincipal);
        text("dTotal", &TScheduleClass::dTotal);
        text("dQtrNo", &TScheduleClass::dQtrNo);
        number("dQtrN", &TScheduleClass::dQtrN);
        text("dIntAccQtr", &TScheduleClass::dIntAccQtr);
        text("dIntPaidQtr", &TScheduleClass::dIntPaidQtr);
        text("dPrinPaidQtr", &TScheduleClass::dPrinPaidQtr);
        text("dPrincipalQtr", &TScheduleClass::dPrincipalQtr);
        text("dInterestQtr", &TScheduleClass::dInterestQtr);
        text("dTotalQtr", &TScheduleClass::dTotalQtr);
        text("dYrNo", &TScheduleClass::dYrNo);
        number("dYrN", &TScheduleClass::dYrN);
        text("dIntAccYr", &TScheduleClass::dIntAccYr);
        text("dIntPaidYr", &TScheduleClass::dIntPaidYr);
        text("dPrinPaidYr", &TScheduleClass::dPrinPaidYr);
        text("dPrincipalYr", &TScheduleClass::dPrincipalYr);
        text("dInterestYr", &TScheduleClass::dInterestYr);
        text("dTotalYr", &TScheduleClass::dTotalYr);
        text("dIntAccGrand", &TScheduleClass::dIntAccGrand);
        text("dIntPaidGrand", &TScheduleClass::dIntPaidGrand);
        text("dPrincipalGrand", &TScheduleClass::dPrincipalGrand);
        text("dInterestGrand", &TScheduleClass::dInterestGrand);
        // Both spellings: the cash-flow window's templates ask for the first, the wizard's for the second.
        text("dPrnPaidGrand", &TScheduleClass::dPrinPaidGrand);
        text("dPrinPaidGrand", &TScheduleClass::dPrinPaidGrand);
        text("dRateChangeStr", &TScheduleClass::dRateChangeStr);
        number("iFinYear", &TScheduleClass::iFinYear);
        return f;
    }();
    return fields;
}

// Taken from the reader table itself, so the fields the dataset announces are exactly those it can
// supply.
std::vector<std::string> RowFieldNames() {
    std::vector<std::string> names;
    for (const auto& [name, value] : RowFields()) names.push_back(name);
    return names;
}

// Kept by hand alongside CashFlowLineValue: a new field needs a name here and a branch there.
const char* const kCashFlowFields[] = {"EventNo", "Event1", "dDate1", "Amount1", "Number1", "Period1", "EndDate1",
                                       "APR1", "APR2", "APR3", "AprAmount1", "AprAmount2", "AprAmount3",
                                       "ss1", "ss2", "ss3", "ssAmount1", "ssAmount2", "ssAmount3"};

// A value that holds no text, a number included, comes back as an empty string.
std::string TextOf(const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

long long NumberOf(const Value& v) {
    if (const auto* n = std::get_if<long long>(&v)) return *n;
    return 0;
}

}  // namespace

// A record past the end and an unknown field both give an empty value and no error.
Value ScheduleRowValue(const TAmortScheduleReportClass& m, std::string_view field, size_t record) {
    if (record >= m.Lines.size()) return {};
    const auto& fields = RowFields();
    auto it = fields.find(field);
    return it == fields.end() ? Value() : it->second(*m.Lines[record]);
}

// Connects the model to the run: two datasets for the two listings, the variable lookup and three
// print hooks. The callbacks keep pointers to the model and the run, so both must outlive the
// printing, while the time is copied.
void BindScheduleReport(report::ReportRun& run, const TAmortScheduleReportClass& model, TDateTime now,
                        const TScheduleReportStyle& style) {
    const TAmortScheduleReportClass* m = &model;
    report::Dataset lines;
    lines.name = style.CashFlowDataset;
    lines.fields.assign(std::begin(kCashFlowFields), std::end(kCashFlowFields));
    // The record count is taken now, as it is for the rows below, so the model must be fully built
    // before this call.
    lines.records = model.ReportLinesCopy.size();
    lines.value = [m](std::string_view field, size_t record) { return CashFlowLineValue(*m, field, record); };
    run.addDataset(std::move(lines), "MasterData1");
    report::Dataset rows;
    rows.name = style.RowsDataset;
    rows.fields = RowFieldNames();
    rows.records = model.Lines.size();
    rows.value = [m](std::string_view field, size_t record) { return ScheduleRowValue(*m, field, record); };
    run.addDataset(std::move(rows), "MasterData2");
    report::ReportRun* r = &run;
    run.onVariable([m, r, now](std::string_view name) {
        // The variables are told which event line is current, because "slno" and "test" depend on
        // it.
        return ScheduleReportVariable(*m, name, r->currentRecord("MasterData1"), now);
    });
    // Tells the hooks whether the schedule has begun: 0 until the first row is printed, 2 from
    // then on.
    run.setVariable("MyNewPage", Value(0LL));

    // The schedule starts on a page of its own, kept together, when page breaks are asked for.
    run.beforePrint("MasterData2", [](report::PrintContext& c) {
        // Only the first row can start a page. With page breaks on, row 0 finds MyNewPage at 0 and
        // starts one; row 1 finds the 2 that the hook after row 0 has set and continues on the
        // same page.
        const auto newPage = c.run.variable("NewPage");
        const bool on = newPage && NumberOf(*newPage) == 1;
        const auto mine = c.run.variable("MyNewPage");
        const bool printed = mine && NumberOf(*mine) == 2;
        c.startNewPage = on && !printed;
        c.keepTogether = on && !printed;
    });
    // Fills the totals rows the row's children print. The memos and fields are looked up once per run:
    // the hook runs for every row of schedules that have thousands.
    struct Totals {
        report::Memo *quarter = nullptr, *year = nullptr, *remark = nullptr;
        std::vector<std::pair<report::Memo*, const RowField*>> copies;
        bool resolved = false;
    };
    // Shared ownership keeps this state alive after the function returns, and copies of the hook
    // use the same resolved memos.
    auto totals = std::make_shared<Totals>();
    run.afterPrint("MasterData2", [m, totals](report::PrintContext& c) {
        Totals& t = *totals;
        if (!t.resolved) {
            static const char* const kMemos[][2] = {
                {"Memo95", "dtype1Qtr"},       {"Memo96", "dtype1Yr"},        {"Memo97", "dtype1Grand"},
                {"Memo104", "dtype2Qtr"},      {"Memo105", "dtype2Yr"},       {"Memo106", "dtype2Grand"},
                {"Memo42", "dtype3Qtr"},       {"Memo50", "dtype3Yr"},        {"Memo62", "dtype3Grand"},
                {"Memo109", "dtype4Qtr"},      {"Memo112", "dtype4Yr"},       {"Memo115", "dtype4Grand"},
                {"Memo110", "dtype5Qtr"},      {"Memo113", "dtype5Yr"},       {"Memo116", "dtype5Grand"},
                {"Memo108", "dtype6Qtr"},      {"Memo111", "dtype6Yr"},       {"Memo114", "dtype6Grand"},
                {"Memo43", "dInterestQtr"},    {"Memo51", "dInterestYr"},     {"Memo63", "dInterestGrand"},
                {"Memo44", "dPrincipalQtr"},   {"Memo52", "dPrincipalYr"},    {"Memo64", "dPrincipalGrand"},
                {"Memo130", "dIntPaidQtr"},    {"Memo133", "dIntPaidYr"},     {"Memo136", "dIntPaidGrand"},
                {"Memo57", "dPrinPaidQtr"},    {"Memo58", "dPrinPaidYr"},     {"Memo59", "dIntAccQtr"},
                {"Memo129", "dIntAccYr"},      {"Memo138", "dTotalQtr"},      {"Memo139", "dTotalYr"},
            };
            // Keeping pointers to the readers is sound because the table is static and a map does
            // not move its entries.
            const auto& fields = RowFields();
            // A memo the template lacks is passed over. The field name, however, must exist in the
            // reader table, since the result of find is used directly; it is matched by NameLess,
            // which has to treat "dtype1Qtr" and "dType1Qtr" as equal.
            for (const auto& [memo, field] : kMemos)
                if (report::Memo* o = c.report.memo(memo)) t.copies.emplace_back(o, &fields.find(field)->second);
            t.quarter = c.report.memo("Memo18");
            t.year = c.report.memo("Memo19");
            // The schedule title (Memo2) is left as designed: its heading prints once per run, and emptying
            // it here would leave the next preparation of the same template without a title.
            t.remark = c.report.memo("Memo17");
            t.resolved = true;
        }
        if (c.record >= m->Lines.size()) return;
        const TScheduleClass& row = *m->Lines[c.record];
        // Rows with a quarter or year number of 0 get an empty text, which also removes what an
        // earlier row left in the memo.
        if (t.quarter) t.quarter->text = row.dQtrN != 0 ? row.dQtrNo : std::string();
        if (t.year) t.year->text = row.dYrN != 0 ? row.dYrNo : std::string();
        // Each memo is rewritten for every row, so no total of an earlier row can be printed
        // again.
        for (const auto& [memo, field] : t.copies) memo->text = TextOf((*field)(row));
        if (t.remark) t.remark->text.clear();
        // Marks the schedule as begun, which stops the hook before the next row from starting
        // another page.
        c.run.setVariable("MyNewPage", Value(2LL));
    });
    // Points and fees and the special-series lines of the event line just printed.
    run.afterPrint("MasterData1", [m](report::PrintContext& c) {
        static const char* const kMemos[][2] = {
            {"Memo83", "APR1"},      {"Memo84", "APR2"},      {"Memo85", "APR3"},
            {"Memo86", "APRAmount1"}, {"Memo87", "APRAmount2"}, {"Memo88", "APRAmount3"},
            {"Memo89", "ss1"},       {"Memo90", "ss2"},       {"Memo91", "ss3"},
            {"Memo92", "ssAmount1"}, {"Memo93", "ssAmount2"}, {"Memo94", "ssAmount3"},
        };
        // A field without a value becomes an empty text, so the details of one event line do not
        // carry over to the next.
        for (const auto& [memo, field] : kMemos)
            if (report::Memo* o = c.report.memo(memo)) o->text = TextOf(CashFlowLineValue(*m, field, c.record));
    });
}

// Runs the whole sequence for one printout. The template and the model belong to the caller and
// keep the changes made here.
report::PreparedReport RunScheduleReport(report::Template& r, TbufQLedger& doc, TAmortScheduleReportClass& model,
                                         double displayedNominalRate, TDateTime now,
                                         const text::FormatSettings& settings, const TScheduleReportStyle& style) {
    // A model used before may still hold the rows of an earlier report.
    model.Lines.clear();
    // Both sizes are set before the preparation, because that step already builds the report.
    model.WideFontSize = style.WideFontSize;
    model.WidestFontSize = style.WidestFontSize;
    PrepareScheduleReport(doc, model, displayedNominalRate, now);
    ConfigureScheduleReport(r, model);
    report::ReportRun run(r, settings);
    BindScheduleReport(run, model, now, style);
    // The run is a local object, so the pages have to be prepared before it goes out of scope; its
    // hooks point to it and to the model.
    return run.prepare();
}
