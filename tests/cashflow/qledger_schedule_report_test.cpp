// The printable cash-flow schedule: the report model's rows, captions and totals, the classic template's
// configuration (column layout, visibility, fonts, margins), the template's variables and datasets, and a
// whole report prepared from a document. Amounts are checked against sums worked by hand from the
// schedule's own rows; the column layout against the worked example of the classic layout (a one-line
// "Loan" title on a 740-unit band).
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cashflow/qledger_excel_report.h"
#include "cashflow/qledger_file_reader.h"
#include "cashflow/qledger_file_writer.h"
#include "cashflow/qledger_report_classes.h"
#include "cashflow/qledger_schedule_report.h"
#include "cashflow/qledger_word_report.h"
#include "cashflow/qledger_xml_export.h"
#include "platform/office/sheet_sink.h"
#include "platform/report/report_export.h"
#include "platform/report/report_run.h"
#include "platform/report/report_template.h"
#include "tests/platform/office_package.h"
#include "tests/support/civil_date.h"
#include "tests/support/point_number.h"
#include "tests/support/qledger_documents.h"
#include "tests/support/strict_xml.h"

namespace report = platform::report;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// "dd/01/20yy": a payment date on the first of a month, as the schedule's rows show them.
bool IsFirstOfAMonthThisCentury(const std::string& t)
{
    const auto digit = [&](std::size_t i) { return t[i] >= '0' && t[i] <= '9'; };
    return t.size() == 10 && digit(0) && digit(1) && t.compare(2, 4, "/01/") == 0 && t.compare(6, 2, "20") == 0 &&
           digit(8) && digit(9);
}

using qledger_test::AddLine;

void Prepare(TbufQLedger& doc, double ratePercent) {
    doc.ComputeMethod = 0;
    qledger_test::MonthlyCompounding(doc, ratePercent);
}

// Loan 1,000 on 1 January 2026, payments of 100 on 1 February, March and April, a rate change to
// 8.25 % (monthly) on 15 April, payments of 100 on 1 May and 1 June.
void RateChangeSchedule(TbufQLedger& doc) {
    Prepare(doc, 8);
    AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 100, 3);
    TBufferInputClass& change = AddLine(doc, 4, Date(2026, 4, 15), 8.25, 1);
    change.RateCompounding = 6;
    AddLine(doc, 9, Date(2026, 5, 1), 100, 2);
    doc.CalculateDocument();
}

report::Template Classic(const char* name = kClassicScheduleTemplate) {
    return report::Template::load(std::filesystem::path(TALLYRA_TEST_DATA).parent_path().parent_path() / "resources" /
                                  "reports" / name);
}

std::vector<std::string> Column(const TAmortScheduleReportClass& m, std::string TScheduleClass::*field) {
    std::vector<std::string> out;
    for (const auto& row : m.Lines) out.push_back((*row).*field);
    return out;
}

// A model with the given layout and first title and no rows: what the template configuration reads.
void LayoutOnly(TAmortScheduleReportClass& m, int layout, const std::string& firstTitle = "Loan") {
    m.LayoutCode = static_cast<uint8_t>(layout);
    m.EventColumnTitles = {firstTitle, "Payment", "Fee", "Escrow", "Refund", "Draw"};
    m.BalanceChangeTitle = "Principal";
    m.BuildReport();
}

// Everything configuration may change, as one comparable text.
std::string Snapshot(const report::Template& t) {
    std::ostringstream out;
    t.forEachObject([&](report::Object& o) {
        out << o.name << ' ' << o.visible << ' ' << o.left << ' ' << o.top << ' ' << o.width;
        if (auto* m = dynamic_cast<report::Memo*>(&o))
            out << " [" << m->text << "] " << static_cast<int>(m->halign) << ' ' << m->font.name << ' ' << m->font.size
                << ' ' << m->font.bold;
        if (auto* b = dynamic_cast<report::Band*>(&o)) out << ' ' << b->keepTogether << ' ' << b->startNewPage;
        out << '\n';
    });
    const report::Page& p = t.page(0);
    out << p.leftMm << ' ' << p.rightMm << ' ' << p.topMm << ' ' << p.bottomMm;
    return out.str();
}

std::string AllText(const report::PreparedReport& r) {
    std::string s;
    for (const auto& page : r.pages)
        for (const auto& item : page.items)
            if (item.kind == report::PreparedItem::Kind::Text) s += item.text + "\n";
    return s;
}

}  // namespace

// ---- the model ----

