// The printable cash-flow schedule: the document moved into the report model, the window's template
// ("qledger_classic_schedule.FR3" or the wizard's "qledger_wizard_schedule.FR3" for the window's own pane,
// the "..._preview.FR3" one for print and print preview) configured for the model's layout and settings,
// and a run that answers the template's variables and datasets and does what the template's band hooks ask.
//
// Nothing here changes the schedule: the model holds its own copies of the transactions and report
// lines, and a report range filters those copies.
#pragma once

#include <optional>
#include <string_view>

#include "cashflow/qledger_buffer.h"
#include "cashflow/qledger_report_classes.h"
#include "platform/report/prepared_report.h"
#include "platform/report/report_run.h"
#include "platform/report/report_template.h"
#include "platform/text_format.h"
#include "platform/types.h"

inline constexpr const char* kClassicScheduleTemplate = "qledger_classic_schedule.FR3";
inline constexpr const char* kClassicPreviewTemplate = "qledger_classic_preview.FR3";
// The wizard's, written by the build from the classic two (tools/derive_wizard_templates.cmake).
inline constexpr const char* kWizardScheduleTemplate = "qledger_wizard_schedule.FR3";
inline constexpr const char* kWizardPreviewTemplate = "qledger_wizard_preview.FR3";

// What tells the two cash-flow windows' reports apart; their templates share one layout (the wizard's are
// written by the build from the classic ones).
struct TScheduleReportStyle {
    const char* CashFlowDataset;  // the dataset of the cash-flow data lines (band MasterData1)
    const char* RowsDataset;      // the dataset of the schedule rows (band MasterData2)
    int WideFontSize;             // points of every font in the layouts 2-5, 7 and 8
    int WidestFontSize;           // points in the layouts 9-11
};
inline constexpr TScheduleReportStyle kClassicReportStyle{"stringDS", "frxUserDataSet", 10, 8};
inline constexpr TScheduleReportStyle kWizardReportStyle{"stringDSWizard", "frxUserDataSetWizard", 8, 6};

// A font below 5 points becomes 11 points, regular; any other is left alone.
void FixReportFont(TReportFontRec* font);

// Fills the model from the document and builds it. displayedNominalRate is the nominal rate (percent)
// the window shows; today decides whether the report range is still the default one. The document's
// report lines and columns are rebuilt; its schedule is left as it was.
void PrepareScheduleReport(TbufQLedger& doc, TAmortScheduleReportClass& model, double displayedNominalRate, TDateTime today);

// Adapts a loaded template to the model: listings and their order, margins (inches to mm),
// header and footer, fonts by tag, visibility of every title, row and total, the column layout, and the
// shading memos ("Memo141", "Memo142") shown exactly when the model's RowShading is on.
// Configuring twice gives what configuring once gives. Raises the report's type error when a name is
// found as another kind of object; objects it may miss are skipped.
void ConfigureScheduleReport(platform::report::Template& report, TAmortScheduleReportClass& model);

// The report's variables, answered without regard to case; empty for a name it does not know.
// stringRecord is the cash-flow listing's current record (for "slno" and "test"); now is the clock.
std::optional<platform::report::Value> ScheduleReportVariable(const TAmortScheduleReportClass& model,
                                                              std::string_view name, size_t stringRecord,
                                                              TDateTime now);
// A field of the cash-flow listing ("stringDS") for record (0 = the first report line).
platform::report::Value CashFlowLineValue(const TAmortScheduleReportClass& model, std::string_view field, size_t record);
// A field of the schedule rows ("frxUserDataSet") for record (0 = the first row).
platform::report::Value ScheduleRowValue(const TAmortScheduleReportClass& model, std::string_view field, size_t record);

// Registers the two datasets under the style's names, the variable callback and the template's band hooks
// on a run of a configured template. The model must outlive the run.
void BindScheduleReport(platform::report::ReportRun& run, const TAmortScheduleReportClass& model,
                        TDateTime now, const TScheduleReportStyle& style = kClassicReportStyle);

// Everything from the document to the prepared pages: prepare the model in the style's fonts, configure
// the template, bind a run and prepare it. What the window's schedule pane, print and print preview show.
// The model's RowShading is left as the caller set it.
platform::report::PreparedReport RunScheduleReport(platform::report::Template& report, TbufQLedger& doc,
                                                   TAmortScheduleReportClass& model,
                                                   double displayedNominalRate, TDateTime now,
                                                   const platform::text::FormatSettings& settings,
                                                   const TScheduleReportStyle& style = kClassicReportStyle);
