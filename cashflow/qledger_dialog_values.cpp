// How the setup, special series and points-and-fees values pass between the document and the windows.
#include "cashflow/qledger_dialog_values.h"

#include <algorithm>

#include "core/cash_buffer_texts.h"
#include "core/globals_qledger.h"
#include "platform/text_format.h"

namespace {

// Looks for the marker anywhere in the text, so a text with other characters around it counts as
// unknown too.
bool HoldsUnknown(const std::string& text) { return text.find(kUnknownText) != std::string::npos; }

// Declared ahead so that the call at the end of CopySettings, which stands above the definition,
// can find it.
template <class From, class To>
void CopyLayout(From& from, To& to);

// Both directions name each setting once: the copy goes whichever way the references point.
template <class From, class To>
void CopySettings(From& from, To& to)
{
    // Both types must give a setting the same member name, since one template serves both
    // directions. A new setting added here is therefore read and written back together. The
    // rounding message is named differently in the two types, so the callers copy it themselves.
    to.CompoundIndex = from.CompoundIndex;
    to.EventIndex = from.EventIndex;
    to.DateOnePeriodAfter = from.DateOnePeriodAfter;
    to.WholeDollar = from.WholeDollar;
    to.MultipleLoanWarning = from.MultipleLoanWarning;
    to.DefaultDirectory = from.DefaultDirectory;
    to.ComputeMethod = from.ComputeMethod;
    to.YearLength = from.YearLength;
    to.CanadianBasis = from.CanadianBasis;
    to.CanadianOddDays = from.CanadianOddDays;
    to.LongInterestPmtMthd = from.LongInterestPmtMthd;
    to.ShortInterestPmtMthd = from.ShortInterestPmtMthd;
    to.DisplayDate = from.DisplayDate;
    to.DisplayTime = from.DisplayTime;
    to.DisplayLabel = from.DisplayLabel;
    to.DisplayCompound = from.DisplayCompound;
    to.AmortPageBreak = from.AmortPageBreak;
    to.TotalsOnly = from.TotalsOnly;
    to.QtrTotals = from.QtrTotals;
    to.YearTotals = from.YearTotals;
    to.GrandTotals = from.GrandTotals;
    to.APRInfo = from.APRInfo;
    to.CombineColumns = from.CombineColumns;
    to.CashFlowPosition = from.CashFlowPosition;
    to.IncludeNominalRate = from.IncludeNominalRate;
    to.IncludeEffectiveRate = from.IncludeEffectiveRate;
    to.IncludePeriodicRate = from.IncludePeriodicRate;
    to.IncludeDailyRate = from.IncludeDailyRate;
    to.IncludeRateChanges = from.IncludeRateChanges;
    to.FiscalYearEnd = from.FiscalYearEnd;
    to.StdEvents = from.StdEvents;
    to.UserLoanPmtEvents = from.UserLoanPmtEvents;
    to.UserDepositWithdrawEvents = from.UserDepositWithdrawEvents;
    to.UserLoanPmtStrs = from.UserLoanPmtStrs;
    to.UserDepositWithdrawStrs = from.UserDepositWithdrawStrs;
    CopyLayout(from, to);
}

// The report layout values, edited by the layout windows.
template <class From, class To>
void CopyLayout(From& from, To& to)
{
    // Kept apart from CopySettings because KeepReportLayout needs this part alone, with setup
    // values on both sides. A field added here therefore takes part in Reset as well as in the
    // copying to and from the document.
    to.ShowHeader = from.ShowHeader;
    to.ShowFooter = from.ShowFooter;
    to.HeaderText = from.HeaderText;
    to.FooterText = from.FooterText;
    to.HeaderTextA = from.HeaderTextA;
    to.HeaderTextB = from.HeaderTextB;
    to.FooterTextA = from.FooterTextA;
    to.FooterTextB = from.FooterTextB;
    to.HeaderAlignment = from.HeaderAlignment;
    to.FooterAlignment = from.FooterAlignment;
    to.HeaderAlignmentA = from.HeaderAlignmentA;
    to.HeaderAlignmentB = from.HeaderAlignmentB;
    to.FooterAlignmentA = from.FooterAlignmentA;
    to.FooterAlignmentB = from.FooterAlignmentB;
    to.TopMargin = from.TopMargin;
    to.BottomMargin = from.BottomMargin;
    to.LeftMargin = from.LeftMargin;
    to.RightMargin = from.RightMargin;
    to.ReportRange = from.ReportRange;
    to.ReportStartDate = from.ReportStartDate;
    to.ReportEndDate = from.ReportEndDate;
    to.HeaderFont = from.HeaderFont;
    to.FooterFont = from.FooterFont;
    to.HeaderFontA = from.HeaderFontA;
    to.HeaderFontB = from.HeaderFontB;
    to.FooterFontA = from.FooterFontA;
    to.FooterFontB = from.FooterFontB;
    to.LabelFont = from.LabelFont;
    to.TitlesFont = from.TitlesFont;
    to.BodyFont = from.BodyFont;
    to.TotalsFont = from.TotalsFont;
}

}  // namespace