TEST(ScheduleReportModel, RateChangeRowsNumberingAndTotals) {
    TbufQLedger doc;
    RateChangeSchedule(doc);
    doc.QtrTotals = true;
    TAmortScheduleReportClass m;
    PrepareScheduleReport(doc, m, 8, Date(2026, 1, 1));
    EXPECT_THAT(Column(m, &TScheduleClass::dAmortNo), ElementsAre("Loan", "1", "2", "3", "Rate", "", "4", "5"));
    EXPECT_EQ(m.Lines[5]->dRateChangeStr, "Rate : 8.250 %    Compounding : Monthly");
    // One advance: the event column is the payments' alone.
    EXPECT_EQ(m.EventColumnTitles[0], "Payment");
    EXPECT_TRUE(m.Lines[4]->dType[0].empty());  // the first rate row shows no event amounts
    EXPECT_FALSE(m.Lines[4]->dTotal.empty());   // but its balance
    // The 1 March payment closes January to March.
    EXPECT_EQ(m.Lines[2]->dQtrNo, "1st Q Totals : ");
    EXPECT_EQ(m.Lines[2]->dQtrN, 1);
    EXPECT_EQ(m.Lines[2]->dTypeQtr[0], "200.00");
    EXPECT_EQ(m.Lines.back()->dGrandNo, "Grand  Totals");
    EXPECT_EQ(m.Lines.back()->dYrNo, "2026 Totals : ");  // the last row closes its year mid-year
    EXPECT_EQ(m.ScheduleTitle.rfind("AMORTIZATION SCHEDULE - ", 0), 0u);
    EXPECT_EQ(m.NominalRateLabel, "Nominal Annual Rate.....  :   ");
    EXPECT_EQ(m.DailyRateLabel, "Daily Rate:......................  :   ");

    // Grand totals are the sums of the rows' amounts rounded to cents.
    long double interest = 0, payments = 0;
    for (int i = 0; i < doc.Transactions.Count(); ++i) {
        interest += std::round(doc.Transactions[i]->InterestAccrued * 100) / 100;
        payments += std::round(doc.Transactions[i]->Payment * 100) / 100;
    }
    EXPECT_EQ(m.Lines.back()->dInterestGrand, platform::text::formatFloat("###,###,##0.00", interest));
    EXPECT_EQ(m.Lines.back()->dTypeGrand[0], platform::text::formatFloat("###,###,##0.00", payments));

    doc.IncludeRateChanges = false;
    PrepareScheduleReport(doc, m, 8, Date(2026, 1, 1));
    EXPECT_THAT(Column(m, &TScheduleClass::dAmortNo), ElementsAre("Loan", "1", "2", "3", "4", "5"));
}

TEST(ScheduleReportModel, FiscalQuartersAndYears) {
    struct Case {
        int yearEnd;
        int month;  // of the payment that closes a quarter
        const char* caption;
        int year;
    };
    // A year ending in June: September closes the first quarter, June the fourth and the year.
    const Case cases[] = {{12, 3, "1st Q Totals : ", 0}, {6, 9, "1st Q Totals : ", 0}, {6, 6, "4th Q Totals : ", 2026},
                          {12, 8, "", 0}};
    for (const Case& c : cases) {
        TbufQLedger doc;
        Prepare(doc, 8);
        AddLine(doc, 8, Date(2025, 12, 15), 5000, 1);
        AddLine(doc, 9, Date(2026, 1, 31), 100, 12);
        doc.CalculateDocument();
        doc.FiscalYearEnd = c.yearEnd;
        doc.QtrTotals = true;
        TAmortScheduleReportClass m;
        PrepareScheduleReport(doc, m, 8, Date(2025, 12, 15));
        ASSERT_EQ(m.Lines.size(), 13u);
        const TScheduleClass* row = m.Lines[static_cast<std::size_t>(c.month)].get();  // row k: the payment of month k
        ASSERT_TRUE(row) << c.yearEnd << "/" << c.month;
        EXPECT_EQ(row->dQtrNo, c.caption) << c.yearEnd << "/" << c.month;
        if (c.year) {
            EXPECT_EQ(row->dYrNo, std::to_string(c.year) + " Totals : ");
        }
    }
}

TEST(ScheduleReportModel, RangeFiltersTheModelsCopyAndTheDocumentKeepsItsRows) {
    TbufQLedger doc;
    RateChangeSchedule(doc);
    const int rows = doc.Transactions.Count();
    doc.ReportRange = true;
    doc.ReportStartDate = Date(2026, 3, 1);
    doc.ReportEndDate = Date(2026, 4, 1);
    TAmortScheduleReportClass m;
    PrepareScheduleReport(doc, m, 8, Date(2026, 1, 1));
    EXPECT_THAT(Column(m, &TScheduleClass::dAmortDate), ElementsAre("03/01/2026", "04/01/2026"));
    EXPECT_EQ(doc.Transactions.Count(), rows);

    // A range ending on the rate change, rate rows left out: the grand totals go to the last row printed.
    doc.ReportEndDate = Date(2026, 4, 15);
    doc.IncludeRateChanges = false;
    PrepareScheduleReport(doc, m, 8, Date(2026, 1, 1));
    ASSERT_FALSE(m.Lines.empty());
    EXPECT_EQ(m.Lines.back()->dAmortDate, "04/01/2026");
    EXPECT_EQ(m.Lines.back()->dGrandNo, "Grand  Totals");
    EXPECT_EQ(m.Lines.back()->dTypeGrand[0], "200.00");
}

