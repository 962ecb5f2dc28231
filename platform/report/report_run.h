// One preparation of a template: its datasets, the program's variable callback and its band hooks, and
// the pagination that turns them into a PreparedReport.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/prepared_report.h"
#include "platform/report/report_template.h"
#include "platform/text_format.h"

namespace platform::report {

// Rows a master-data band prints: a name, its fields, a record count and a value for (field, record),
// record counted from 0. The callback is only asked for records below `records`.
struct Dataset {
    std::string name;
    std::vector<std::string> fields;
    size_t records = 0;
    std::function<Value(std::string_view field, size_t record)> value;

    // A dataset over its own copy of the rows (row i holds the values of `fields` in order), so that a
    // report never reads, let alone changes, the lists of the document it was made from.
    static Dataset fromRows(std::string name, std::vector<std::string> fields,
                            std::vector<std::vector<Value>> rows);
};

class ReportRun;

// What a hook sees: the template (whose memos it may change: changes stay for the rest of the run and
// after it), the run (variables, current records) and the band about to print or just printed, with
// this print's own switches. A before-print hook may hide the band or make it start a new page or keep
// together for this print only; an after-print hook runs before the band's child chain prints.
struct PrintContext {
    Template& report;
    ReportRun& run;
    Band& band;
    size_t record;  // the band's current record (0 outside master data)
    bool visible;
    bool startNewPage;
    bool keepTogether;
};
using Hook = std::function<void(PrintContext&)>;

// Answers "[Name]" for a name the template does not resolve as a field of the band's dataset; names are
// passed as written: compare them with sameName (or keep them in a map with NameLess). Empty = not known.
using VariableFn = std::function<std::optional<Value>(std::string_view name)>;

class ReportRun {
public:
    // The template must outlive the run. settings format the values that memos show.
    ReportRun(Template& report, const text::FormatSettings& settings);

    // Binds the dataset to the master-data band of that name (without regard to case). Nothing happens
    // when the template has no such band: the report then prints without those rows.
    void addDataset(Dataset dataset, std::string_view band);
    void onVariable(VariableFn answer);
    // A name the callback answers shows that answer even where the band's dataset has a field of the same
    // name ("[CurrPmt]" as money where the field is the raw amount), as in reports whose every bare name is
    // a variable; "[Dataset.field]" still reaches the field. Off by default: the field comes first.
    void answersBeforeFields(bool first);
    void beforePrint(std::string_view band, Hook hook);
    void afterPrint(std::string_view band, Hook hook);

    // A run variable: it overrides the template's variable of that name.
    void setVariable(std::string_view name, Value value);
    // A run variable, else the template's; empty when neither has it.
    std::optional<Value> variable(std::string_view name) const;

    // The record the dataset (by dataset or band name) is on while printing, counted from 0.
    size_t currentRecord(std::string_view datasetOrBand) const;
    // A field of a dataset's current record; empty for an unknown dataset or field.
    Value field(std::string_view dataset, std::string_view field) const;

    // Lays out every visible page of the template (page headers on every page, the title once after the
    // first one, master data with their groups and chains in `top` order, the summary last, room kept for
    // the page footer) and numbers the pages; [TotalPages#] takes a second pass. Preparing twice gives
    // the same pages.
    PreparedReport prepare();

    // The text a value shows in a memo (its display format, else the general form).
    std::string display(const Value& value, const Memo& memo) const;

private:
    struct State;
    Template& report_;
    text::FormatSettings settings_;
    VariableFn answer_;
    bool answersFirst_ = false;
    std::vector<std::pair<std::string, Dataset>> datasets_;  // band name, dataset
    std::multimap<std::string, Hook, NameLess> before_, after_;
    std::map<std::string, Value, NameLess> variables_;
    std::shared_ptr<State> state_;  // the live pagination, while prepare runs
};

// The general text of a value: reals as the settings' general form, dates in the short date form,
// Booleans "True"/"False", nothing as "".
std::string valueText(const Value& value, const text::FormatSettings& settings);
// A value as a number for sums: numbers as they are, texts read in the settings' or the fixed form
// (grouping and a currency sign allowed); empty when it is not a number.
std::optional<double> numberOf(const Value& value, const text::FormatSettings& settings);

}  // namespace platform::report
