// A page that is only fields, made from a table: each row names a control, its label, its edit, the record's
// member it shows, whether it is an input or a result, and its local default on the Options page where it has
// one. The page builds the controls (the shell's own edits and lists, so a field takes only what its document
// keeps) with their labels and topics, connects their changes, and carries the record and the options to and
// from them. A page with a layout of its own (a grid, a schedule) builds that part itself around the form.
//
// A row leaves out what it does not need. GCC 12 stops with an internal error on a list of rows that leaves out a
// member whose default value calls a constructor or destructor whose noexcept-ness it has not worked out yet
// (a template's, as `std::variant`'s or `std::function`'s with `= {}`, or one it declares itself), so the
// defaults below call none: the variant is made in place, the handler has its own written-out members.
#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <QString>
#include <QWidget>

#include "platform/types.h"

class QFormLayout;
class QLabel;
class QObject;
class TcoNumEdit;

// How a field is edited. A number takes no negative unless it says so. A yes/no field holds "Y" or "N" (its
// value 1 or 0), one letter typed over the other.
struct TFieldEdit {
    enum class Kind { Number, Text, Date, List, YesNo };
    Kind kind = Kind::Number;
    int digits = 9, decimals = 2;  // a number's whole digits and decimals
    bool money = false;            // the currency sign and thousands separators
    QString right = {};            // the text on a number's right ("%")
    bool negatives = false;
    int width = 0;                                    // a text's most characters (0: any)
    const std::vector<std::string>* names = nullptr;  // a list's choices
    bool translated = false;  // a list's choices through the catalogue
    // Outside the United States every field is in the country's format: a number in the country's separators,
    // money with the currency sign in the country's place (the currency format), a date in the country's short
    // date over the whole calendar (a stored date is shown as it is, never as the edit's lowest one). The
    // whole digits and decimals stay the field's own where the country's format has fewer (CopyNumberFormat).
    // A number other than money takes one of the country's formats only where its window copies one in (mask).
    enum class Mask { Own, Percent, WholeNumber };
    Mask mask = Mask::Own;
    bool anySign = false;  // a figure of either sign, money too (not a document's field)
    bool grouped = false;  // thousands separators without the currency sign
    int firstYear = 0;     // a date's earliest year where it is not the edit's usual one

    static TFieldEdit Money(int digits = 9, int decimals = 2) { return {.digits = digits, .decimals = decimals, .money = true}; }
    static TFieldEdit Number(int digits, int decimals) { return {.digits = digits, .decimals = decimals}; }
    static TFieldEdit Percent(int digits, int decimals)
    {
        return {.digits = digits, .decimals = decimals, .right = QStringLiteral("%")};
    }
    static TFieldEdit Text(int width) { return {.kind = Kind::Text, .width = width}; }
    static TFieldEdit Date() { return {.kind = Kind::Date}; }
    static TFieldEdit YesNo() { return {.kind = Kind::YesNo}; }
    static TFieldEdit List(const std::vector<std::string>& names) { return {.kind = Kind::List, .names = &names}; }
    // The bond day-count bases, in the user's language.
    static TFieldEdit DayCount();

    // The country's format of the number's kind copied in: a "%" the percent format, another number the
    // whole-number format (money and dates take theirs without asking).
    TFieldEdit InCountryFormat() const { return InCountryFormat(right.isEmpty() ? Mask::WholeNumber : Mask::Percent); }
    TFieldEdit InCountryFormat(Mask format) const { TFieldEdit e = *this; e.mask = money ? Mask::Own : format; return e; }
    TFieldEdit EitherSign() const { TFieldEdit e = *this; e.anySign = true; return e; }
    TFieldEdit Grouped() const { TFieldEdit e = *this; e.grouped = true; return e; }
    TFieldEdit From(int year) const { TFieldEdit e = *this; e.firstYear = year; return e; }
};

// The control of an edit, named; a result is shown, never typed. For a form of its own layout.
QWidget* FieldControl(const char* name, const TFieldEdit& edit, bool result = false);
// Outside the United States a number edit takes the country's format the edit says (money the currency
// format, else its mask), over its own whole digits and decimals.
void CountryNumberFormat(TcoNumEdit& e, const TFieldEdit& edit);

// A field of a window that reads and writes its record itself, by the field's place in its table: the
// control's name, its topic and its edit.
struct TFieldRow {
    const char* name;
    int help;
    TFieldEdit edit;
};

// The record's member a field shows: a number (a whole one taken as its whole part), a date (a day number, for a
// Date edit), a list's index or a text.
template <class R>
using TFieldMember =
    std::variant<std::monostate, double R::*, long double R::*, float R::*, std::int16_t R::*, std::int32_t R::*,
                 std::string R::*>;