TEST(ScheduleReportModel, FontsByLayoutAndSmallFontsFixed) {
    TbufQLedger doc;
    RateChangeSchedule(doc);
    doc.BodyFont.Size = 20;
    doc.BodyFont.Bold = true;
    doc.HeaderFont.Size = 4;
    doc.HeaderFont.Bold = true;
    doc.LabelFont.Size = 5;
    TAmortScheduleReportClass m;
    PrepareScheduleReport(doc, m, 8, Date(2026, 1, 1));
    ASSERT_LE(m.LayoutCode, 1);
    EXPECT_EQ(m.BodyFont.Size, 16);  // capped
    EXPECT_TRUE(m.BodyFont.Bold);
    EXPECT_EQ(m.HeaderFont.Size, 11);  // too small to read: 11 points, regular
    EXPECT_FALSE(m.HeaderFont.Bold);
    EXPECT_EQ(m.LabelFont.Size, 5);
    EXPECT_EQ(doc.BodyFont.Size, 20);  // the document's own fonts are left alone

    m.LayoutCode = 9;
    m.BuildReport();
    for (const TReportFontRec* f : {&m.HeaderFont, &m.FooterFont, &m.LabelFont, &m.TitlesFont, &m.BodyFont, &m.TotalsFont}) {
        EXPECT_EQ(f->Size, 8);
        EXPECT_FALSE(f->Bold);
    }
}

TEST(ScheduleReportModel, WholeDollarsAndAMissingEventLine) {
    TbufQLedger doc;
    RateChangeSchedule(doc);
    doc.WholeDollar = true;
    const std::string money = doc.MoneyFormat;
    TAmortScheduleReportClass m;
    PrepareScheduleReport(doc, m, 8, Date(2026, 1, 1));
    EXPECT_EQ(m.Lines[1]->dType[0], "100");
    EXPECT_EQ(std::get<std::string>(CashFlowLineValue(m, "Amount1", 0)), "1,000");
    EXPECT_EQ(doc.MoneyFormat, money);

    m.ReportLinesCopy.pop_back();  // the last transactions' line is gone
    try {
        m.BuildReport();
        FAIL();
    } catch (const EQLedgerError& e) {
        EXPECT_THAT(e.what(), HasSubstr("List index out of bounds (3)"));
    }
    EXPECT_EQ(m.Lines.size(), 6u);  // the rows before it stay
}

// ---- the template's configuration ----

TEST(ScheduleReportTemplate, ClassicLayoutZeroWithALoanTitle) {
    report::Template t = Classic();
    TAmortScheduleReportClass m;
    LayoutOnly(m, 0);
    ConfigureScheduleReport(t, m);
    EXPECT_EQ(m.ColumnWidths[3], 11);  // 4 characters + 2 + 5
    std::vector<double> widths, gaps;
    const report::Object* previous = nullptr;
    for (const char* name : {"Memo21", "Memo45", "Memo98", "Memo48", "Memo47", "Memo60"}) {
        const report::Object* o = t.find(name);
        widths.push_back(o->width);
        if (previous) gaps.push_back(o->left - previous->left - previous->width);
        previous = o;
    }
    EXPECT_THAT(widths, ElementsAre(101, 121, 132, 121, 121, 121));
    EXPECT_THAT(gaps, ElementsAre(5, 3, 3, 3, 3));
    EXPECT_EQ(t.memo("Memo98")->text, "Loan");
    // Rows and totals follow their titles.
    EXPECT_EQ(t.find("Memo99")->left, t.find("Memo98")->left);
    EXPECT_EQ(t.find("Memo97")->width, 132);
    EXPECT_EQ(t.find("Memo63")->left, t.find("Memo48")->left);
    EXPECT_EQ(t.find("Memo82")->left, t.find("Memo11")->left + 20);
    // Margins are inches.
    EXPECT_DOUBLE_EQ(t.page(0).leftMm, 12.7);
    EXPECT_FALSE(t.memo("Memo107")->visible);
    EXPECT_FALSE(t.memo("Memo120")->visible);
}

TEST(ScheduleReportTemplate, ConfiguringTwiceEqualsOnce) {
    for (int layout : {0, 1, 5, 6, 7, 9, 11, 12}) {
        for (const char* file : {kClassicScheduleTemplate, kClassicPreviewTemplate}) {
            report::Template once = Classic(file), twice = Classic(file);
            TAmortScheduleReportClass m;
            m.TotalsOnly = layout == 7;
            m.QtrTotals = true;
            m.CashFlowPosition = layout % 3;
            LayoutOnly(m, layout);
            ConfigureScheduleReport(once, m);
            ConfigureScheduleReport(twice, m);
            ConfigureScheduleReport(twice, m);
            EXPECT_EQ(Snapshot(once), Snapshot(twice)) << "layout " << layout << " " << file;
        }
    }
}

