/*
 * Runs the dialogs and previews that work on a series schedule buffer. Overloads taking a concrete
 * buffer forward to the private templates Print, Details and Adjust, which hold the common steps.
 * Overloads taking the base class go through Dispatch, which finds the concrete type and calls the
 * matching overload. The buffer is changed in place and nothing here recalculates it, so the
 * caller has to act on a true result.
 */
#include "calculators/series/series_commands.h"

#include <algorithm>
#include <type_traits>

#include <QWidget>

#include "calculators/series/cashflow_adjust_form.h"
#include "calculators/series/series_details_form.h"
#include "calculators/series/series_reports.h"
#include "core/common_types.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/report_view.h"
#include "shell/accnt_form.h"
#include "shell/app_info_xml.h"
#include "shell/page_printing.h"

namespace {

// A PaymentCode past the end of the table, or an entry of zero or less, gives 1, so the dialogs
// get a period count of at least 1.
int PeriodsPerYearOf(const TSeriesScheduleBuffer& b)
{
    const int ppy = b.PaymentCode < PeriodsPerYearTable.size() ? PeriodsPerYearTable[b.PaymentCode] : 0;
    return ppy > 0 ? ppy : 1;
}

template <class Buffer>
void Print(QWidget* owner, Buffer& buffer)
{
    // The dialog's answer only sets this flag; the report follows whichever way it was closed.
    buffer.ShowPreparedFor = ShowAccountInfoDialog(owner);
    platform::ui::guarded(owner, [&] {
        // Built in a lambda called at once, so that the busy cursor is gone before the modal
        // preview opens.
        platform::report::PreparedReport report = [&] {
            platform::ui::BusyCursor busy;
            return PrintSchedule(buffer, TSeriesReportContext::FromSettings());
        }();
        platform::report::PrintOptions print;
        print.printer = ChosenPrinter();
        const QString title = platform::ui::q(buffer.Title);
        platform::report::previewModal(owner, std::move(report), title, title, print);
    });
}

template <class Show, class Buffer>
bool Details(Show show, QWidget* owner, Buffer& buffer, int lineIndex, bool dateEditable)
{
    if (!buffer.HasLines()) return false;
    return show(owner, buffer.MutableLines(), lineIndex, PeriodsPerYearOf(buffer), dateEditable);
}

// The buffer's lines as an adjust list, the dialog, and on OK the list written back.
template <class Get, class Apply, class Edit>
bool Adjust(QWidget* owner, const TSeriesScheduleBuffer& buffer, Get get, Apply apply, Edit edit)
{
    if (!buffer.HasLines()) return false;
    std::vector<TCashFlowRateClass> list;
    get(&list);
    // A cancelled edit ends before apply, so the buffer keeps its values.
    if (!edit(list)) return false;
    // Turns true only after apply has returned, so an exception inside it is not taken for
    // success.
    bool done = false;
    platform::ui::guarded(owner, [&] {
        apply(&list);
        done = true;
    });
    return done;
}

}  // namespace

void PrintScheduleReport(QWidget* owner, TbufFV& buffer) { Print(owner, buffer); }
void PrintScheduleReport(QWidget* owner, TbufAnnuity& buffer) { Print(owner, buffer); }
void PrintScheduleReport(QWidget* owner, TbufPVSeries& buffer) { Print(owner, buffer); }

bool ShowLineDetails(QWidget* owner, TbufFV& buffer, int lineIndex)
{
    return Details(ShowFVCFDetail, owner, buffer, lineIndex, true);
}

bool ShowLineDetails(QWidget* owner, TbufAnnuity& buffer, int lineIndex)
{
    return Details(ShowAnnuityCFDetail, owner, buffer, lineIndex, false);
}

bool ShowLineDetails(QWidget* owner, TbufPVSeries& buffer, int lineIndex)
{
    return Details(ShowPVCFDetail, owner, buffer, lineIndex, true);
}

// The rates list serves the amounts dialog too. The get and apply calls must stay a pair, since
// one fills the list that the other writes back.
bool AdjustAmounts(QWidget* owner, TbufFV& buffer, bool periodic)
{
    return Adjust(owner, buffer, [&](auto* l) { buffer.GetCashFlowRates(l); },
                  [&](auto* l) { buffer.ApplyCashFlowRates(l); },
                  [&](auto& l) { return EditCashFlowAmounts(owner, l, PeriodsPerYearOf(buffer), periodic); });
}

