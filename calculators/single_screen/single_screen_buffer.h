// The buffer pattern shared by the single-screen calculators. A calculator's transfer record is a
// plain struct of named fields; one table describes those fields once, and from it the base derives
// the window's controls, the clipboard text, the printed page, the stored last calculation and the
// start values. A calculator supplies its record, its table, its options and its solve.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/coded_exception.h"
#include "platform/intl.h"
#include "platform/page_writer.h"
#include "platform/types.h"
#include "shell/app_info_settings.h"
#include "shell/start_switches.h"
#include "shell/window_utils.h"
#include "shell/stored_number.h"

// One drop-down choice of a transfer record: the chosen index, its shown text and the items.
struct TChoiceField {
    int32_t Index = 0;
    std::string Text;
    std::vector<std::string> List;
};

// Text: a result sentence, shown in a label and copied without a label of its own.
// Date: a whole day (TDateTime member), shown in the display date format.
enum class TSSFieldKind { Amount, Rate, Count, Choice, Text, Date };

// What every single-screen transfer record holds besides its own values.
struct TSingleScreenTransferRec {
    std::vector<std::string> Prompts;  // one per field of the calculator's table, '&' marks kept
    std::string LoanDatePrompt;
    std::string HelpTextPrompt;
};

// How a field is seen from the window: enough to build and label its control.
struct TSSFieldInfo {
    TSSFieldKind Kind;
    std::string Name;    // control stem: "PV" gives lPV, pedPV, lAsteriskPV
    std::string Prompt;  // translated, '&' kept for the label's accelerator
    int SolvedCode;      // 0 when the field is never solved
    bool Result;         // read-only result
    int HelpContext;
    int Decimals = -1;   // shown decimals where they differ from the kind's usual ones
    bool Plain = false;  // shown without currency sign or "%"
    std::string WeekdayBox;  // a date's read-only weekday box beside it ("StartDay"); empty: none
    int Digits = -1;     // whole digits the edit holds where they differ from the kind's usual ones
};

// Values the buffer takes from the settings store: the global defaults and the printer.
struct TSSGlobals {
    float Rate = 0;       // percent
    float FirstRate = 0;  // percent, the first mortgage's rate
    float SecondRate = 0; // percent, the second mortgage's rate
    double PurchasePrice = 0;  // the price and the units it is for
    int PriceUnits = 0;
    double PV = 0;             // the amount
    int PYRIndex = 5;
    int CmpPYRIndex = 6;
    int PmtMthdIndex = 0;
    int AmortMthdIndex = 0;
    TDateTime AssumedStartDate = 0;
    int DaysInYear = 365;
    int YearLengthIndex = 2;  // the index behind DaysInYear
    double PaperWidth = 8.5;  // inches, "DefaultPaperWidth" of the printer settings
    std::string PrinterFontName = "Courier New";
    int PrinterFontSize = 10;
};

// Window bounds in pixels, as the settings store keeps them.
struct TSSBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// The non-template face of every single-screen buffer: what the window calls.
class TSingleScreenBufferBase {
public:
    virtual ~TSingleScreenBufferBase() = default;

    // The calculator's settings section ("BalloonPayment") and title ("Balloon Payment Calculator").
    virtual std::string Section() const = 0;
    virtual std::string CalculatorTitle() const = 0;

    virtual std::size_t FieldCount() const = 0;
    virtual TSSFieldInfo Field(std::size_t i) const = 0;
    // Values of the buffer's own record (the last Calc, Print or Copy, or the start values).
    virtual long double Value(std::size_t i) const = 0;
    virtual const TChoiceField& Choice(std::size_t i) const = 0;
    // A text result, or a choice's shown text.
    virtual std::string TextValue(std::size_t i) const = 0;
    // A result whose figure has more digits than its value carries: the figure its edit shows, plain
    // (digits, "." and an exponent); empty when the value itself is shown.
    virtual std::string ShownFigure(std::size_t i) const
    {
        (void)i;
        return {};
    }
    // Hands one typed input over: counts out of their field's range raise "Value is not within required range".
    virtual void SetValue(std::size_t i, long double value) = 0;
    virtual void SetChoice(std::size_t i, int index, const std::string& text) = 0;