TEST(ScheduleReportTemplate, AccrualLayoutsFontsAndVisibility) {
    report::Template t = Classic();
    TAmortScheduleReportClass m;
    LayoutOnly(m, 7);
    ConfigureScheduleReport(t, m);
    EXPECT_EQ(m.ColumnWidths[4], 14);  // "[Type2]": 7 characters + 2 + 5
    EXPECT_TRUE(t.memo("Memo107")->visible);
    EXPECT_FALSE(t.memo("Memo40")->visible);
    EXPECT_TRUE(t.memo("Memo140")->visible);
    EXPECT_TRUE(t.line("Line7")->visible);
    // Ten columns share the band; their gaps may run past it, never past the half-inch right margin.
    EXPECT_LE(t.find("Memo60")->left + t.find("Memo60")->width, 740 + 48);

    report::Template small = Classic();
    LayoutOnly(m, 9);
    m.BodyFont.Bold = true;
    ConfigureScheduleReport(small, m);
    EXPECT_EQ(small.memo("Memo99")->font.size, 8);
    EXPECT_FALSE(small.memo("Memo99")->font.bold);
    EXPECT_EQ(small.memo("Memo65")->font, Classic().memo("Memo65")->font);  // the disclosure box keeps its own

    // Position 2: no cash-flow listing; totals only without totals: no schedule either.
    report::Template bare = Classic();
    m.CashFlowPosition = 2;
    m.TotalsOnly = true;
    m.QtrTotals = m.YearTotals = m.GrandTotals = false;
    LayoutOnly(m, 0);
    ConfigureScheduleReport(bare, m);
    EXPECT_FALSE(bare.band("MasterData1")->visible);
    EXPECT_FALSE(bare.band("MasterData2")->visible);
    EXPECT_FALSE(bare.band("GroupHeader2")->visible);
}

TEST(ScheduleReportTemplate, AnObjectOfAnotherKindStopsTheConfiguration) {
    report::Template t = report::Template::parse(R"(<report><page name="Page1">
        <band name="PageHeader1" kind="pageHeader" height="20"><memo name="MasterData2" width="10" height="10"/></band>
      </page></report>)", "odd.FR3");
    TAmortScheduleReportClass m;
    LayoutOnly(m, 0);
    try {
        ConfigureScheduleReport(t, m);
        FAIL();
    } catch (const report::EReportError& e) {
        EXPECT_EQ(e.Code(), report::EReportError::kType);
        EXPECT_THAT(e.what(), HasSubstr("\"MasterData2\""));
        EXPECT_THAT(e.what(), HasSubstr("odd.FR3"));
    }
}

// ---- the wizard's report ----

report::Template Built(const char* name) { return report::Template::load(std::filesystem::path(TALLYRA_REPORTS_DIR) / name); }

// The wizard's templates are the classic ones with their own dataset names and the Totals font (tag 4) on
// the quarter and grand totals, as on the year totals; nothing else differs.
TEST(WizardScheduleReport, TemplatesAreTheClassicWithTheirDatasetsAndTotalsFont) {
    const std::pair<const char*, const char*> pairs[] = {{kClassicScheduleTemplate, kWizardScheduleTemplate},
                                                         {kClassicPreviewTemplate, kWizardPreviewTemplate}};
    for (const auto& [classicName, wizardName] : pairs) {
        SCOPED_TRACE(wizardName);
        const report::Template classic = Classic(classicName), wizard = Built(wizardName);
        const report::Page &a = classic.page(0), &b = wizard.page(0);
        ASSERT_EQ(a.bands.size(), b.bands.size());
        for (std::size_t i = 0; i < a.bands.size(); ++i) {
            const report::Band &x = *a.bands[i], &y = *b.bands[i];
            ASSERT_EQ(x.name, y.name);
            EXPECT_EQ(y.dataset, x.name == "MasterData1"   ? "stringDSWizard"
                                 : x.name == "MasterData2" ? "frxUserDataSetWizard"
                                                           : x.dataset);
            ASSERT_EQ(x.objects.size(), y.objects.size()) << x.name;
            const bool totals = x.name == "Child17" || x.name == "Child14";
            for (std::size_t j = 0; j < x.objects.size(); ++j) {
                const report::Object &p = *x.objects[j], &q = *y.objects[j];
                EXPECT_EQ(p.name, q.name);
                EXPECT_EQ(std::tie(p.left, p.top, p.width, p.height, p.visible), std::tie(q.left, q.top, q.width, q.height, q.visible)) << p.name;
                EXPECT_EQ(q.tag, totals && p.kind() == report::ObjectKind::Memo ? 4 : p.tag) << p.name;
                if (auto* m = dynamic_cast<const report::Memo*>(&p)) {
                    EXPECT_EQ(m->text, dynamic_cast<const report::Memo&>(q).text);
                }
            }
        }
    }
}

// The wizard prints what the cash-flow window prints: the same document gives the same text through
// either window's template and report style.
TEST(WizardScheduleReport, PrintsWhatTheCashFlowWindowPrints) {
    TbufQLedger doc;
    RateChangeSchedule(doc);
    doc.QtrTotals = doc.YearTotals = doc.GrandTotals = true;
    const TDateTime now = Date(2026, 1, 5);
    report::Template classic = Classic(kClassicPreviewTemplate), wizard = Built(kWizardPreviewTemplate);
    TAmortScheduleReportClass a, b;
    const std::string classicText = AllText(RunScheduleReport(classic, doc, a, 8, now, platform::text::unitedStates()));
    const std::string wizardText =
        AllText(RunScheduleReport(wizard, doc, b, 8, now, platform::text::unitedStates(), kWizardReportStyle));
    EXPECT_THAT(wizardText, HasSubstr("CASH FLOW DATA"));
    EXPECT_THAT(wizardText, HasSubstr("Grand Total"));
    EXPECT_EQ(wizardText, classicText);
    // The quarter and grand totals print in the Totals font in the wizard's report.
    doc.TotalsFont.Name = "Courier New";
    RunScheduleReport(wizard, doc, b, 8, now, platform::text::unitedStates(), kWizardReportStyle);
    EXPECT_EQ(wizard.memo("Memo64")->font.name, "Courier New");
    EXPECT_EQ(wizard.memo("Memo43")->font.name, "Courier New");
}