bool AdjustAmounts(QWidget* owner, TbufAnnuity& buffer, bool periodic)
{
    return Adjust(owner, buffer, [&](auto* l) { buffer.GetCashFlowRates(l); },
                  [&](auto* l) { buffer.ApplyCashFlowRates(l); },
                  [&](auto& l) { return EditCashFlowAmounts(owner, l, PeriodsPerYearOf(buffer), periodic); });
}

bool AdjustAmounts(QWidget* owner, TbufPVSeries& buffer, bool periodic)
{
    return Adjust(owner, buffer, [&](auto* l) { buffer.GetCashFlowAmounts(l); },
                  [&](auto* l) { buffer.ApplyCashFlowAmounts(l); },
                  [&](auto& l) { return EditCashFlowAmounts(owner, l, PeriodsPerYearOf(buffer), periodic); });
}

bool AdjustRates(QWidget* owner, TbufFV& buffer, bool periodic)
{
    return Adjust(owner, buffer, [&](auto* l) { buffer.GetCashFlowRates(l); },
                  [&](auto* l) { buffer.ApplyCashFlowRates(l); },
                  [&](auto& l) { return EditCashFlowRates(owner, l, periodic); });
}

bool AdjustRates(QWidget* owner, TbufAnnuity& buffer, bool periodic)
{
    return Adjust(owner, buffer, [&](auto* l) { buffer.GetCashFlowRates(l); },
                  [&](auto* l) { buffer.ApplyCashFlowRates(l); },
                  [&](auto& l) { return EditCashFlowRates(owner, l, periodic); });
}

namespace {

// Calls fn with the buffer as its own kind; false for a kind fn does not take.
template <class Fn>
bool Dispatch(TSeriesScheduleBuffer& buffer, Fn fn)
{
    // fn is compiled for all three types, so its body must be valid for each. A pointer cast gives
    // null on a mismatch, which lets the next type be tried.
    if (auto* b = dynamic_cast<TbufFV*>(&buffer)) return fn(*b);
    if (auto* b = dynamic_cast<TbufAnnuity*>(&buffer)) return fn(*b);
    if (auto* b = dynamic_cast<TbufPVSeries*>(&buffer)) return fn(*b);
    return false;
}

}  // namespace

void PrintScheduleReport(QWidget* owner, TSeriesScheduleBuffer& buffer)
{
    // Inside the lambda b has its concrete type, so the call picks the exact overload above.
    // Without such an overload it would bind to this base version and recurse without end.
    Dispatch(buffer, [&](auto& b) {
        PrintScheduleReport(owner, b);
        return true;
    });
}

bool ShowLineDetails(QWidget* owner, TSeriesScheduleBuffer& buffer, int lineIndex)
{
    return Dispatch(buffer, [&](auto& b) { return ShowLineDetails(owner, b, lineIndex); });
}

bool AdjustAmounts(QWidget* owner, TSeriesScheduleBuffer& buffer, bool periodic)
{
    return Dispatch(buffer, [&](auto& b) { return AdjustAmounts(owner, b, periodic); });
}

bool AdjustRates(QWidget* owner, TSeriesScheduleBuffer& buffer, bool periodic)
{
    return Dispatch(buffer, [&](auto& b) {
        // No AdjustRates overload takes TbufPVSeries, so the call below would come back to this
        // function for ever. decay_t removes the reference from decltype(b), without which the
        // types would not compare equal.
        if constexpr (std::is_same_v<std::decay_t<decltype(b)>, TbufPVSeries>)
            return false;
        else
            return AdjustRates(owner, b, periodic);
    });
}

void PrintSeries(QWidget* owner, TSeriesScheduleBuffer& buffer, bool showSchedule)
{
    if (showSchedule) {
        PrintScheduleReport(owner, buffer);
        return;
    }
    // settings keeps a pointer to this local, so metrics has to stay alive as long as settings is
    // used.
    platform::print::QtTextMetrics metrics;
    TSeriesPrintSettings settings;
    settings.Metrics = &metrics;
    const TPrinterFont font = PrinterFontOfSettings({settings.FontName, 10});
    settings.FontName = font.name;
    settings.FontSize = font.size;
    if (AppInfo) {
        const double width = AppInfo->ReadFloat("Printer", "DefaultPaperWidth", settings.PaperWidth);
        // A width outside 3 to 20 is ignored and the default stays: 8.5 is taken, 25 is not. Both
        // ends are allowed.
        if (width >= 3 && width <= 20) settings.PaperWidth = width;
    }
    platform::ui::guarded(owner, [&] {
        Dispatch(buffer, [&](auto& b) {
            // Shown before it is printed, as the schedule report is: the preview prints on the chosen
            // printer, or writes a PDF where none is installed.
            PreviewPages(owner, b.SummaryPage(settings));
            return true;
        });
    });
}