    virtual std::string LoanDatePrompt() const = 0;
    virtual std::string HelpTextPrompt() const = 0;

    // Solves through the calculator's equation; on an error nothing changes and the error passes on.
    virtual void Calculate() = 0;
    int SolvedCode() const { return solvedCode_; }

    // The clipboard text: title, blank line, then one aligned line per field.
    virtual std::string ClipboardText() const = 0;
    // The one printed page.
    virtual void PrintReport(platform::print::PageWriter& w) const = 0;

    // Start values and options.
    virtual void InitTransferRec() = 0;
    virtual void InitOptionsRec() = 0;
    virtual void LocalDefaults() = 0;
    virtual void GlobalDefaults() = 0;
    virtual void SaveLastCalc(ISSSettings& s) const = 0;
    virtual void LoadLastCalc(ISSSettings& s) = 0;
    virtual void SaveOptions(ISSSettings& s) const = 0;
    virtual void LoadOptions(ISSSettings& s) = 0;
    // Takes the inputs (and, where the calculator says so, the results) of another instance.
    virtual void CopyLastCalc(const TSingleScreenBufferBase& source) = 0;

    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Title() const { return title_; }
    void SetGlobals(const TSSGlobals& g) { globals_ = g; }
    const TSSGlobals& Globals() const { return globals_; }

    // The options page.
    using OptionFlags = TStartSwitches;
    OptionFlags Flags;
    struct DefaultRateValue {
        std::string Name;    // control stem: "DefaultRate" gives lDefaultRate and its edit
        std::string Prompt;  // translated
        double Value = 0;    // percent for a rate, else the amount or count
        int HelpContext = 0;
        TSSFieldKind Kind = TSSFieldKind::Rate;
    };
    std::vector<DefaultRateValue> DefaultRates;  // in key order
    struct DefaultChoice {
        std::string Name;    // control stem: "PYR" gives lDefaultPYR, cbxDefaultPYR
        std::string Prompt;  // translated
        int Index = 0;
        std::vector<std::string> List;
        std::string Key;     // options key; empty: "DefaultlDefault" + Name + "Text"
        int HelpContext = 0;
    };
    std::vector<DefaultChoice> DefaultChoices;
    // The Calculator page's rows, top to bottom, as positions in the field table.
    virtual std::vector<std::size_t> ScreenOrder() const = 0;

protected:
    int solvedCode_ = 0;
    std::string title_;
    TSSGlobals globals_;
};

namespace single_screen {
// A value that the record's field cannot hold raises the one range error (ERangeError).
using ::RaiseRangeError;
// The prompt as a label: the first '&' removed.
std::string Label(const std::string& prompt);
// One copied and one printed line of a field in its kind's format.
// pattern: the field's own format, or nullptr for its kind's usual one.
std::string CopyLine(TSSFieldKind kind, int labelWidth, const char* pattern, const std::string& label,
                     long double value, const std::string& text);
std::string PrintLine(TSSFieldKind kind, int labelWidth, const char* pattern, const std::string& label,
                      long double value, const std::string& text);
// A day number in the display date format; the stored short date text and back (empty when unreadable).
std::string DisplayDate(TDateTime date);
std::string StoredDate(TDateTime date);
std::optional<TDateTime> ReadStoredDate(const std::string& text);
// Today as a whole day number.
TDateTime Today();
}  // namespace single_screen

// ---------------------------------------------------------------------------------------------
// The table-driven implementation that every calculator's buffer derives from.

// Which global default of the settings store feeds a choice, and which a rate.
enum class TSSGlobalChoice { None, PYR, CmpPYR, PmtMthd, AmortMthd, YearLength };
enum class TSSGlobalRate { Rate, FirstRate, SecondRate };