// The wide layouts print smaller in the wizard: 8 points (codes 2-5, 7, 8) and 6 (9-11) against the cash-flow
// window's 10 and 8; the narrow ones keep their sizes up to 16 points.
TEST(WizardScheduleReport, WideLayoutFontsByStyle) {
    struct Case {
        int layout;
        const TScheduleReportStyle* style;
        int points;
    } cases[] = {{9, &kWizardReportStyle, 6},  {11, &kWizardReportStyle, 6}, {7, &kWizardReportStyle, 8},
                 {2, &kWizardReportStyle, 8},  {0, &kWizardReportStyle, 12},  {6, &kWizardReportStyle, 12},
                 {9, &kClassicReportStyle, 8}, {3, &kClassicReportStyle, 10}};
    for (const Case& c : cases) {
        report::Template t = Built(kWizardScheduleTemplate);
        TAmortScheduleReportClass m;
        m.WideFontSize = c.style->WideFontSize;
        m.WidestFontSize = c.style->WidestFontSize;
        m.BodyFont.Size = 12;
        m.BodyFont.Bold = true;
        LayoutOnly(m, c.layout);
        ConfigureScheduleReport(t, m);
        EXPECT_EQ(t.memo("Memo99")->font.size, c.points) << c.layout;
        EXPECT_EQ(t.memo("Memo99")->font.bold, c.points == 12) << c.layout;
    }
}

// The shading memos follow the switch in both windows' templates; the disclosure box keeps its figures.
TEST(WizardScheduleReport, ShadingMemosFollowTheSwitch) {
    for (const char* name : {kClassicScheduleTemplate, kClassicPreviewTemplate}) {
        for (bool on : {true, false}) {
            report::Template t = Classic(name);
            TAmortScheduleReportClass m;
            m.RowShading = on;
            LayoutOnly(m, 0);
            ConfigureScheduleReport(t, m);
            EXPECT_EQ(t.memo("Memo141")->visible, on) << name;
            EXPECT_EQ(t.memo("Memo142")->visible, on) << name;
            EXPECT_TRUE(t.memo("Memo146")->visible);
            EXPECT_EQ(t.memo("Memo146")->text, "[DateOfPayments]");
        }
    }
}

// The configuration's cases, the same on both windows' templates: the listing before, after or without
// the schedule; totals only with year totals; the rounding message on a page of its own; an empty label's
// line hidden; a seven-character first title measured 7 + 2 + 5 = 14, so X = trunc((740 - 14) / 6) = 121 and
// the number column 121 - 20 wide; code 6's bracket 30 short of its caption.
TEST(WizardScheduleReport, ConfigurationCasesOnBothWindowsTemplates) {
    for (const char* file : {kWizardScheduleTemplate, kWizardPreviewTemplate, kClassicScheduleTemplate}) {
        SCOPED_TRACE(file);
        for (int position : {0, 1, 2}) {
            report::Template t = Built(file);
            TAmortScheduleReportClass m;
            m.CashFlowPosition = static_cast<uint8_t>(position);
            m.DisplayLabel = true;
            m.RoundingMessage = 3;
            m.RoundingText = "Rounded";
            LayoutOnly(m, 0, "Deposit");
            ConfigureScheduleReport(t, m);
            const report::Band &listing = *t.band("MasterData1"), &rows = *t.band("MasterData2");
            EXPECT_EQ(listing.visible, position != 2) << position;
            if (position != 2) {
                EXPECT_EQ(listing.top < rows.top, position == 0) << position;
            }
            EXPECT_FALSE(t.band("Child1")->visible);  // no label text
            EXPECT_TRUE(t.band("ReportSummary1")->startNewPage);
            EXPECT_EQ(m.ColumnWidths[3], 14);
            EXPECT_EQ(t.find("Memo21")->width, 101);
        }
        report::Template totals = Built(file);
        TAmortScheduleReportClass m;
        m.TotalsOnly = m.YearTotals = true;
        LayoutOnly(m, 6);
        ConfigureScheduleReport(totals, m);
        EXPECT_FALSE(totals.band("MasterData2")->visible);
        EXPECT_TRUE(totals.band("GroupHeader2")->visible);
        for (const char* year : {"Memo139", "Memo58", "Memo129"}) EXPECT_TRUE(totals.memo(year)->visible) << year;
        EXPECT_FALSE(totals.memo("Memo138")->visible);
        EXPECT_EQ(totals.find("Line7")->width, totals.find("Memo140")->left - totals.find("Line7")->left - 30);
    }
}

