/*
 * Saves and loads a debt adviser document: a few header values, the transfer record, the account
 * and a list of debts. The field templates are shared by both directions, and DebtWriter and
 * DebtReader give them the same set of calls: the writer writes an optional value regardless, the
 * reader leaves the target alone when the file has none. Loading reads everything into locals and
 * moves them into the caller's objects and account_ at the end.
 */
#include "documents/adviser_fields.h"
#include "documents/document_fields.h"
#include "documents/tlyra_xml_classes.h"

namespace {

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The values the buffer keeps beside its transfer record: each one optional on load.
template <class IO, class H>
void headerFields(IO& io, H& h)
{
    io.optionalByte("PriorityPayOffMthd", h.PriorityPayOffMthd);
    io.optionalText("strStartDate", h.strStartDate);
    io.optionalByte("SortOrder", h.SortOrder);
    io.optional("SortColumn", h.SortColumn);
    io.optional("CurrentPaybackIdx", h.CurrentPaybackIdx);
    io.optional("DebtReductionIdx", h.DebtReductionIdx);
}

template <class IO, class T>
void transferFields(IO& io, T& t)
{
    // The one optional value of this record; the others go through the plain or required calls.
    io.optional("PmtMthd", t.PmtMthd);
    io.num("ConsolidationAmt", t.ConsolidationAmt);
    io.num("ConsolidationPmt", t.ConsolidationPmt);
    io.num("edConsolidationRateValue", t.edConsolidationRateValue);
    io.num("edConsolidationPeriodsValue", t.edConsolidationPeriodsValue);
    io.num("chkLevelValue", t.chkLevelValue);
    io.num("chkConsolidationValue", t.chkConsolidationValue);
    io.num("chkExtraPmtValue", t.chkExtraPmtValue);
    io.num("chkGoalperiodValue", t.chkGoalperiodValue);
    io.num("chkReinvestValue", t.chkReinvestValue);
    io.num("chkPayEachMonthValue", t.chkPayEachMonthValue);
    io.num("chkPayExtrathisMonthValue", t.chkPayExtrathisMonthValue);
    io.required("edGoalDateValue", t.edGoalDateValue, std::string::npos);
    io.num("edPayEachMonthValue", t.edPayEachMonthValue);
    io.num("rbFullBalanceValue", t.rbFullBalanceValue);
    io.num("rbHigherIntRateValue", t.rbHigherIntRateValue);
    io.num("rbThisAmtValue", t.rbThisAmtValue);
    // One element per month, from "Jan" for MonthlyExtra[0] to "Dec" for MonthlyExtra[11].
    for (int m = 0; m < 12; ++m)
        io.num(kMonths[m], t.MonthlyExtra[static_cast<std::size_t>(m)]);
    io.num("Reinvest", t.Reinvest);
}

template <class IO, class D>
void debtFields(IO& io, D& d)
{
    // Called with a fresh io object per debt, so these names are looked up inside that debt's
    // element.
    io.required("Description", d.Description, std::string::npos);
    io.num("MinimumPmt", d.MinimumPmt);
    io.num("MinimumPmtPrcnt", d.MinimumPmtPrcnt);
    io.num("Balance", d.Balance);
    io.num("CurrentPmt", d.CurrentPmt);
    io.num("InterestRate", d.InterestRate);
    io.byte("cbxCmpPYRXfer", d.CmpPYR);
    io.num("PmtDueDay", d.PmtDueDay);
    io.num("Priority", d.Priority);
    io.num("ChkMinPmt", d.ChkMinPmt);
}

struct DebtWriter : docframe::AdviserWriter {
    using AdviserWriter::AdviserWriter;
    template <class V>
    void optional(const char* name, const V& v)
    {
        // Nothing is left out on save: optional only means something to the reader.
        num(name, v);
    }
    void optionalByte(const char* name, std::uint8_t v) { byte(name, v); }
    void optionalText(const char* name, const std::string& v) { text(name, v); }
};

struct DebtReader : docframe::AdviserReader {
    using AdviserReader::AdviserReader;
    template <class V>
    void optional(const char* name, V& v)
    {
        // An absent or empty element leaves v untouched, and since v starts as the caller's value,
        // that value survives the load.
        if (!raw(name).empty())
            num(name, v);
    }
    void optionalByte(const char* name, std::uint8_t& v)
    {
        if (!raw(name).empty())
            byte(name, v);
    }
    // The same rule for text, with npos as the width so that no limit applies.
    void optionalText(const char* name, std::string& v) { textOrKeep(name, v, std::string::npos); }
};

}  // namespace

void TTlyraFileReadWrite::SaveDebtAdviser(const std::string& fileName, const TcalcDebtAdviserTransferClass& xfer,
                                          const TDebtAdviserDebts& debts, const TDebtAdviserXMLHeader& header)
{
    auto root = BeginSave("DebtAdviser", docframe::kDebtAdviser);
    DebtWriter w(root);
    headerFields(w, header);
    transferFields(w, xfer);
    WritePreparedFor(root, *account_);
    // With no debts the "Debts" element is not written at all; loading takes its absence as an
    // empty list.
    if (!debts.empty()) {
        auto list = root.append_child("Debts");
        for (const auto& d : debts) {
            DebtWriter dw(list.append_child("Debt"));
            debtFields(dw, d);
        }
    }
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadDebtAdviser(const std::string& fileName, TcalcDebtAdviserTransferClass& xfer,
                                          TDebtAdviserDebts& debts, TDebtAdviserXMLHeader& header)
{
    return LoadChecked(fileName, "DebtAdviser", docframe::kDebtAdviser, [&](pugi::xml_node root) {
        TDebtAdviserXMLHeader readHeader = header;
        TcalcDebtAdviserTransferClass read = xfer;
        DebtReader r(root, format_);
        headerFields(r, readHeader);
        transferFields(r, read);
        // The account belongs to this object, not to the arguments. It is held in a local so that
        // a failure among the debts leaves account_ unchanged.
        TAccountInfo account = ReadPreparedFor(root, *account_);
        // Every element under "Debts" is a debt, whatever its name.
        TDebtAdviserDebts readDebts;
        // Without a "Debts" element the null node has no children, the loop does not run, and the
        // caller's list is replaced by an empty one. Comments and stray text between the elements
        // are skipped by the node type test.
        for (auto child : root.child("Debts").children()) {
            if (child.type() != pugi::node_element)
                continue;
            DebtReader dr(child, format_);
            TDebtAdviserDebt debt;
            debtFields(dr, debt);
            readDebts.push_back(std::move(debt));
        }
        // All reading is done by now, so header, record, account and debts change together.
        header = std::move(readHeader);
        xfer = std::move(read);
        *account_ = std::move(account);
        debts = std::move(readDebts);
    });
}