// Overwrites these fields in to and leaves its others alone. Call it once to has received its
// reset values, because filling them in afterwards would undo what was kept.
void KeepReportLayout(const TSetupValues& from, TSetupValues& to)
{
    CopyLayout(from, to);
    to.LongInterestPmtMthd = from.LongInterestPmtMthd;
    to.ShortInterestPmtMthd = from.ShortInterestPmtMthd;
    to.SaveAsDefault = from.SaveAsDefault;
}

// SaveAsDefault has no counterpart in this copy, so values keeps whatever it held for it before
// the call.
void CopySetupFromDocument(const TbufQLedger& doc, TSetupValues& values)
{
    CopySettings(doc, values);
    values.RoundingMessage = doc.RoundingMessageLocation;
}

// Copies first and corrects afterwards: the two checks below must stay after CopySettings, which
// would otherwise write the raw values over the corrected ones.
void CopySetupToDocument(const TSetupValues& values, TbufQLedger& doc)
{
    CopySettings(values, doc);
    doc.RoundingMessageLocation = values.RoundingMessage;
    // A year length or month outside its list never reaches the document.
    doc.YearLength = static_cast<std::uint8_t>(qledger_rules::YearLengthChoice(values.YearLength, doc.YearLength));
    // A month of 0 or 13, for example, ends up as December in the document, while values keeps the
    // number it came with.
    if (values.FiscalYearEnd < 1 || values.FiscalYearEnd > 12)
        doc.FiscalYearEnd = 12;
}

// ---- special series ----

std::string SpecialSeriesNote(int kind)
{
    // The order is that of the kinds 2 to 8, because the kind less 2 is the index: kind 5 reads
    // notes[3], the amount step. Inserting a text in the middle would shift the notes of the kinds
    // after it.
    static const TScheduleText notes[] = {TScheduleText::SeriesFixedPrincipal, TScheduleText::SeriesExistingFixed,
                                          TScheduleText::SeriesPrincipalFirst, TScheduleText::SeriesAmountStep,
                                          TScheduleText::SeriesPercentStep,    TScheduleText::SeriesSkip,
                                          TScheduleText::SeriesMonthlySkip};
    return kind >= 2 && kind <= 8 ? ScheduleText(notes[kind - 2]) : std::string();
}

// With no line at i the result holds the document's compute method and otherwise its defaults. The
// kind is read from SpecialSeriesChoice, which ApplySpecialSeries sets together with SpecialKind.
TSplSeriesValues SpecialSeriesValuesOf(const TbufQLedger& doc, int i)
{
    TSplSeriesValues v;
    const TBufferInputClass* line = doc.GetLine(i);
    v.ComputeMethod = doc.ComputeMethod;
    if (!line)
        return v;
    v.SeriesKind = line->SpecialSeriesChoice;
    v.AmountText = line->AmountIsUnknown() ? std::string(kUnknownText) : platform::text::floatToStr(line->Amount);
    v.Amount = line->Amount;
    if (const TSpecialSeriesClass* s = line->Special.get()) {
        // ApplySpecialSeries stores the values of all kinds, so this switch picks out those
        // belonging to the current one. For kind 5 the step amount and its interval are read,
        // while the percent step stays at its defaults of 0 and 1. Kinds without values of their
        // own, such as 2 and 4, fall to the default.
        switch (v.SeriesKind) {
        case 3:
            v.ExistingFixedNoteBalance = s->NoteBalance;
            v.ExistingFixedRate = s->NoteRate;
            break;
        case 5:
            v.AmountStepChangeLevel = s->StepAmount;
            v.AmountStepNumber = s->StepAmountEvery;
            break;
        case 6:
            v.PercentStepChangeLevel = s->StepPercent;
            v.PercentStepNumber = s->StepPercentEvery;
            break;
        case 7:
            v.SkipSeriesNumberToMake = s->NumToMake;
            v.SkipSeriesNumberToSkip = s->NumToSkip;
            v.SkipSeriesAmountSkipped = s->SkipAmount;
            break;
        case 8:
            v.MonthlySkipAmountSkipped = s->MonthlySkipAmount;
            v.MonthlySkip = s->SkipMonths;
            break;
        default: break;
        }
    }
    return v;
}