// A template without an object the column layout needs names the object and the file; the schedule is left
// as it was.
TEST(WizardScheduleReport, ATemplateWithoutAColumnStopsAndNamesIt) {
    std::ifstream in(std::filesystem::path(TALLYRA_REPORTS_DIR) / kWizardScheduleTemplate);
    std::stringstream xml;
    xml << in.rdbuf();
    std::string text = xml.str();
    const std::size_t memo = text.find("<memo name=\"Memo21\"");
    ASSERT_NE(memo, std::string::npos);
    text.erase(memo, text.find('\n', memo) + 1 - memo);
    report::Template t = report::Template::parse(text, "broken.FR3");
    TbufQLedger doc;
    RateChangeSchedule(doc);
    const int rows = doc.Transactions.Count(), lines = doc.LineCount();
    TAmortScheduleReportClass m;
    try {
        RunScheduleReport(t, doc, m, 8, Date(2026, 1, 5), platform::text::unitedStates(), kWizardReportStyle);
        FAIL();
    } catch (const report::EReportError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Memo21"));
        EXPECT_THAT(e.what(), HasSubstr("broken.FR3"));
    }
    EXPECT_EQ(doc.Transactions.Count(), rows);
    EXPECT_EQ(doc.LineCount(), lines);
}

// ---- variables and datasets ----

TEST(ScheduleReportVariables, NamesRatesAndTheClock) {
    TAmortScheduleReportClass m;
    m.LabelText = "My schedule";
    m.NominalRate = 8.25;
    m.APR = 8.25;
    LayoutOnly(m, 0);
    const TDateTime now = Date(2026, 1, 5) + (14 * 3600 + 3 * 60 + 4) / 86400.0;
    auto text = [&](std::string_view name) {
        auto v = ScheduleReportVariable(m, name, 0, now);
        return v ? std::get<std::string>(*v) : std::string("<none>");
    };
    for (const char* name : {"Schedule", "schedule", "SCHEDULE"}) EXPECT_EQ(text(name), "My schedule");
    EXPECT_EQ(text("Nominal Annual Rate Value"), "8.2500%");
    EXPECT_EQ(text("APR"), "8.250 %");
    EXPECT_EQ(text("Type1"), "Loan");
    EXPECT_EQ(text("Grand"), "Grand Total");
    EXPECT_EQ(text("dType4Y"), "<none>");
    struct Clock {
        bool date, time;
        const char* expected;
    };
    for (const Clock& c : {Clock{true, true, "01/05/2026 02:03:04 PM"}, Clock{true, false, "01/05/2026"},
                           Clock{false, true, "02:03:04 PM"}, Clock{false, false, ""}}) {
        m.DisplayDate = c.date;
        m.DisplayTime = c.time;
        EXPECT_EQ(text("DateAndTime"), c.expected);
    }
}

TEST(ScheduleReportVariables, CashFlowLinesAndRows) {
    TbufQLedger doc;
    RateChangeSchedule(doc);
    TAmortScheduleReportClass m;
    PrepareScheduleReport(doc, m, 8, Date(2026, 1, 1));
    auto field = [&](std::string_view name, size_t record) { return CashFlowLineValue(m, name, record); };
    EXPECT_EQ(std::get<std::string>(field("Event1", 0)), "Loan");
    EXPECT_EQ(std::get<long long>(field("Number1", 1)), 3);
    EXPECT_EQ(std::get<std::string>(field("Period1", 1)), "Monthly");
    EXPECT_EQ(std::get<std::string>(field("EndDate1", 1)), "04/01/2026");
    EXPECT_EQ(std::get<std::string>(field("Amount1", 2)), "");  // a rate change
    EXPECT_EQ(std::get<std::string>(field("Period1", 2)), "");
    EXPECT_THAT(std::get<std::string>(*ScheduleReportVariable(m, "test", 2, 0)), HasSubstr("8.250 %"));
    EXPECT_EQ(std::get<std::string>(ScheduleRowValue(m, "DAMORTNO", 1)), "1");
    EXPECT_EQ(std::get<std::string>(ScheduleRowValue(m, "dPrnPaidGrand", m.Lines.size() - 1)),
              m.Lines.back()->dPrinPaidGrand);
    EXPECT_TRUE(std::holds_alternative<long long>(ScheduleRowValue(m, "dYrN", 0)));
}

// ---- the whole report ----

TEST(ScheduleReport, PreparedFromADocumentWithItsTotals) {
    TbufQLedger doc;
    RateChangeSchedule(doc);
    doc.QtrTotals = true;
    doc.SetLabelText("Shop loan");
    doc.HeaderText = "Our bank";
    report::Template t = Classic();
    TAmortScheduleReportClass m;
    const TDateTime now = Date(2026, 1, 5);
    const report::PreparedReport once =
        RunScheduleReport(t, doc, m, 8, now, platform::text::unitedStates());
    const std::string all = AllText(once);
    for (const char* expected : {"Shop loan", "Our bank", "CASH FLOW DATA", "1st Q Totals : ", "2026 Totals : ",
                                 "Grand Total", "Rate : 8.250 %    Compounding : Monthly", "Page:1"})
        EXPECT_THAT(all, HasSubstr(expected));
    // The totals row of the quarter prints once, after the March row.
    EXPECT_EQ(all.find("1st Q Totals"), all.rfind("1st Q Totals"));
    const report::PreparedReport twice =
        RunScheduleReport(t, doc, m, 8, now, platform::text::unitedStates());
    EXPECT_TRUE(once == twice);
}

