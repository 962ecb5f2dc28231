// The windows whose day count and two dates follow each other (interest, present value of an amount):
// a typed count moves a date, a changed date recounts the days.
#pragma once

#include <cmath>
#include <cstddef>

#include "calculators/single_screen/single_screen_calc.h"

// Buf holds TransferRec.NumDays and the three conversions EndDateFromDays, StartDateFromDays, DaysFromDates.
template <class Buf>
class TDayCountCalc : public TSingleScreenCalc {
public:
    // days, start, end: the positions of the count and the two dates in the buffer's field table.
    TDayCountCalc(QWidget* owner, TSSWindowSpec spec, std::size_t days, std::size_t start, std::size_t end)
        : TSingleScreenCalc(owner, std::make_unique<Buf>(), std::move(spec)), days_(days), start_(start), end_(end)
    {
    }

protected:
    void FieldEdited(std::size_t i) override
    {
        auto& b = static_cast<Buf&>(Buffer());
        if (i == days_) {
            // A typed count moves the end date; a negative one moves the start date back.
            FormToBuffer();
            if (b.TransferRec.NumDays > 0) {
                b.EndDateFromDays();
                ShowField(end_);
            } else if (b.TransferRec.NumDays < 0) {
                b.StartDateFromDays();
                ShowField(start_);
            }
        } else if (i == start_ || i == end_) {
            // A reversed pair shows a negative count, unchanged.
            FormToBuffer();
            b.DaysFromDates();
            ShowField(days_);
        }
    }
    void FieldLeft(std::size_t i) override
    {
        auto& b = static_cast<Buf&>(Buffer());
        if (i != days_ || b.TransferRec.NumDays >= 0)
            return;
        FormToBuffer();
        // The start date has already moved back: the count only loses its sign.
        b.TransferRec.NumDays = std::abs(b.TransferRec.NumDays);
        ShowField(days_);
    }

private:
    std::size_t days_, start_, end_;
};