// Does nothing when line i does not exist. Otherwise it works in a fixed order: check the kind,
// store it, store the series values, settle the amount, then derive the unknown flag, the regular
// amount and the note from the settled texts.
void ApplySpecialSeries(TbufQLedger& doc, int i, const TSplSeriesValues& v)
{
    TBufferInputClass* line = doc.GetLine(i);
    if (!line)
        return;
    // Brings -1, the dialog's "no box active", to 0, and anything above 8 to 8, so the stored kind
    // also fits the byte of SpecialKind.
    const int kind = std::clamp(v.SeriesKind, 0, 8);
    // Only the deposit rule is the line's: the dialog has settled the amount and the method with the user.
    qledger_rules::CheckSpecialSeries(kind, 1, true, 1, line->KindCode).RaiseIfRefused();
    // Writing starts after the check above, which may raise. Moving an assignment ahead of it
    // would leave a refused line half changed.
    line->SpecialKind = static_cast<std::uint8_t>(kind);
    line->SpecialSeriesChoice = kind;
    // This setting belongs to the whole document, not to the line. Giving the line another kind
    // later leaves it at 1.
    if (kind == 4)
        doc.ComputeMethod = 1;
    const bool interestOnly = v.AmountText == kInterestOnlyText;
    const bool unknown = v.AmountText == kUnknownText;
    // A line gets its series object on the first apply, even for kind 0. Later applies reuse the
    // object and overwrite the fields below.
    if (!line->Special)
        line->Special = std::make_unique<TSpecialSeriesClass>();
    TSpecialSeriesClass& s = *line->Special;
    s.NoteBalance = v.ExistingFixedNoteBalance;
    s.NoteRate = v.ExistingFixedRate;
    s.StepAmount = v.AmountStepChangeLevel;
    s.StepAmountEvery = v.AmountStepNumber;
    s.StepPercent = v.PercentStepChangeLevel;
    s.StepPercentEvery = v.PercentStepNumber;
    s.NumToMake = v.SkipSeriesNumberToMake;
    s.NumToSkip = v.SkipSeriesNumberToSkip;
    s.SkipAmount = v.SkipSeriesAmountSkipped;
    s.MonthlySkipAmount = v.MonthlySkipAmountSkipped;
    s.SkipMonths = v.MonthlySkip;
    // The two markers are stored as text. Interest only also sets the number to 0, whereas for an
    // unknown amount this branch assigns no number.
    if (unknown || interestOnly) {
        line->SetAmountText(unknown ? kUnknownText : kInterestOnlyText);
        if (interestOnly)
            line->Amount = 0;
    } else {
        // Grouping is dropped by the reading; an empty or unreadable text keeps the amount.
        if (!v.AmountText.empty())
            if (const auto value = TryDisplayTextToFloat(v.AmountText, platform::text::current()))
                line->Amount = static_cast<double>(*value);
        // The text is rebuilt from the number, so what was typed is brought to one form: with a
        // comma for grouping, "1,250.5" is read as 1250.5 and becomes "1250.50".
        line->SetAmountText(platform::text::formatFloat("0.00", line->Amount));
    }
    // Covers the count as well as the amount: a line whose amount has just become a number stays
    // at -1 while its count is still unknown. It must follow SetAmountText, as it reads the stored
    // text.
    line->Unknown = (HoldsUnknown(line->AmountText) || HoldsUnknown(line->CountText)) ? -1 : 0;
    s.RegularAmountText = line->AmountIsUnknown() || interestOnly ? std::string() : line->AmountText;
    line->SetNoteText(SpecialSeriesNote(kind));
}