// A rate input that the options page gives a local default of its own.
struct TSSDefaultRate {
    int Field;                                     // position of the rate in the field table
    const char* Name = "DefaultRate";              // control stem on the options page
    const char* Prompt = N_("Annual &Rate?:");     // untranslated caption
    const char* Key = "DefaultlDefaultRateText";   // options key
    TSSGlobalRate Global = TSSGlobalRate::Rate;    // the global default that GlobalDefaults takes
    int HelpContext = 81;
    // Local defaults of other kinds: an amount (stored as a float) or a count (stored as an integer).
    TSSFieldKind Kind = TSSFieldKind::Rate;
    double Publisher = 0;  // the publisher's local default
};

template <class Rec>
struct TSSField {
    using Member = std::variant<double Rec::*, long double Rec::*, float Rec::*, int16_t Rec::*, int32_t Rec::*,
                                TChoiceField Rec::*, std::string Rec::*>;
    TSSFieldKind Kind;
    const char* Name;    // control stem
    const char* Prompt;  // untranslated resource text with its '&'
    Member Field;
    int SolvedCode = 0;
    const char* Key = nullptr;  // last-calculation key; nullptr: not stored (results)
    int KeyOrder = 0;           // position among the stored keys, which need not follow the lines
    int HelpContext = 0;
    int LabelWidth = 24;        // 28 for counts copied as "%-28s %12d"
    bool Result = false;
    // Choices: the items, the built-in start index, the options-page default that feeds it.
    std::vector<std::string> (*Items)() = nullptr;
    int StartIndex = 0;
    TSSGlobalChoice Global = TSSGlobalChoice::None;
    // The copied and printed line where it differs from the kind's usual one.
    const char* CopyFormat = nullptr;
    const char* PrintFormat = nullptr;
    // The options key of a choice's local default; nullptr: "DefaultlDefault" + Name + "Text".
    const char* DefaultKey = nullptr;
    int Decimals = -1;   // the window's decimals where they differ from the kind's usual ones
    bool Plain = false;  // the window shows no currency sign or "%"
    int DefaultHelpContext = 0;      // help of a choice's default control; 0: HelpContext
    const char* WeekdayBox = nullptr;  // a date's weekday box beside it, by control name
    int Digits = -1;     // the window's whole digits where they differ from the kind's usual ones
};

template <class Rec>
struct TSSSpec {
    const char* Section;      // settings section, e.g. "BalloonPayment"
    const char* Title;        // untranslated title
    std::vector<TSSField<Rec>> Fields;  // in line order
    std::vector<TSSDefaultRate> DefaultRates;  // rates with a local default, in key order
    std::vector<int> DefaultChoiceFields;  // choices with a local default, in key order
    std::vector<int> ScreenOrder;  // the Calculator page's rows where they differ from the line order
    const char* LoanDatePrompt = N_("The assumed loan date is:");
    const char* HelpTextPrompt = N_("Enter a '0' (zero) for one unknown value above.");
    bool CopyResults = false;  // whether a second instance also takes the first one's results
    int ColumnFontSize = 0;    // 0: the report font's size sets the column width; else this size
};

// Writes a calculator's table line by line. An input names its last-calculation key, the key's position
// among the stored keys and its help topic; a result is read-only and not stored. Each returns the line
// just added, for the attributes where it differs from its kind's usual ones (valid until the next line).
template <class Rec>
struct TSSSpecBuilder {
    TSSSpec<Rec> Spec;

    TSSSpecBuilder(const char* section, const char* title)
    {
        Spec.Section = section;
        Spec.Title = title;
    }
    TSSField<Rec>& Add(TSSField<Rec> f, const char* key, int order, int help)
    {
        f.Key = key;
        f.KeyOrder = order;
        f.HelpContext = help;
        Spec.Fields.push_back(f);
        return Spec.Fields.back();
    }
    // A drop-down: its items, the built-in start index and the global default that feeds it.
    TSSField<Rec>& Choice(TSSField<Rec> f, const char* key, int order, int help, std::vector<std::string> (*items)(),
                          int start, TSSGlobalChoice global)
    {
        f.Items = items;
        f.StartIndex = start;
        f.Global = global;
        return Add(f, key, order, help);
    }
    TSSField<Rec>& Result(TSSField<Rec> f, int help = 0)
    {
        f.Result = true;
        return Add(f, nullptr, 0, help);
    }
};

template <class Rec>
class TSingleScreenBuffer : public TSingleScreenBufferBase {
public:
    Rec TransferRec;

