// The rate sheet: the report header of a page, the template's variables and the prepared report.
#include <algorithm>
#include <cmath>

#include "calculators/matrices/matrix_buffers.h"
#include "platform/calendar.h"
#include "platform/intl.h"
#include "platform/report/report_run.h"
#include "platform/text_format.h"
#include "shell/report_classes.h"

namespace rpt = platform::report;
using platform::text::format;

namespace {

// A caption as the report prints it: without its first "&" and its first "?".
std::string ReportCaption(const std::string& label)
{
    // For example "&Rate Step Value?:" becomes "Rate Step Value:".
    std::string out = MatrixCaption(label);
    if (const auto at = out.find('?'); at != std::string::npos) out.erase(at, 1);
    return out;
}

// Each kind's header type has its own Matrix member, which the common base does not offer, so its
// address is handed out through rows while the concrete type is still known. The pointer is valid
// as long as the returned header lives; moving the unique_ptr does not move the record.
template <class Header>
std::unique_ptr<TReportRecord> Make(TMatrixList** rows)
{
    auto h = std::make_unique<Header>();
    *rows = &h->Matrix;
    return h;
}

}  // namespace

const TMatrixList& TbufMatrix::HeaderRows(const TReportRecord& header)
{
    if (auto* h = dynamic_cast<const TReportLoanMatrix*>(&header)) return h->Matrix;
    if (auto* h = dynamic_cast<const TReportFVMatrix*>(&header)) return h->Matrix;
    // The last cast is to a reference, so a header of any other type raises std::bad_cast instead
    // of yielding a null.
    return dynamic_cast<const TReportAnnuityMatrix&>(header).Matrix;
}

std::unique_ptr<TReportRecord> TbufMatrix::FillReportHeader(TMatrixPage page, TDateTime today) const
{
    TMatrixList* rows = nullptr;
    // The kind is recognised by address, not by content: a copy of kLoanMatrix would fall through
    // to the annuity header.
    std::unique_ptr<TReportRecord> header = &kind_ == &kLoanMatrix ? Make<TReportLoanMatrix>(&rows)
                                            : &kind_ == &kFVMatrix ? Make<TReportFVMatrix>(&rows)
                                                                   : Make<TReportAnnuityMatrix>(&rows);
    TReportRecord& h = *header;
    const TMatrixPageRec& p = rec_.Page(page);
    const bool payment = page == TMatrixPage::Payment;
    FillPageTexts(h, today != 0 ? today : platform::calendar::today());
    h.Text("Prepared By") = std::string(_("Prepared By:")) + " " + globals_.Preparer;
    h.Text("Initial Total Periods") = ReportCaption(rec_.PeriodsCaption);
    h.Text("Payment Period") = ReportCaption(rec_.PaymentPeriodCaption);
    h.Text("Annual Rate") = ReportCaption(rec_.RateCaption);
    h.Text("Compounding Period") = ReportCaption(rec_.CompoundingCaption);
    h.Text("Step Value Rate") = ReportCaption(_("&Rate Step Value?:"));
    h.Text("Step Value") = ReportCaption(_("&Period Step Value? (#):"));
    h.Text(kind_.TitleVariable) = title_;
    // Nothing is computed here. The rows are those the last Calculate left, while the inputs below
    // are read from the record as it is now, so Calculate has to follow any change of input for
    // the sheet to agree with itself.
    Table(page).CopyTo(*rows);
    // Prints the side the user gave: the lump sum on the payment page, the periodic amount on the
    // amount page. The solved side is what the rows hold.
    h.Text(kind_.AmountVariable) = ReportCaption(payment ? rec_.AmountCaption : rec_.PaymentCaption);
    h.SetNumber(kind_.AmountValueVariable, payment ? p.Amount : p.Payment);
    h.SetInteger("Initial Total Periods Value", p.Periods);
    h.SetInteger("Step Value Value", p.PeriodStep);
    h.SetNumber("Annual Rate Value", p.Rate);
    h.SetNumber("Step Value Rate Value", p.RateStep);
    h.Text("Payment Period Value") = p.PaymentFrequency.Text;
    h.Text("Compounding Period Value") = p.Compounding.Text;
    // Rate1 is the page's own rate and each later one adds a step: a rate of 5 with a step of 0.5
    // gives 5, 5.5, 6, 6.5, 7 and 7.5. The sheet shows six of the table's nine columns.
    for (int k = 0; k < 6; ++k)
        h.SetNumber("Rate" + std::to_string(k + 1), static_cast<long double>(p.Rate) + k * p.RateStep);
    return header;
}