// ---- points and fees ----

bool TPointsFeesValues::LoanUnknown() const
{
    // True when the marker begins with the text, so its first letter alone is enough and a longer
    // text is not. The empty text is excluded because it is the beginning of every string. Case
    // matters.
    return !LoanAmountText.empty() && std::string(kUnknownText).rfind(LoanAmountText, 0) == 0;
}

// LoanAmount is handed over even when the loan is unknown, so LoanUnknown has to be looked at
// before the number is used.
qledger_rules::TPointsFees TPointsFeesValues::Figures() const
{
    qledger_rules::TPointsFees f;
    f.LoanUnknown = LoanUnknown();
    f.RateUnknown = RateUnknown;
    f.LoanAmount = LoanAmount;
    f.AnnualRate = AnnualRate;
    f.YearLength = YearLength;
    f.LongInterestPmtMthd = LongInterestPmtMthd;
    f.PointsPercent = PointsPercent;
    f.OtherCharges = OtherCharges;
    f.PrepaidDays = PrepaidDays;
    return f;
}

// The loan amount comes from the line, not from the document's PointsLoanAmount. Without a line
// the amount is 0, and the document's own figures are still filled in.
TPointsFeesValues PointsFeesValuesOf(const TbufQLedger& doc, int i)
{
    TPointsFeesValues v;
    const TBufferInputClass* line = doc.GetLine(i);
    const bool unknown = line && HoldsUnknown(line->AmountText);
    v.LoanAmount = line && !unknown ? line->Amount : 0;
    // The full marker is written here, which is what makes LoanUnknown answer true for these
    // values.
    v.LoanAmountText = unknown ? std::string(kUnknownText) : platform::text::floatToStr(static_cast<double>(v.LoanAmount));
    v.PointsPercent = doc.PointsPercent;
    v.PointsAmount = doc.PointsAmount;
    v.PrepaidDays = doc.PrepaidDays;
    v.DailyInterest = doc.DailyInterest;
    v.PrepaidInterest = doc.PrepaidInterest;
    v.OtherCharges = doc.OtherCharges;
    v.AmountFinanced = doc.Disclosure.AmountFinanced;
    v.AnnualRate = doc.AnnualRate;
    v.RateUnknown = doc.RateUnknown;
    v.YearLength = doc.YearLength;
    v.LongInterestPmtMthd = doc.LongInterestPmtMthd;
    return v;
}

// Without a line nothing is written, not even the document's own figures.
void ApplyPointsFees(TbufQLedger& doc, int i, const TPointsFeesValues& v)
{
    TBufferInputClass* line = doc.GetLine(i);
    if (!line)
        return;
    doc.PointsLoanAmount = v.LoanAmount;
    doc.PointsPercent = v.PointsPercent;
    doc.PointsAmount = v.PointsAmount;
    doc.PrepaidDays = v.PrepaidDays;
    doc.DailyInterest = v.DailyInterest;
    doc.PrepaidInterest = v.PrepaidInterest;
    doc.OtherCharges = v.OtherCharges;
    doc.Disclosure.AmountFinanced = v.AmountFinanced;
    // Judged by the three entered figures, not by the amounts derived from them: 0 points and 0
    // charges with 15 prepaid days still gives the line its note.
    const bool none = v.PointsPercent == 0 && v.PrepaidDays == 0 && v.OtherCharges == 0;
    line->SetNoteText(none ? std::string() : std::string(_("Points and Fees")));
    // A shortened marker is accepted here and stored in full, so that the search for the whole
    // marker further down finds it.
    if (v.LoanUnknown()) {
        line->SetAmountText(kUnknownText);
    } else {
        line->Amount = static_cast<double>(v.LoanAmount);
        line->SetAmountText(platform::text::formatFloat("0.00", line->Amount));
    }
    line->Unknown = (HoldsUnknown(line->AmountText) || HoldsUnknown(line->CountText)) ? -1 : 0;
}
