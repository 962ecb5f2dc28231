// The series windows' commands that open a dialog over the buffer: the schedule report (after the
// account dialog), a line's "Period Details" and the amount and rate adjustments. Each takes the window
// and its buffer. The line commands return true when the lines changed: the window then recalculates
// (ReCalc), which refills its grid.
#pragma once

#include "calculators/series/schedule_buffers.h"

class QWidget;

// The account dialog first: its OK shows the preparer's block. Then the report in the modal preview; a
// missing template is reported and nothing else changes.
void PrintScheduleReport(QWidget* owner, TbufFV& buffer);
void PrintScheduleReport(QWidget* owner, TbufAnnuity& buffer);
void PrintScheduleReport(QWidget* owner, TbufPVSeries& buffer);

// The details of the line at lineIndex (0-based); true after OK. The future value and present value
// dates may be edited, the annuity's not.
bool ShowLineDetails(QWidget* owner, TbufFV& buffer, int lineIndex);
bool ShowLineDetails(QWidget* owner, TbufAnnuity& buffer, int lineIndex);
bool ShowLineDetails(QWidget* owner, TbufPVSeries& buffer, int lineIndex);

// Adjust > Amounts / Rates, one line a year or (periodic) every period; OK writes the values into the
// schedule's lines.
bool AdjustAmounts(QWidget* owner, TbufFV& buffer, bool periodic);
bool AdjustAmounts(QWidget* owner, TbufAnnuity& buffer, bool periodic);
bool AdjustAmounts(QWidget* owner, TbufPVSeries& buffer, bool periodic);
bool AdjustRates(QWidget* owner, TbufFV& buffer, bool periodic);
bool AdjustRates(QWidget* owner, TbufAnnuity& buffer, bool periodic);

// The same commands for whichever of the three buffers the window holds (the shared window calls these);
// a buffer of another kind does nothing and returns false.
void PrintScheduleReport(QWidget* owner, TSeriesScheduleBuffer& buffer);
bool ShowLineDetails(QWidget* owner, TSeriesScheduleBuffer& buffer, int lineIndex);
bool AdjustAmounts(QWidget* owner, TSeriesScheduleBuffer& buffer, bool periodic);
// The present value schedule has no rates to adjust.
bool AdjustRates(QWidget* owner, TSeriesScheduleBuffer& buffer, bool periodic);
// Print: the schedule report when showSchedule (any page but the inputs), else the one-page summary on
// the "DefaultPrinter" in the "PrinterFontName" at "PrinterFontSize" points.
void PrintSeries(QWidget* owner, TSeriesScheduleBuffer& buffer, bool showSchedule);
