// A schedule report like the amortization schedule's: a page header, column titles, one row per payment
// with five amounts, yearly totals and a page footer. 18-unit rows give about 45 rows a page.
#pragma once

#include <string>
#include <vector>

#include "platform/report/report_run.h"

namespace bench_report {

// Supplies report benchmarks with a template, matching rows and the run that joins them. The
// bracketed names in the template are the link: fltPmt, iYear and the like must match the column
// names given in schedule, while Header is answered by the callback in prepare. The group header
// has no height and prints nothing; it is there to start a new group when iYear changes, which
// brings out the yearly totals. Rows must therefore arrive in year order. Parse the template once,
// build the rows once, then call prepare as often as needed.
inline constexpr const char* kScheduleTemplate = R"(<report font="Arial" fontSize="9">
  <page name="Page1" left="10" right="10" top="10" bottom="10">
    <band name="PageHeader1" kind="pageHeader" height="40">
      <memo name="Memo3" width="500" height="20" tag="1" fontSize="12" bold="true">[Header]</memo>
      <memo name="Memo22" left="600" width="140" height="20" align="right">Page:[Page#] of [TotalPages#]</memo>
    </band>
    <band name="ColumnHeader1" kind="columnHeader" height="22">
      <memo name="Memo40" width="40" height="20" bold="true" frame="bottom">No.</memo>
      <memo name="Memo41" left="45" width="100" height="20" bold="true" frame="bottom">Date</memo>
      <memo name="Memo42" left="150" width="140" height="20" bold="true" align="right" frame="bottom">Payment</memo>
      <memo name="Memo43" left="300" width="140" height="20" bold="true" align="right" frame="bottom">Interest</memo>
      <memo name="Memo44" left="450" width="140" height="20" bold="true" align="right" frame="bottom">Principal</memo>
      <memo name="Memo45" left="600" width="140" height="20" bold="true" align="right" frame="bottom">Balance</memo>
    </band>
    <band name="GroupHeader1" kind="groupHeader" top="5" height="0" condition="[iYear]"/>
    <band name="masterdata1" kind="masterData" top="10" height="18" dataset="StringDS">
      <memo name="memo1" width="740" height="18" fill="#FFFFFF" alternateFill="#EEEEEE"/>
      <memo name="Memo10" width="40" height="18">[Line#]</memo>
      <memo name="Memo11" left="45" width="100" height="18">[dTransDate]</memo>
      <memo name="Memo12" left="150" width="140" height="18" align="right">[fltPmt]</memo>
      <memo name="Memo13" left="300" width="140" height="18" align="right">[fltInterest]</memo>
      <memo name="Memo14" left="450" width="140" height="18" align="right">[fltPrincipal]</memo>
      <memo name="Memo15" left="600" width="140" height="18" align="right">[fltBalance]</memo>
    </band>
    <band name="GroupFooter1" kind="groupFooter" top="20" height="24" keepTogether="true">
      <memo name="Memo30" left="45" width="100" height="20" bold="true">[iYear] totals</memo>
      <memo name="Memo31" left="150" width="140" height="20" align="right" floatMask="#,##0.00" frame="top">[SUM(fltPmt)]</memo>
      <memo name="Memo32" left="300" width="140" height="20" align="right" floatMask="#,##0.00" frame="top">[SUM(fltInterest)]</memo>
      <memo name="Memo33" left="450" width="140" height="20" align="right" floatMask="#,##0.00" frame="top">[RUNSUM(fltPrincipal)]</memo>
    </band>
    <band name="PageFooter2" kind="pageFooter" height="24">
      <memo name="Memo56" width="740" height="20" align="centre">[Prepared For1]</memo>
    </band>
  </page>
</report>)";

// rows payments, one a day or a month, amounts preformatted as the schedule's model hands them over.
inline platform::report::Dataset schedule(size_t rows, int perYear)
{
    using platform::report::Value;
    std::vector<std::vector<Value>> table;
    table.reserve(rows);
    double balance = 250000;
    for (size_t i = 0; i < rows; ++i) {
        // perYear divides here and below, so it must not be zero. The figures only need to fill
        // the columns. The first daily row has interest of 250,000 × 0.06 / 365 = 41.10, principal
        // of 1,500 − 4.11 = 1,495.89 and a payment of 1,536.99.
        const double interest = balance * 0.06 / perYear;
        const double principal = 1500.0 / (365.0 / perYear) - interest * 0.1;
        // Reduced before the row is stored, so the balance column shows what is left after that
        // row's payment: 248,504.11 in the first daily row.
        balance -= principal;
        auto money = [](double v) { return Value(platform::text::formatFloat("#,##0.00", v)); };
        // The values must keep the order of the column names below. The month moves on with every
        // row, even in a daily schedule, while the year moves on after perYear rows: with 12 a
        // year, row 0 is 1/1/2007 and row 12 is 1/1/2008. The amounts are text, so the totals in
        // the template add up formatted strings; the year stays a number.
        table.push_back({Value(std::to_string(1 + i % 12) + "/1/" + std::to_string(2007 + i / perYear)),
                         money(principal + interest), money(interest), money(principal), money(balance),
                         Value(static_cast<long long>(2007 + i / perYear))});
    }
    return platform::report::Dataset::fromRows(
        "StringDS", {"dTransDate", "fltPmt", "fltInterest", "fltPrincipal", "fltBalance", "iYear"}, std::move(table));
}

// Makes a new run for each call, so one template and one dataset can serve a whole timing loop.
inline platform::report::PreparedReport prepare(platform::report::Template& t, const platform::report::Dataset& rows)
{
    platform::report::ReportRun run(t, platform::text::unitedStates());
    run.addDataset(rows, "MasterData1");
    run.onVariable([](std::string_view name) -> std::optional<platform::report::Value> {
        if (platform::report::sameName(name, "Header"))
            return platform::report::Value(std::string("Amortization schedule"));
        // An empty result means that this callback has no value for the name; Header is the only
        // one it knows.
        return std::nullopt;
    });
    return run.prepare();
}

}  // namespace bench_report
