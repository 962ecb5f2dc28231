// The schedule reports of the three series calculators: the header record filled from the buffer's
// inputs, results and the preparer's details, the rows the report's data band walks, and the report
// prepared from the calculator's template ("FV_calc.FR3", "Annuity_calc.FR3", "pv_calc.FR3").
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "calculators/series/schedule_buffers.h"
#include "platform/report/prepared_report.h"
#include "platform/report/report_run.h"
#include "platform/types.h"
#include "shell/report_classes.h"

// What a report run takes besides the buffer. The buffer's ShowPreparedFor decides the preparer block.
struct TSeriesReportContext {
    const TAccountInfo* Account = nullptr;  // null: the global account record
    std::string Preparer;                   // the "Preparer" setting
    bool ShowAlternateColor = false;        // the "ShowAlternateColor" setting: shades every second row
    TDateTime Today = 0;                    // 0: today
    std::optional<std::filesystem::path> TemplateFile;  // empty: the installed template
    // The context of the running program: the global account record and the settings.
    static TSeriesReportContext FromSettings();
};

// The template's margins are inches: 0.5 top and bottom, 0.75 at the sides.
inline constexpr double kSeriesReportTopMm = 0.5 * 25.4, kSeriesReportSideMm = 0.75 * 25.4;

// A label of a report header: a caption without its first "&" and then its first "?".
std::string SeriesReportLabel(const std::string& caption);

void FillReportHeader(const TbufFV& buffer, TReportFV& header, const TSeriesReportContext& context);
void FillReportHeader(const TbufAnnuity& buffer, TReportAnnuity& header, const TSeriesReportContext& context);
void FillReportHeader(const TbufPVSeries& buffer, TReportPVofSeries& header, const TSeriesReportContext& context);
// One row per schedule line: its label, date, amount and rate, the running sum of the amounts, the
// line's own present value and the running sum of the present values.
void BuildReportRows(const TbufPVSeries& buffer, TReportPVofSeries& header);

// The value a template variable of the report shows for the dataset's current record (row, from 0); empty
// for a name the report does not know.
std::optional<platform::report::Value> ReportValue(const TReportFV& header, std::string_view name, std::size_t row);
std::optional<platform::report::Value> ReportValue(const TReportAnnuity& header, std::string_view name, std::size_t row);
std::optional<platform::report::Value> ReportValue(const TReportPVofSeries& header, std::string_view name,
                                                   std::size_t row);

// The whole report, laid out and ready for the preview. A missing template raises the report engine's
// error (EReportError, kMissingFile) with nothing of the buffer changed.
platform::report::PreparedReport PrintSchedule(const TbufFV& buffer, const TSeriesReportContext& context);
platform::report::PreparedReport PrintSchedule(const TbufAnnuity& buffer, const TSeriesReportContext& context);
platform::report::PreparedReport PrintSchedule(const TbufPVSeries& buffer, const TSeriesReportContext& context);