std::optional<std::string> TbufMatrix::ReportValue(const TReportRecord& header, std::string_view name,
                                                   std::size_t row) const
{
    auto is = [&](const char* n) { return rpt::sameName(name, n); };
    // These two names are answered before the header is asked, so a header text of the same name
    // would not be printed.
    if (is("period")) return std::string(_("# Periods"));
    if (is("Prepared For")) return std::string();
    const TMatrixList& rows = HeaderRows(header);
    // Past the last row, or with an empty table, the row fields are skipped and the name goes on
    // to the header.
    if (row < static_cast<std::size_t>(rows.Count())) {
        const TMatrixClass& r = rows[static_cast<int>(row)];
        if (is("first")) return format("%10d", {r.Term});
        static const char* const values[] = {"secondfield", "Thirdfield", "Fourthfield",
                                             "Fifthfield",  "sixthField", "seventhField"};
        // Values counts from 0, so "secondfield" is the amount at the first rate and
        // "seventhField" the one at the sixth.
        for (std::size_t c = 0; c < 6; ++c)
            if (is(values[c])) return format("%10.2m", {r.Values[c]});
    }
    // Everything that does not depend on the row, such as the captions, inputs and column rates,
    // is answered from the header.
    return header.Answer(name);
}

rpt::PreparedReport TbufMatrix::Print(TMatrixPage page, TDateTime today, const std::string& templateFile) const
{
    rpt::Template t = templateFile.empty() ? rpt::Template::loadResource(kind_.Template) : rpt::Template::load(templateFile);
    const std::unique_ptr<TReportRecord> header = FillReportHeader(page, today);
    // The lookups of "memo30" and "memo32" may find nothing, so a template without them still
    // prints.
    if (rpt::Object* shade = t.find("memo30")) shade->visible = globals_.ShowAlternateColor;
    if (rpt::Memo* caption = t.memo("memo32"))
        caption->text = _(page == TMatrixPage::Payment ? kind_.Memo32Payment : kind_.Memo32Amount);
    if (t.pageCount() > 0) {
        rpt::Page& first = t.page(0);
        first.landscape = true;
        // The original asked for no margins at all, which printers clip.
        const double side = kMatrixReportMinMarginMm;
        // A kind asking for 0 mm gets 10, one asking for 15 keeps 15. Margins and orientation are
        // set on the template's first page only.
        const double topBottom = std::max(kind_.MarginTopBottomMm, kMatrixReportMinMarginMm);
        first.leftMm = first.rightMm = side;
        first.topMm = first.bottomMm = topBottom;
    }
    std::vector<std::vector<rpt::Value>> data;
    // One record per table row, in table order. That order matters because the record number is
    // later used as the row index in ReportValue. Each record needs six values to match the six
    // field names given below.
    for (const auto& r : HeaderRows(*header).Items) {
        std::vector<rpt::Value> values{static_cast<long long>(r->Term)};
        for (std::size_t c = 1; c < 6; ++c) values.emplace_back(r->Values[c]);
        data.push_back(std::move(values));
    }
    rpt::ReportRun run(t, platform::text::current());
    run.addDataset(rpt::Dataset::fromRows("StringDS", {"NumValue", "NumValue1", "NumValue2", "NumValue3", "NumValue4",
                                                       "NumValue5"},
                                          std::move(data)),
                   "masterdata1");
    // The handler holds references to header and run, so both must outlive prepare; here they are
    // locals of the same function. An empty optional leaves the name unanswered by this handler.
    run.onVariable([&](std::string_view name) -> std::optional<rpt::Value> {
        if (auto v = ReportValue(*header, name, run.currentRecord("StringDS"))) return rpt::Value(*v);
        return std::nullopt;
    });
    return run.prepare();
}