    std::string Section() const override { return Spec().Section; }
    std::string CalculatorTitle() const override;
    std::size_t FieldCount() const override { return Spec().Fields.size(); }
    TSSFieldInfo Field(std::size_t i) const override;
    long double Value(std::size_t i) const override;
    const TChoiceField& Choice(std::size_t i) const override;
    std::string TextValue(std::size_t i) const override;
    void SetValue(std::size_t i, long double value) override;
    void SetChoice(std::size_t i, int index, const std::string& text) override;
    std::string LoanDatePrompt() const override;
    std::string HelpTextPrompt() const override;

    std::string ClipboardText() const override;
    void PrintReport(platform::print::PageWriter& w) const override;

    void InitTransferRec() override;
    void InitOptionsRec() override;
    void LocalDefaults() override;
    void GlobalDefaults() override;
    void SaveLastCalc(ISSSettings& s) const override;
    void LoadLastCalc(ISSSettings& s) override;
    void SaveOptions(ISSSettings& s) const override;
    void LoadOptions(ISSSettings& s) override;
    void CopyLastCalc(const TSingleScreenBufferBase& source) override;
    std::vector<std::size_t> ScreenOrder() const override;

protected:
    virtual const TSSSpec<Rec>& Spec() const = 0;
    // The printed page's font, columns and title, before its lines.
    virtual void BeginReport(platform::print::PageWriter& w) const;
    // Creation order matters: the derived buffer calls this once its table exists.
    void Init()
    {
        InitTransferRec();
        InitOptionsRec();
    }
    const TSSField<Rec>& F(std::size_t i) const { return Spec().Fields.at(i); }
    std::vector<std::size_t> KeyOrder() const;
};

// ---------------------------------------------------------------------------------------------

