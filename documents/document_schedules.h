// What the amortization and series schedule documents share: their kinds, typed accessors for their
// field widths (an optional element that is empty keeps the field), and the schedule block, one "Flow"
// element per row holding the columns a kind names.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "core/cash_schedule.h"
#include "documents/adviser_fields.h"

namespace docframe {

inline constexpr KindInfo kAmortization{"Flex Amort", 1, 0};
inline constexpr KindInfo kAnnuity{"Annuity", 1, 0};
inline constexpr KindInfo kFVSeries{"FV", 1, 0};
inline constexpr KindInfo kPVSeries{"PVS", 1, 0};

struct ScheduleWriter : AdviserWriter {
    using AdviserWriter::AdviserWriter;
    using AdviserWriter::num;
    void num(const char* name, std::uint16_t v) { num(name, static_cast<std::int32_t>(v)); }
    // A byte that holds a Boolean.
    void flag(const char* name, std::uint8_t v) { num(name, v != 0); }
    template <class V>
    void opt(const char* name, const V& v)
    {
        num(name, v);
    }
    void optText(const char* name, const std::string& v, std::size_t width) { text(name, v, width); }
};

struct ScheduleReader : AdviserReader {
    using AdviserReader::AdviserReader;
    using AdviserReader::num;
    void num(const char* name, std::uint16_t& v)
    {
        long long n = integer(name);
        if (n < 0 || n > 0xFFFF)
            docfields::Refuse(name);
        v = static_cast<std::uint16_t>(n);
    }
    void flag(const char* name, std::uint8_t& v)
    {
        bool b = false;
        num(name, b);
        v = b ? 1 : 0;
    }
    template <class V>
    void opt(const char* name, V& v)
    {
        if (!raw(name).empty())
            num(name, v);
    }
    void optText(const char* name, std::string& v, std::size_t width) { textOrKeep(name, v, width); }
};

// The row columns the schedule documents store, by their element names.
enum class RowColumn {
    Date,
    Event,
    IsExtraPmt,
    Advance,
    Balance,
    DailyRate,
    InterestAccrued,
    NetChange,
    PeriodicRate,
    Pmt,
    PrincipalBalance,
    PrincipalPaid,
    RunningPmt,
    RunningPrincipalPaid,
    RunningInterestAccrued,
    RunningAdvance,
    TransNo,
    Rate,
    PmtNoYr,
    PmtFreq,
    CmpFreq,
    TaxesPaid,
    InflationLoss,
    NetCashFlow,
    NetAfterTaxCashFlow,
    NetAfterInflationLoss,
};

struct RowElement {
    const char* name;
    RowColumn column;
    bool optional;  // read only when its text is not empty
};

inline constexpr std::size_t kPmtNoYrWidth = 8;

// Writes or reads one column of `row` (a writer takes a const row). The tax columns exist only on
// taxable rows; a kind names them only for taxable rows.
template <class IO, class Row>
void rowColumn(IO& io, const RowElement& e, Row& r)
{
    constexpr bool taxable = std::is_base_of_v<TTaxTransactionClass, std::remove_const_t<Row>>;
    const char* n = e.name;
    switch (e.column) {
    case RowColumn::Date: io.date(n, r.Date); break;
    case RowColumn::Event: io.byte(n, r.Kind); break;
    case RowColumn::IsExtraPmt: io.flag(n, r.IsExtraPmt); break;
    case RowColumn::Advance: io.num(n, r.Advance); break;
    case RowColumn::Balance: io.num(n, r.Balance); break;
    case RowColumn::DailyRate: io.num(n, r.DailyRate); break;
    case RowColumn::InterestAccrued: io.num(n, r.InterestAccrued); break;
    case RowColumn::NetChange: io.num(n, r.NetChange); break;
    case RowColumn::PeriodicRate: io.num(n, r.PeriodicRate); break;
    case RowColumn::Pmt: io.num(n, r.Payment); break;
    case RowColumn::PrincipalBalance: io.num(n, r.PrincipalBalance); break;
    case RowColumn::PrincipalPaid: io.num(n, r.Principal); break;
    case RowColumn::RunningPmt: io.num(n, r.TotalPayments); break;
    case RowColumn::RunningPrincipalPaid: io.num(n, r.TotalPrincipal); break;
    case RowColumn::RunningInterestAccrued: io.num(n, r.TotalInterest); break;
    case RowColumn::RunningAdvance: io.num(n, r.TotalAdvances); break;
    case RowColumn::TransNo: io.num(n, r.RowIndex); break;
    case RowColumn::Rate: io.num(n, r.AnnualRate); break;
    case RowColumn::PmtNoYr: io.required(n, r.PmtNoYr, kPmtNoYrWidth); break;
    case RowColumn::PmtFreq: io.byte(n, r.PmtFreq); break;
    case RowColumn::CmpFreq: io.byte(n, r.CmpFreq); break;
    case RowColumn::TaxesPaid:
        if constexpr (taxable)
            io.num(n, r.Tax);
        break;
    case RowColumn::InflationLoss:
        if constexpr (taxable)
            io.num(n, r.InflationLoss);
        break;
    case RowColumn::NetCashFlow:
        if constexpr (taxable)
            io.num(n, r.NetCashFlow);
        break;
    case RowColumn::NetAfterTaxCashFlow:
        if constexpr (taxable)
            io.num(n, r.AfterTaxCashFlow);
        break;
    case RowColumn::NetAfterInflationLoss:
        if constexpr (taxable)
            io.num(n, r.InflatedBalance);
        break;
    }
}

// The "Schedule" block: absent for no rows, else one "Flow" per row in list order. `Row` is the kind's
// row class; a plain row in a taxable kind's list is written with zero tax columns.
template <class Row>
void writeScheduleRows(pugi::xml_node root, const TTransactionsList& rows, std::span<const RowElement> elements)
{
    if (rows.Count() == 0)
        return;
    auto schedule = root.append_child("Schedule");
    for (int i = 0; i < rows.Count(); ++i) {
        const TTransactionClass* item = rows[i];
        ScheduleWriter w(schedule.append_child("Flow"));
        auto write = [&](const Row& row) {
            for (const auto& e : elements)
                rowColumn(w, e, row);
        };
        if (const auto* row = dynamic_cast<const Row*>(item))
            write(*row);
        else
            write(Row(item));
    }
}

// The rows read replace the list's, which takes them over.
inline void replaceScheduleRows(TTransactionsList& list, std::vector<std::unique_ptr<TTransactionClass>> rows)
{
    list.Clear();
    for (auto& row : rows)
        list.Add(std::move(row));
}

// Every child of "Schedule" is a row, whatever its name; a missing "Schedule" gives no rows. Each row
// starts empty, then `preset` fills what an optional element falls back to. Raises ReadFailure.
template <class Row, class Preset>
std::vector<std::unique_ptr<TTransactionClass>> readScheduleRows(pugi::xml_node root, const platform::text::FormatSettings& format,
                                                                 std::span<const RowElement> elements,
                                                                 const Preset& preset)
{
    std::vector<std::unique_ptr<TTransactionClass>> rows;
    for (auto child : root.child("Schedule").children()) {
        if (child.type() != pugi::node_element)
            throw docfields::ReadFailure{};
        auto row = std::make_unique<Row>();
        preset(*row);
        ScheduleReader r(child, format);
        for (const auto& e : elements) {
            if (e.optional && r.raw(e.name).empty())
                continue;
            rowColumn(r, e, *row);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace docframe