// The cash-flow data block names a rate change's rate, and a schedule longer than a page repeats the
// column headings of both blocks on every page it runs onto.
TEST(ScheduleReport, RateChangesShowTheirRateAndHeadingsRepeatOnEveryPage) {
    TbufQLedger doc;
    Prepare(doc, 8);
    AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
    TBufferInputClass& change = AddLine(doc, 4, Date(2026, 1, 15), 9.5, 1);
    change.RateCompounding = 6;
    AddLine(doc, 9, Date(2026, 2, 1), 121.33, 120);  // PMT(8%/12, 120, -10000): ten years of rows
    doc.CalculateDocument();
    report::Template t = Classic(kClassicPreviewTemplate);
    TAmortScheduleReportClass m;
    const report::PreparedReport r = RunScheduleReport(t, doc, m, 8, Date(2026, 1, 5), platform::text::unitedStates());
    ASSERT_GE(r.pages.size(), 2u);
    auto texts = [&](size_t page) {
        std::vector<std::string> out;
        for (const auto& item : r.pages[page].items)
            if (item.kind == report::PreparedItem::Kind::Text) out.push_back(item.text);
        return out;
    };
    EXPECT_THAT(texts(0), Contains(HasSubstr("Rate : 9.500 %")));
    size_t schedulePages = 0;
    for (size_t page = 0; page < r.pages.size(); ++page) {
        const std::vector<std::string> shown = texts(page);
        // A page of schedule rows: it shows a payment date.
        if (std::none_of(shown.begin(), shown.end(), IsFirstOfAMonthThisCentury))
            continue;
        ++schedulePages;
        EXPECT_THAT(shown, Contains("Balance")) << "page " << page + 1;
        EXPECT_THAT(shown, Contains(HasSubstr("AMORTIZATION SCHEDULE"))) << "page " << page + 1;
    }
    EXPECT_GE(schedulePages, 2u);
}

// 10,000 at 8 % for 36 months (PMT(8%/12, 36, -10000) = 313.36) with 1 % points and 500 other charges:
// the report, the sheet and the document show one set of disclosure figures, financed + finance charge =
// total of payments, and a ranged report or export leaves the document's rows as they were.
TEST(ScheduleReport, OneSetOfDisclosureFiguresEverywhere) {
    TbufQLedger doc;
    Prepare(doc, 8);
    TBufferInputClass& loan = AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
    loan.SetNoteText("Points and Fees");
    doc.PointsPercent = 1;
    doc.OtherCharges = 500;
    AddLine(doc, 9, Date(2026, 2, 1), 313.36, 36);
    doc.APRInfo = true;
    doc.CalculateDocument();
    doc.ReportRange = true;
    doc.ReportStartDate = Date(2026, 6, 1);
    doc.ReportEndDate = Date(2026, 12, 31);
    const int rows = doc.Transactions.Count();

    auto number = [](const std::string& text) {
        std::string digits;
        for (char c : text)
            if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') digits += c;
        return PointNumber(digits);
    };
    TAmortScheduleReportClass m;
    PrepareScheduleReport(doc, m, 8, Date(2026, 1, 1));
    auto variable = [&](const char* name) { return number(std::get<std::string>(*ScheduleReportVariable(m, name, 0, 0))); };
    const double charge = variable("FinanceCharge"), financed = variable("AmountFinanced"), total = variable("DateOfPayments");
    EXPECT_DOUBLE_EQ(financed, 9400.00);
    EXPECT_NEAR(financed + charge, total, 0.005);

    TExcelReport sheet;
    sheet.CopyFrom(doc, 0);
    sheet.BeginReport();
    platform::office::RecordedSheet cells;
    sheet.WriteWorkbook(cells);
    TWordReport word;
    word.CopyFrom(doc, 0);
    word.BeginReport();
    word.WriteDocument();
    std::string typed;
    for (const auto& block : word.Document().blocks())
        if (const auto* p = std::get_if<platform::office::DocxWriter::Paragraph>(&block)) typed += p->text + "\n";
    for (const auto& [title, value] : {std::pair{"FINANCE CHARGE", charge}, std::pair{"Amount Financed", financed},
                                       std::pair{"Total of Payments", total}}) {
        std::string inSheet;
        for (const auto& [key, text] : cells.cells())
            if (text == title) inSheet = cells.at("A" + std::to_string(key.first + 2));
        EXPECT_DOUBLE_EQ(number(inSheet.substr(inSheet.rfind('$'))), value) << title;
        const auto at = typed.find(std::string(title) + "\n");
        ASSERT_NE(at, std::string::npos) << title;
        const auto amount = typed.find('$', at);
        EXPECT_DOUBLE_EQ(number(typed.substr(amount, typed.find('\n', amount) - amount)), value) << title;
    }
    EXPECT_EQ(doc.Transactions.Count(), rows);
}