namespace single_screen::detail {
template <class Rec>
long double Get(const Rec& rec, const TSSField<Rec>& f)
{
    return std::visit(
        [&](auto member) -> long double {
            using T = std::decay_t<decltype(rec.*member)>;
            if constexpr (std::is_same_v<T, TChoiceField>)
                return (rec.*member).Index;
            else if constexpr (std::is_same_v<T, std::string>)
                return 0;
            else
                return static_cast<long double>(rec.*member);
        },
        f.Field);
}

void CheckRange(long double value, long double lo, long double hi);

template <class Rec>
void Set(Rec& rec, const TSSField<Rec>& f, long double value)
{
    std::visit(
        [&](auto member) {
            using T = std::decay_t<decltype(rec.*member)>;
            if constexpr (std::is_same_v<T, TChoiceField>) {
                CheckRange(value, INT32_MIN, INT32_MAX);
                (rec.*member).Index = static_cast<int32_t>(value);
            } else if constexpr (std::is_same_v<T, std::string>) {
                (void)value;
            } else if constexpr (std::is_integral_v<T>) {
                CheckRange(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
                rec.*member = static_cast<T>(value);
            } else {
                CheckRange(value, -std::numeric_limits<T>::max(), std::numeric_limits<T>::max());
                rec.*member = static_cast<T>(value);
            }
        },
        f.Field);
}

template <class Rec>
TChoiceField& ChoiceOf(Rec& rec, const TSSField<Rec>& f)
{
    return rec.*std::get<TChoiceField Rec::*>(f.Field);
}
template <class Rec>
const TChoiceField& ChoiceOf(const Rec& rec, const TSSField<Rec>& f)
{
    return rec.*std::get<TChoiceField Rec::*>(f.Field);
}

int GlobalIndex(const TSSGlobals& g, TSSGlobalChoice which);
float GlobalRate(const TSSGlobals& g, TSSGlobalRate which);
template <class Rec>
std::string TextOf(const Rec& rec, const TSSField<Rec>& f)
{
    if (f.Kind == TSSFieldKind::Choice)
        return ChoiceOf(rec, f).Text;
    if (f.Kind == TSSFieldKind::Date)
        return DisplayDate(static_cast<TDateTime>(Get(rec, f)));
    if (auto m = std::get_if<std::string Rec::*>(&f.Field))
        return rec.**m;
    return {};
}
// Chooses an item by index, with its text; an index outside the list keeps the choice unchanged.
void Select(TChoiceField& c, int index);
}  // namespace single_screen::detail

template <class Rec>
std::string TSingleScreenBuffer<Rec>::CalculatorTitle() const
{
    return _(Spec().Title);
}

template <class Rec>
TSSFieldInfo TSingleScreenBuffer<Rec>::Field(std::size_t i) const
{
    const auto& f = F(i);
    return TSSFieldInfo{f.Kind,     f.Name,  TransferRec.Prompts.at(i), f.SolvedCode, f.Result, f.HelpContext,
                        f.Decimals, f.Plain, f.WeekdayBox ? f.WeekdayBox : "", f.Digits};
}

template <class Rec>
long double TSingleScreenBuffer<Rec>::Value(std::size_t i) const
{
    return single_screen::detail::Get(TransferRec, F(i));
}

template <class Rec>
const TChoiceField& TSingleScreenBuffer<Rec>::Choice(std::size_t i) const
{
    return single_screen::detail::ChoiceOf(TransferRec, F(i));
}

template <class Rec>
std::string TSingleScreenBuffer<Rec>::TextValue(std::size_t i) const
{
    return single_screen::detail::TextOf(TransferRec, F(i));
}

template <class Rec>
void TSingleScreenBuffer<Rec>::SetValue(std::size_t i, long double value)
{
    single_screen::detail::Set(TransferRec, F(i), value);
}

template <class Rec>
void TSingleScreenBuffer<Rec>::SetChoice(std::size_t i, int index, const std::string& text)
{
    auto& c = single_screen::detail::ChoiceOf(TransferRec, F(i));
    c.Index = index;
    c.Text = text;
}

template <class Rec>
std::string TSingleScreenBuffer<Rec>::LoanDatePrompt() const
{
    return TransferRec.LoanDatePrompt;
}

template <class Rec>
std::string TSingleScreenBuffer<Rec>::HelpTextPrompt() const
{
    return TransferRec.HelpTextPrompt;
}

template <class Rec>
std::string TSingleScreenBuffer<Rec>::ClipboardText() const
{
    std::string text = Title() + "\r\n\r\n";
    for (std::size_t i = 0; i < FieldCount(); ++i) {
        const auto& f = F(i);
        text += single_screen::CopyLine(f.Kind, f.LabelWidth, f.CopyFormat,
                                        single_screen::Label(TransferRec.Prompts.at(i)), Value(i), TextValue(i));
    }
    return text;
}

template <class Rec>
void TSingleScreenBuffer<Rec>::BeginReport(platform::print::PageWriter& w) const
{
    const int size = Spec().ColumnFontSize ? Spec().ColumnFontSize : Globals().PrinterFontSize;
    BeginPage(w, Title(), Globals().PrinterFontName, Globals().PrinterFontSize, ReportColumnWidth(size));
}

template <class Rec>
void TSingleScreenBuffer<Rec>::PrintReport(platform::print::PageWriter& w) const
{
    BeginReport(w);
    for (std::size_t i = 0; i < FieldCount(); ++i) {
        const auto& f = F(i);
        w.tabbed(single_screen::PrintLine(f.Kind, f.LabelWidth, f.PrintFormat,
                                          single_screen::Label(TransferRec.Prompts.at(i)), Value(i), TextValue(i)));
        w.newLine();
    }
}

template <class Rec>
void TSingleScreenBuffer<Rec>::InitTransferRec()
{
    const auto& spec = Spec();
    TransferRec = Rec{};
    TransferRec.Prompts.clear();
    for (const auto& f : spec.Fields) {
        TransferRec.Prompts.push_back(std::string(_(f.Prompt)).substr(0, 255));
        if (f.Kind == TSSFieldKind::Choice) {
            auto& c = single_screen::detail::ChoiceOf(TransferRec, f);
            c.List = f.Items ? f.Items() : std::vector<std::string>{};
            single_screen::detail::Select(c, f.StartIndex);
        }
    }
    TransferRec.LoanDatePrompt = _(spec.LoanDatePrompt);
    TransferRec.HelpTextPrompt = _(spec.HelpTextPrompt);
}

template <class Rec>
void TSingleScreenBuffer<Rec>::InitOptionsRec()
{
    const auto& spec = Spec();
    Flags = OptionFlags{};
    DefaultRates.clear();
    for (const auto& r : spec.DefaultRates)
        DefaultRates.push_back({r.Name, _(r.Prompt), r.Publisher, r.HelpContext, r.Kind});
    DefaultChoices.clear();
    for (int fi : spec.DefaultChoiceFields) {
        const auto& f = F(static_cast<std::size_t>(fi));
        DefaultChoice d;
        d.Name = f.Name;
        d.Prompt = _(f.Prompt);
        d.Index = f.StartIndex;
        d.List = f.Items ? f.Items() : std::vector<std::string>{};
        if (f.DefaultKey)
            d.Key = f.DefaultKey;
        d.HelpContext = f.DefaultHelpContext ? f.DefaultHelpContext : f.HelpContext;
        DefaultChoices.push_back(std::move(d));
    }
}

template <class Rec>
void TSingleScreenBuffer<Rec>::LocalDefaults()
{
    const auto& spec = Spec();
    for (std::size_t k = 0; k < spec.DefaultChoiceFields.size(); ++k) {
        const std::size_t fi = static_cast<std::size_t>(spec.DefaultChoiceFields[k]);
        single_screen::detail::Select(single_screen::detail::ChoiceOf(TransferRec, F(fi)), DefaultChoices.at(k).Index);
    }
    for (std::size_t k = 0; k < spec.DefaultRates.size(); ++k)
        SetValue(static_cast<std::size_t>(spec.DefaultRates[k].Field), DefaultRates.at(k).Value);
}

template <class Rec>
void TSingleScreenBuffer<Rec>::GlobalDefaults()
{
    const auto& spec = Spec();
    for (int fi : spec.DefaultChoiceFields) {
        const auto& f = F(static_cast<std::size_t>(fi));
        if (f.Global != TSSGlobalChoice::None)
            single_screen::detail::Select(single_screen::detail::ChoiceOf(TransferRec, f),
                                          single_screen::detail::GlobalIndex(Globals(), f.Global));
    }
    for (const auto& r : spec.DefaultRates)
        SetValue(static_cast<std::size_t>(r.Field), single_screen::detail::GlobalRate(Globals(), r.Global));
}

template <class Rec>
std::vector<std::size_t> TSingleScreenBuffer<Rec>::KeyOrder() const
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < FieldCount(); ++i)
        if (F(i).Key)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return F(a).KeyOrder < F(b).KeyOrder; });
    return order;
}