// What a row runs on a change of its input in place of the page's common handler; none when empty.
class TFieldChange {
public:
    TFieldChange() {}
    template <std::invocable F>
    TFieldChange(F run) : run_(std::move(run))
    {
    }
    // Written out, as the constructor is (see the top).
    ~TFieldChange() {}
    explicit operator bool() const { return static_cast<bool>(run_); }
    const std::function<void()>& Run() const { return run_; }

private:
    std::function<void()> run_;
};

template <class Rec, class Options>
struct TPageField {
    // defaultHelp of a local default whose topic is its field's.
    static constexpr int kFieldsHelp = -1;

    const char* name;  // the control's ("oedPrincipal"); its label's is "l" and the name after its prefix
    QString label;     // "&" before the accelerator; no label when empty
    TFieldEdit edit;
    TFieldMember<Rec> member;
    bool result = false;                      // shown, never typed nor taken from the form
    // Its field on the Options page ("oedDefault" and the name after its prefix), of the same edit; none when
    // left out.
    TFieldMember<Options> localDefault = TFieldMember<Options>(std::in_place_type<std::monostate>);
    int help = 0;                             // the field's topic
    QString defaultLabel = {};                // the local default's label where it is not the field's
    int defaultHelp = kFieldsHelp;            // the local default's topic where it is not the field's (0: none)
    int fixedWidth = 0;                       // the field's width in pixels; 0: the form's
    TFieldChange changed = {};                // its own handler, in place of the page's common one
};

// The controls of one form, whatever the record: made, read and written by their place in the table.
class TFieldControls {
public:
    // The control and its label on a new row of the form; changed runs on every change of an input.
    void Add(QFormLayout* form, const char* name, const QString& label, const TFieldEdit& edit, bool result, int help,
             QObject* context, const std::function<void()>& changed);
    // A control and its label (null: the control across the row) on a new row of the form.
    static void Place(QFormLayout* form, QLabel* label, QWidget* control);
    // As Add, for a page that places the label (null when none) and the control itself.
    std::pair<QLabel*, QWidget*> Make(const char* name, const QString& label, const TFieldEdit& edit, bool result,
                                      int help, QObject* context, const std::function<void()>& changed);
    // As Make, for an input of a table of rows.
    std::pair<QLabel*, QWidget*> Make(const TFieldRow& row, const QString& label, QObject* context,
                                      const std::function<void()>& changed)
    {
        return Make(row.name, label, row.edit, false, row.help, context, changed);
    }
    QWidget* Control(std::size_t i) const { return controls_[i]; }
    // A list's control declared the local default of the input list named input (LocalDefaultOf); any other
    // control is left as it is.
    void DeclareLocalDefault(std::size_t i, const char* input) const;
    QWidget* Control(const char* name) const;

    // A value that the member cannot hold stops the action (a range error).
    void Get(std::size_t i, double& v) const;
    void Get(std::size_t i, long double& v) const;
    void Get(std::size_t i, float& v) const;
    void Get(std::size_t i, std::int16_t& v) const;
    void Get(std::size_t i, std::int32_t& v) const;
    void Get(std::size_t i, std::string& v) const;
    void Set(std::size_t i, long double v) const;
    void Set(std::size_t i, const std::string& v) const;
    // Whatever the kind: a number's value, a date's day number, a list's index, a yes/no's 1 or 0 (a text's is
    // 0).
    long double Value(std::size_t i) const;

private:
    long double number(std::size_t i) const;
    std::vector<QWidget*> controls_;
    std::vector<TFieldEdit::Kind> kinds_;
};

template <class Rec, class Options>
class TFieldPage {
public:
    using Field = TPageField<Rec, Options>;

