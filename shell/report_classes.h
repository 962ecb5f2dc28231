// Report header records: the plain records a calculator fills before it prints, from which the report
// template's text boxes take their contents by variable name. Each record's fields are one table (the
// variable that reads the field, its kind and the pattern it prints with), so that the records and the
// templates stay in step and one answering routine serves every report.
#pragma once

#include <array>
#include <initializer_list>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/cash_schedule.h"
#include "core/common_classes.h"
#include "equations/adviser_equations.h"
#include "equations/loan_equations.h"
#include "equations/options_equations.h"
#include "platform/coded_exception.h"
#include "platform/types.h"

// A field asked for under a name its record does not have, or as the wrong kind: a fault of the caller.
class EReportRecordError : public ECodedException {
public:
    static constexpr int kUnknownField = 1;
    static constexpr int kWrongKind = 2;
    static constexpr int kOutOfRange = 3;
    using ECodedException::ECodedException;
};

// The kinds of the original fields: text, the three reals (64, 32 and 80 bits), the 32-bit and 16-bit
// whole numbers, a flag and a date (day number, printed in the display date format).
enum class TReportFieldKind : std::uint8_t { Text, Double, Single, Extended, Integer, SmallInt, Boolean, Date };

struct TReportField {
    std::string name;   // the template variable that reads the field
    std::string alias;  // a second variable reading the same field, or empty
    TReportFieldKind kind = TReportFieldKind::Text;
    std::string format;     // pattern the value is printed with; empty = the kind's plain text
    bool answered = true;   // false for a field only the record's own answers read
};

// The fields of one record class, in declaration order, and the variables it answers with fixed texts.
class TReportLayout {
public:
    // Raises EReportRecordError (kUnknownField) when two fields share a variable name in any case.
    TReportLayout(std::vector<TReportField> fields, std::vector<std::pair<std::string, std::string>> fixed = {});
    const std::vector<TReportField>& Fields() const { return fields_; }
    // Index of the field a variable reads (either of its names, any letter case); empty when none.
    std::optional<std::size_t> Find(std::string_view variable) const;
    // A fixed answer (untranslated), or null.
    const std::string* Fixed(std::string_view variable) const;

private:
    std::vector<TReportField> fields_;
    std::unordered_map<std::string, std::size_t> index_;
    std::unordered_map<std::string, std::string> fixed_;
};

// Base of the thirteen records: typed storage of the layout's fields, empty texts and zero values after
// construction.
class TReportRecord {
public:
    using Value = std::variant<std::string, double, float, long double, std::int32_t, std::int16_t, bool>;

    virtual ~TReportRecord() = default;
    TReportRecord(const TReportRecord&) = delete;
    TReportRecord& operator=(const TReportRecord&) = delete;

    const TReportLayout& Layout() const { return layout_; }
    bool Has(std::string_view variable) const { return layout_.Find(variable).has_value(); }

    // Field access by variable name. Each raises EReportRecordError for a name the record does not have
    // (kUnknownField) or a field of another kind (kWrongKind).
    std::string& Text(std::string_view variable);
    const std::string& Text(std::string_view variable) const;
    // Double, single, extended and date fields; a single keeps what a 32-bit float holds.
    void SetNumber(std::string_view variable, long double value);
    long double Number(std::string_view variable) const;
    // Integer and 16-bit fields; a value a 16-bit field cannot hold raises kOutOfRange.
    void SetInteger(std::string_view variable, std::int64_t value);
    std::int32_t Integer(std::string_view variable) const;
    void SetFlag(std::string_view variable, bool value);
    bool Flag(std::string_view variable) const;

    // The text a template variable prints, names in any letter case: a field through its pattern (money,
    // rates with their percent sign, dates in the display date format; a zero date, a day the calendar
    // cannot show and a number that is not finite print empty), the record's
    // fixed answers, and "Prepared By1" / "Prepared For1" as the caption, two blanks and the value. Empty
    // (no answer) for a variable the record does not know, so its text box stays empty.
    virtual std::optional<std::string> Answer(std::string_view variable) const;

protected:
    explicit TReportRecord(const TReportLayout& layout);

private:
    // The storage of a field that must be of one of the kinds.
    Value& slot(std::string_view variable, std::initializer_list<TReportFieldKind> kinds);
    const Value& slot(std::string_view variable, std::initializer_list<TReportFieldKind> kinds) const;
    std::string printed(std::size_t field) const;

    const TReportLayout& layout_;
    std::vector<Value> values_;
};