template <class Rec>
void TSingleScreenBuffer<Rec>::SaveLastCalc(ISSSettings& s) const
{
    for (std::size_t i : KeyOrder()) {
        const auto& f = F(i);
        if (f.Kind == TSSFieldKind::Amount || f.Kind == TSSFieldKind::Rate)
            s.WriteFloat(Section(), f.Key, static_cast<double>(Value(i)));
        else if (f.Kind == TSSFieldKind::Date)
            s.WriteString(Section(), f.Key, single_screen::StoredDate(static_cast<TDateTime>(Value(i))));
        else
            s.WriteInteger(Section(), f.Key, static_cast<int>(Value(i)));
    }
}

template <class Rec>
void TSingleScreenBuffer<Rec>::LoadLastCalc(ISSSettings& s)
{
    // Read everything first, so that a bad value leaves the record as it was.
    Rec next = TransferRec;
    for (std::size_t i : KeyOrder()) {
        const auto& f = F(i);
        const long double current = single_screen::detail::Get(next, f);
        if (f.Kind == TSSFieldKind::Amount || f.Kind == TSSFieldKind::Rate) {
            single_screen::detail::Set(next, f, s.ReadFloat(Section(), f.Key, static_cast<double>(current)));
        } else if (f.Kind == TSSFieldKind::Date) {
            // An unreadable date (the short date format changed) fails the whole read. A date never stored
            // keeps the record's own start value (a span's end a day after its start), else today.
            const std::string start = single_screen::StoredDate(current != 0 ? static_cast<TDateTime>(current)
                                                                              : single_screen::Today());
            const std::string text = s.ReadString(Section(), f.Key, start);
            const auto day = single_screen::ReadStoredDate(text.empty() ? start : text);
            if (!day)
                single_screen::RaiseRangeError();
            single_screen::detail::Set(next, f, *day);
        } else {
            const int v = s.ReadInteger(Section(), f.Key, static_cast<int>(current));
            if (f.Kind == TSSFieldKind::Choice) {
                auto& c = single_screen::detail::ChoiceOf(next, f);
                if (v < 0 || static_cast<std::size_t>(v) >= c.List.size())
                    single_screen::RaiseRangeError();
                single_screen::detail::Select(c, v);
            } else {
                single_screen::detail::Set(next, f, v);
            }
        }
    }
    TransferRec = std::move(next);
}

