#include "calculators/loans/pv_calc.h"

#include <cmath>

#include "calculators/loans/interest_buffers.h"

namespace {
TSSWindowSpec WindowSpec()
{
    TSSWindowSpec spec;
    spec.HelpContext = 215;
    spec.EditPrefix = "oed";
    spec.DefaultWidth = 406;
    spec.DefaultHeight = 467;
    spec.ShowLoanDate = false;
    return spec;
}
// The day count and the two dates of the calculator's table.
constexpr std::size_t kDays = 1;
constexpr std::size_t kStart = 2, kEnd = 3;
}  // namespace

TcalcPVAmount::TcalcPVAmount(QWidget* owner) : TSingleScreenCalc(owner, std::make_unique<TbufPVAmount>(), WindowSpec()) {}

void TcalcPVAmount::FieldEdited(std::size_t i)
{
    auto& b = static_cast<TbufPVAmount&>(Buffer());
    if (i == kDays) {
        // A typed count moves the end date; a negative one moves the start date back.
        FormToBuffer();
        if (b.TransferRec.NumDays > 0) {
            b.EndDateFromDays();
            ShowField(kEnd);
        } else if (b.TransferRec.NumDays < 0) {
            b.StartDateFromDays();
            ShowField(kStart);
        }
    } else if (i == kStart || i == kEnd) {
        // A reversed pair shows a negative count, unchanged.
        FormToBuffer();
        b.DaysFromDates();
        ShowField(kDays);
    }
}

void TcalcPVAmount::FieldLeft(std::size_t i)
{
    auto& b = static_cast<TbufPVAmount&>(Buffer());
    if (i != kDays || b.TransferRec.NumDays >= 0)
        return;
    FormToBuffer();
    // The start date has already moved back: the count only loses its sign.
    b.TransferRec.NumDays = std::abs(b.TransferRec.NumDays);
    ShowField(kDays);
}
