/*
 * Turns the computed transactions of a schedule into a prepared APR disclosure. PrintAprDisclosure
 * first folds the payments into rows, then copies the document's figures into the report object,
 * and last runs the template over both. The schedule has to be calculated beforehand, because
 * payments, APR and amounts are read from the document as they stand.
 */
#include "cashflow/qledger_apr_disclosure.h"

#include <cmath>

#include "cashflow/qledger_buffer.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"

namespace rpt = platform::report;

void BuildDisclosurePayments(const TbufQLedger& doc, TrptAPRDisclosure& report)
{
    report.Rows.clear();
    const std::string dateFormat = Masks().DateFormat(true);
    TAprPmtRec* run = nullptr;
    for (int i = 0; i < doc.Transactions.Count(); ++i) {
        const TTransactionClass& r = *doc.Transactions[i];
        // Advances and rate changes pay nothing: they neither list as a payment of 0 nor split a run.
        if (r.Payment == 0)
            continue;
        // Only the latest row can grow, so payments of 500, 500, 600 and 500 give three rows with
        // counts 2, 1 and 1.
        if (run && run->Amount == r.Payment) {
            ++run->Count;
            continue;
        }
        auto next = std::make_unique<TAprPmtRec>();
        next->Count = 1;
        next->Amount = r.Payment;
        next->WhenDue = platform::text::formatDateTime(dateFormat, std::floor(r.Date));
        // Taken before the move; the record lives on the heap, so the pointer stays good when the
        // vector grows.
        run = next.get();
        report.Rows.push_back(std::move(next));
    }
}

namespace {

// The disclosure's template with the itemization page, check boxes and security block as the report's
// values say, run over its payment rows.
rpt::PreparedReport PrepareDisclosureReport(const TrptAPRDisclosure& report, rpt::Template& t)
{
    if (auto* page2 = t.pageNamed("Page2"))
        page2->visible = report.ItemizationPageVisible();
    t.forEachObject([&](rpt::Object& o) {
        const auto state = report.ObjectState(o.name);
        if (!state)
            return;
        o.visible = state->Visible;
        // TopShift is in inches and object positions are in report units; a positive shift moves
        // the object up.
        o.top -= state->TopShift * rpt::kUnitsPerInch;
        if (o.kind() == rpt::ObjectKind::CheckBox)
            static_cast<rpt::CheckBox&>(o).checked = state->Checked;
    });
    rpt::ReportRun run(t, platform::text::current());
    std::vector<std::vector<rpt::Value>> data;
    for (const auto& r : report.Rows)
        data.push_back({static_cast<long long>(r->Count), static_cast<double>(r->Amount), r->WhenDue});
    run.addDataset(rpt::Dataset::fromRows("StringDS1", {"iNoPmt", "fltPmt", "sWhenDue"}, std::move(data)), "masterdata1");
    // The callback asks the run for its current record, so one name can give a different value for
    // each payment row.
    run.onVariable([&](std::string_view name) -> std::optional<rpt::Value> {
        if (auto v = report.GetValue(name, static_cast<int>(run.currentRecord("StringDS1"))))
            return *v;
        return std::nullopt;
    });
    return run.prepare();
}

}  // namespace

rpt::PreparedReport PrintAprDisclosure(const TbufQLedger& doc, TDateTime today,
                                       const std::optional<std::filesystem::path>& templateFile)
{
    TrptAPRDisclosure report;
    BuildDisclosurePayments(doc, report);
    const TDisclosureAmounts& d = doc.Disclosure;
    report.SetDisclosureValues(doc.AprInfo, doc.LateChargeKind, doc.AprInfo.Insurance, static_cast<float>(doc.APR),
                               d.FinanceCharge, d.AmountFinanced, d.TotalOfPayments);
    // These two are set apart from SetDisclosureValues, which does not take them.
    report.V.PrepaidFinanceCharge = d.PrepaidCharges;
    report.V.AprAvailable = doc.APRAvailable;
    report.Today = today;
    rpt::Template t = templateFile ? rpt::Template::load(*templateFile) : rpt::Template::loadResource("apr_disclosure.FR3");
    return PrepareDisclosureReport(report, t);
}