    // The fields into form, each input's change running its row's handler or else changed; their local defaults
    // into defaults (none when null). Once, before the record is shown.
    void Build(std::vector<Field> fields, QFormLayout* form, QFormLayout* defaults, QObject* context,
               const std::function<void()>& changed)
    {
        Make(std::move(fields), context, changed, [form](QLabel* label, QWidget* control) {
            TFieldControls::Place(form, label, control);
        });
        if (!defaults)
            return;
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const Field& f = fields_[i];
            if (std::holds_alternative<std::monostate>(f.localDefault))
                continue;
            defaultNames_.push_back(DefaultName(f.name));
            defaults_.Add(defaults, defaultNames_.back().c_str(), f.defaultLabel.isEmpty() ? f.label : f.defaultLabel,
                          f.edit, false, f.defaultHelp == Field::kFieldsHelp ? f.help : f.defaultHelp, context, {});
            defaults_.DeclareLocalDefault(defaultRows_.size(), f.name);
            defaultRows_.push_back(i);
        }
    }

    // As Build, for a page that places each field's label (null when none) and control itself, in the table's
    // order; no local defaults.
    void Make(std::vector<Field> fields, QObject* context, const std::function<void()>& changed,
              const std::function<void(QLabel*, QWidget*)>& place)
    {
        Make(std::move(fields), context, changed, [&place](const Field&, QLabel* label, QWidget* control) {
            place(label, control);
        });
    }
    // As Make, the place told each field's row too (a page that puts results apart from inputs).
    void Make(std::vector<Field> fields, QObject* context, const std::function<void()>& changed,
              const std::function<void(const Field&, QLabel*, QWidget*)>& place)
    {
        fields_ = std::move(fields);
        for (const Field& f : fields_) {
            const auto [label, control] =
                page_.Make(f.name, f.label, f.edit, f.result, f.help, context, f.changed ? f.changed.Run() : changed);
            if (f.fixedWidth > 0)
                control->setFixedWidth(f.fixedWidth);
            place(f, label, control);
        }
    }
    const std::vector<Field>& Fields() const { return fields_; }

    // The inputs into the record; with results, what the page shows of those too (a page that figures a
    // result itself).
    void FormToRecord(Rec& r, bool results = false) const
    {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (results || !fields_[i].result)
                take(page_, i, r, fields_[i].member);
    }
    void RecordToForm(const Rec& r) const
    {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            show(page_, i, r, fields_[i].member);
    }
    // As RecordToForm, a figure that is none (no finite number) shown as 0 and a list's index outside its
    // choices as the first.
    void RecordToFormShowable(const Rec& r) const
    {
        Rec shown = r;
        for (const Field& f : fields_)
            std::visit(
                [&](auto p) {
                    using M = decltype(p);
                    if constexpr (std::is_same_v<M, double Rec::*> || std::is_same_v<M, long double Rec::*> ||
                                  std::is_same_v<M, float Rec::*>) {
                        if (f.edit.kind == TFieldEdit::Kind::Number && !std::isfinite(shown.*p))
                            shown.*p = 0;
                    } else if constexpr (std::is_same_v<M, std::int32_t Rec::*>) {
                        if (f.edit.kind == TFieldEdit::Kind::List && f.edit.names &&
                            (shown.*p < 0 || static_cast<std::size_t>(shown.*p) >= f.edit.names->size()))
                            shown.*p = 0;
                    }
                },
                f.member);
        RecordToForm(shown);
    }
    void OptionsToForm(const Options& o) const
    {
        for (std::size_t d = 0; d < defaultRows_.size(); ++d)
            show(defaults_, d, o, fields_[defaultRows_[d]].localDefault);
    }
    void OptionsFromForm(Options& o) const
    {
        for (std::size_t d = 0; d < defaultRows_.size(); ++d)
            take(defaults_, d, o, fields_[defaultRows_[d]].localDefault);
    }

    // A field's control, for what the window does with it besides (a check on leaving it, a focus).
    template <class W = QWidget>
    W* Control(const char* name) const
    {
        return static_cast<W*>(page_.Control(name));
    }
    template <class W = QWidget>
    W* DefaultControl(const char* name) const
    {
        return static_cast<W*>(defaults_.Control(DefaultName(name).c_str()));
    }

private:
    // "oedPercent" -> "oedDefaultPercent".
    static std::string DefaultName(const char* name)
    {
        std::string n = name;
        std::size_t stem = 0;
        while (stem < n.size() && n[stem] >= 'a' && n[stem] <= 'z')
            ++stem;
        return n.insert(stem, "Default");
    }
    template <class R>
    static void take(const TFieldControls& c, std::size_t i, R& r, const TFieldMember<R>& m)
    {
        std::visit(
            [&](auto p) {
                if constexpr (!std::is_same_v<decltype(p), std::monostate>)
                    c.Get(i, r.*p);
            },
            m);
    }
    template <class R>
    static void show(const TFieldControls& c, std::size_t i, const R& r, const TFieldMember<R>& m)
    {
        std::visit(
            [&](auto p) {
                if constexpr (std::is_same_v<decltype(p), std::string R::*>)
                    c.Set(i, r.*p);
                else if constexpr (!std::is_same_v<decltype(p), std::monostate>)
                    c.Set(i, static_cast<long double>(r.*p));
            },
            m);
    }

    std::vector<Field> fields_;
    TFieldControls page_, defaults_;
    std::vector<std::size_t> defaultRows_;
    std::vector<std::string> defaultNames_;
};