template <class Rec>
void TSingleScreenBuffer<Rec>::SaveOptions(ISSSettings& s) const
{
    const std::string sec = Section();
    for (std::size_t k = 0; k < DefaultRates.size(); ++k) {
        const char* key = Spec().DefaultRates.at(k).Key;
        if (DefaultRates[k].Kind == TSSFieldKind::Count)
            s.WriteInteger(sec, key, static_cast<int>(DefaultRates[k].Value));
        else
            s.WriteFloat(sec, key, DefaultRates[k].Value);
    }
    for (const auto& d : DefaultChoices)
        s.WriteInteger(sec, d.Key.empty() ? "DefaultlDefault" + d.Name + "Text" : d.Key, d.Index);
    WriteStartSwitches(s, sec, Flags);
}

template <class Rec>
void TSingleScreenBuffer<Rec>::LoadOptions(ISSSettings& s)
{
    const std::string sec = Section();
    for (std::size_t k = 0; k < DefaultRates.size(); ++k) {
        auto& d = DefaultRates[k];
        const char* key = Spec().DefaultRates.at(k).Key;
        // Rates are kept as single floats; a stored value that is no number keeps the current one.
        if (d.Kind == TSSFieldKind::Count) {
            // A count the input it goes to cannot hold keeps the current one.
            const int v = s.ReadInteger(sec, key, static_cast<int>(d.Value));
            Rec probe = TransferRec;
            try {
                single_screen::detail::Set(probe, F(static_cast<std::size_t>(Spec().DefaultRates.at(k).Field)), v);
                d.Value = v;
            } catch (const ERangeError&) {
            }
        } else {
            const double v = s.ReadFloat(sec, key, d.Value);
            if (StoredNumberFits<float>(v, {-1e30, 1e30}))
                d.Value = d.Kind == TSSFieldKind::Rate ? static_cast<float>(v) : v;
        }
    }
    for (auto& d : DefaultChoices) {
        const int v = s.ReadInteger(sec, d.Key.empty() ? "DefaultlDefault" + d.Name + "Text" : d.Key, d.Index);
        d.Index = StoredIndex(v, d.Index, static_cast<int>(d.List.size()));
    }
    ReadStartSwitches(s, sec, Flags);
}

template <class Rec>
void TSingleScreenBuffer<Rec>::CopyLastCalc(const TSingleScreenBufferBase& source)
{
    if (&source == this || source.Section() != Section())
        return;
    for (std::size_t i = 0; i < FieldCount(); ++i) {
        const auto& f = F(i);
        if ((f.Result && !Spec().CopyResults) || f.Kind == TSSFieldKind::Text)
            continue;
        if (f.Kind == TSSFieldKind::Choice)
            single_screen::detail::Select(single_screen::detail::ChoiceOf(TransferRec, f), source.Choice(i).Index);
        else
            SetValue(i, source.Value(i));
    }
}

template <class Rec>
std::vector<std::size_t> TSingleScreenBuffer<Rec>::ScreenOrder() const
{
    std::vector<std::size_t> order;
    for (int i : Spec().ScreenOrder)
        order.push_back(static_cast<std::size_t>(i));
    if (order.size() != FieldCount()) {
        order.resize(FieldCount());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
    }
    return order;
}