// The amount texts' shortcut writes what the number formatter writes, for both masks and both kinds of
// separators: random amounts of every size, halves of a cent, values a hair either side of them.
TEST(ScheduleReportAmounts, ShortcutAgreesWithTheFormatter) {
    const platform::text::FormatSettings saved = platform::text::current();
    std::mt19937_64 random(20261215);
    std::vector<long double> values = {0, 1, -1, 0.005L, 0.004999L, 1.005L, 2.675L, 1234.565L, 999999.995L, 0.125L,
                                       1e12L, 999999999999.99L, -1234.56L, 1234.56L, 9.995L, 99.995L, 1e-9L};
    for (int i = 0; i < 200000; ++i) {
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-3, 12.5)(random));
        long double v = std::uniform_real_distribution<double>(0, 1)(random) * magnitude;
        if (i % 3 == 0) v = std::round(v * 1000) / 1000 + 0.0005L * (i % 2 ? 1 : -1);  // near half cents
        if (i % 7 == 0) v = -v;
        values.push_back(v);
    }
    for (const auto& settings : {platform::text::unitedStates(), platform::text::decimalComma()}) {
        platform::text::setCurrent(settings);
        for (const char* mask : {"###,###,##0.00", "###,###,##0"}) {
            const TAmountText amounts(mask);
            for (long double v : values) ASSERT_EQ(amounts(v), platform::text::formatFloat(mask, v)) << mask << " " << static_cast<double>(v);
        }
    }
    platform::text::setCurrent(saved);
}

// Whatever a label holds, every file the schedule is written to opens elsewhere: the documents and every
// XML part are strict XML 1.0, the other text kinds valid UTF-8, RTF 7-bit; the document reads back with
// the label's readable text.
TEST(ScheduleReport, HostileLabelsGiveWellFormedFilesOfEveryKind) {
    const TDateTime now = Date(2026, 1, 5);
    for (const auto& [name, label] : strict_xml::hostileLabels()) {
        SCOPED_TRACE(name);
        office_test::ScratchFolder dir;
        TbufQLedger doc;
        RateChangeSchedule(doc);
        doc.SetLabelText(label);
        for (const auto& [layout, file] : {std::pair{1, "l.QJ1"}, std::pair{2, "l.TV5"}}) {
            doc.ScheduleFileFormat = layout;
            TQLedgerFileReadWrite writer;
            doc.SaveToFile(writer, dir.path / file);
            EXPECT_TRUE(strict_xml::isStrictXml(office_test::readAll(dir.path / file))) << file;
            TbufQLedger read;
            TXMLReadWrite().LoadDocument(dir.path / file, read);
            const std::string back = read.GetLabelText();
            EXPECT_TRUE(platform::text::isValidUtf8(back));
            if (label.find("Kredit") == 0) {
                EXPECT_EQ(back.substr(0, 100), label.substr(0, 100));
            }
            if (label.find("<b>") == 0) {
                EXPECT_EQ(back, label);
            }
            if (label.find("a\x01") == 0) {
                EXPECT_EQ(back, "abcdefghi\x7Fj");
            }
        }

        report::Template t = Classic();
        TAmortScheduleReportClass m;
        const report::PreparedReport prepared = RunScheduleReport(t, doc, m, 8, now, platform::text::unitedStates());
        report::exportText(prepared, dir.path / "r.txt");
        report::exportCsv(prepared, dir.path / "r.csv");
        report::exportHtml(prepared, dir.path / "r.html");
        report::exportRtf(prepared, dir.path / "r.rtf");
        report::exportXml(prepared, dir.path / "r.xml");
        report::exportXlsx(prepared, dir.path / "r.xlsx");
        for (const char* text : {"r.txt", "r.csv", "r.html"})
            EXPECT_TRUE(platform::text::isValidUtf8(office_test::readAll(dir.path / text))) << text;
        for (unsigned char c : office_test::readAll(dir.path / "r.rtf")) ASSERT_TRUE(c < 0x80 && (c >= 0x20 || c == '\n'));
        EXPECT_TRUE(strict_xml::isStrictXml(office_test::readAll(dir.path / "r.xml")));

        ExportScheduleXml(doc, dir.path / "s.xml");
        EXPECT_TRUE(strict_xml::isStrictXml(office_test::readAll(dir.path / "s.xml")));
        ExportScheduleToWord(doc, dir.path / "s.docx", now);
        ExportScheduleToExcel(doc, dir.path / "s.xlsx", now);
        for (const char* zipped : {"r.xlsx", "s.docx", "s.xlsx"}) {
            const auto parts = office_test::unzip(dir.path / zipped);
            ASSERT_FALSE(parts.empty()) << zipped;
            for (const auto& [part, bytes] : parts)
                if (part.ends_with(".xml") || part.ends_with(".rels")) {
                    EXPECT_TRUE(strict_xml::isStrictXml(bytes)) << zipped << " " << part;
                }
        }
    }
}