// One row of the present value of a series report: the buffer row's label, date, amount and annual rate
// (percent), the running sum of the amounts, the row's present value and the running present value.
struct TPVofSeriesReportRow {
    std::string Period;
    TDateTime TransDate = 0;
    double Payment = 0, Rate = 0, RunningPayment = 0, PresentValue = 0, RunningPV = 0;
};

// One page of the lease versus purchase comparison table: five column headings and up to 60 rows of 4 texts.
struct TLeaseVsBuyPage {
    static constexpr std::size_t kMaxRows = 60;
    std::array<std::string, 5> ColHeaders;
    std::vector<std::array<std::string, 4>> Rows;
    // Appends a row; a 61st raises EReportRecordError (kOutOfRange), since the template has 60.
    void AddRow(std::array<std::string, 4> row);
};

class TReportAmortization : public TReportRecord {
public:
    TReportAmortization();
    TTransactionsList Rows;  // owned copies of the schedule rows
};

class TReportAnnuity : public TReportRecord {
public:
    TReportAnnuity();
    const TTransactionsList* Rows = nullptr;  // the calculator's rows, not owned
};

class TReportFV : public TReportRecord {
public:
    TReportFV();
    const TTransactionsList* Rows = nullptr;  // the calculator's rows, not owned
};

class TReportPVofSeries : public TReportRecord {
public:
    TReportPVofSeries();
    TOwningList<TPVofSeriesReportRow> Rows;
};

class TReportRental : public TReportRecord {
public:
    TReportRental();
    const std::vector<TRACFClass>* Rows = nullptr;  // the analysis rows by year, not owned
};

class TReportLoanMatrix : public TReportRecord {
public:
    TReportLoanMatrix();
    TMatrixList Matrix;  // a copy of the matrix rows
};

class TReportAnnuityMatrix : public TReportRecord {
public:
    TReportAnnuityMatrix();
    TMatrixList Matrix;
};

class TReportFVMatrix : public TReportRecord {
public:
    TReportFVMatrix();
    TMatrixList Matrix;
};

class TReportAmericanOptions : public TReportRecord {
public:
    TReportAmericanOptions();
    const TAnalysisList* Analysis = nullptr;  // the sensitivity rows, not owned

protected:
    explicit TReportAmericanOptions(const TReportLayout& layout);
};

// Answers what the American record answers, plus the pricing method; while "TreeStepsNotApplicable" is
// set the tree-step caption and count are answered empty.
class TReportEuropeanOptions : public TReportAmericanOptions {
public:
    TReportEuropeanOptions();
    std::optional<std::string> Answer(std::string_view variable) const override;
};

class TReportDebtAdviser : public TReportRecord {
public:
    TReportDebtAdviser();
    // Puts "(B) ", "(C) ", ... before each debt's name in list order; a name already holding "(" keeps
    // its text but uses up its letter, so a second call changes nothing. After "Z" come "AA", "AB", ...
    void LetterDebtNames();

    TTransactionsList Rows;             // one debt's or the plan's schedule
    TLoansList Debts;                   // a copy of the plan's debts
    TTransactionsList ReductionRows;    // the plan's schedule in the comprehensive report
    TTransactionsList InvestmentRows;
};

class TReportGoalPlanning : public TReportRecord {
public:
    TReportGoalPlanning();
    TTransactionsList SavingRows;      // copies of the saving phase's rows
    TTransactionsList WithdrawalRows;  // copies of the withdrawal phase's rows
};

class TReportLeaseVsBuy : public TReportRecord {
public:
    TReportLeaseVsBuy();
    std::vector<TLeaseVsBuyPage> Pages;
    std::vector<std::string> Narrative;  // one text per narrative row
};

// "Prepared On:", a blank and the day in the display date format with a two-digit year.
std::string PreparedOnText(TDateTime day);
// The page texts of a record, where its layout has them: "Prepared on" (PreparedOnText of day),
// "Prepared By" ("Prepared By:"), "Prepared By Value" (the settings' Preparer, empty without a store),
// "Prepared For" ("Prepared For:") and "Page Caption" ("Page:").
void FillPageTexts(TReportRecord& record, TDateTime day);
// The prepared-for block from an account record, where the layout has its fields. show false empties the
// block and its "Prepared For" caption. Otherwise the name is first name, initial with a point and last name;
// the business, address lines, zip, country and extension only when not blank, each caption with its
// value; the city line "City, ST" (a blank city gives " ST"); a phone only when it holds more than the
// two dashes of its mask.
void FillPreparedFor(TReportRecord& record, const TAccountInfo& account, bool show);
// True when a phone text holds more than blanks once its first two "-" are removed.
bool PhoneHasDigits(std::string_view phone);
