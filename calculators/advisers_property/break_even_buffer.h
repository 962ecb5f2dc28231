// The break-even adviser: how many units at a selling price cover the period's fixed and variable costs and
// the components of each unit. The arithmetic is the break-even analysis's (equations/adviser_equations);
// this buffer holds the price, three lists of 50 cost lines, the page texts and the results, and copies,
// prints, writes and reads them.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "documents/business_depreciation_records.h"
#include "documents/calculator_rows.h"
#include "equations/adviser_equations.h"
#include "platform/page_writer.h"
#include "shell/document_buffer.h"
#include "shell/start_switches.h"

// The three cost lists, in the order of the adviser's pages.
enum TBreakEvenList { blFixed, blVariable, blComponent, kBreakEvenListCount };

// The texts of the adviser's pages, six a page; the sixth of each cost page is the caption of its total,
// the fifth and sixth of the results page the captions of the units and the sales.
struct TBreakEvenLabels {
    std::array<std::string, 6> SellingPrice = {
        "Enter the selling price per unit:",
        "This Adviser will calculate the number of units of a product or service",
        "which need to be sold to simply break even.",
        "If you are selling a service, you can enter a rate per hour or day. The resulting break even point",
        "You may press [F1] any time for more detailed help.",
        "will be the number of hours or days which must be billed to break even."};
    std::array<std::string, 6> FixedCosts = {
        "Enter all expenses using a consistent base. If one expense is for a month, all expenses must be monthly.",
        "Please note that any values entered after a 0 (zero) value will be ignored.",
        "You may press [F1] for more information and examples of common 'Fixed Costs'.",
        "Fixed costs are expenses which must be paid.",
        "Now, enter all fixed costs:",
        "Total fixed costs:"};
    std::array<std::string, 6> VariableCosts = {"Variable costs are those costs associated with expenses",
                                                "which are more or less discretionary in nature.",
                                                "Please note that any values entered after a 0 (zero) value will be ignored.",
                                                "You may press [F1] for an explanation of 'Variable Costs'.",
                                                "Enter all variable costs:",
                                                "Total variable costs:"};
    std::array<std::string, 6> ComponentCosts = {
        "If you are manufacturing a product, enter the cost of the components which go into making the item.",
        "Or if you are reselling products, enter your whole sale cost for the item or items.",
        "Please note that any values entered after a 0 (zero) value will be ignored.",
        "You may press [F1] for an explanation of 'Unit Costs'.",
        "Enter all component costs:",
        "Total component costs:"};
    std::array<std::string, 6> Results = {
        "A profit will be not be realized until the units sold exceed ",
        "the number of units needed to break even.",
        "If you are selling a service you can use the copy feature to copy the inputs ",
        "and results to the clipboard. Then you can paste them to a word processor to edit as needed.",
        "Units to Break Even  (#):",
        "Sales @ Break-Even:"};
    std::array<std::string, 3> Percentages = {"Fixed Costs as % of Sales:", "Variable Costs as % of Sales:",
                                              "Material Costs as % of Sales:"};
    static TBreakEvenLabels Translated();
    // The page of a cost list.
    const std::array<std::string, 6>& Page(TBreakEvenList list) const;
};

// How a new window starts.
struct TadvBrkEvnOptionsTransferRec {
    TStartSwitches Switches;
    bool operator==(const TadvBrkEvnOptionsTransferRec&) const = default;
};

class TbufBreakEven : public TBufferSettings {
public:
    static inline const char* const kSection = RowSection("TadvBreakEven");
    static constexpr int kRows = kBreakEvenCostCount;
    static constexpr std::size_t kDescriptionLength = 25;

    // settings: where the options are kept; the program's settings when null.
    explicit TbufBreakEven(ISSSettings* settings = nullptr);

    // The start texts and captions, price 0, no totals texts, results 0; the lists as InitCostLists.
    void InitTransferRec();
    // Fifty lines a list, each "Fixed Costs?:", "Variable Costs?:" or "Component Costs?:" with amount 0.
    void InitCostLists();
    void InitOptionsRec() { options_ = {}; }

    const TBreakEvenLabels& Labels() const { return labels_; }
    const TadvBrkEvnTransferClass& TransferRec() const { return rec_; }
    // The price and the five results from the window; captions and totals texts stay the buffer's.
    void SetTransferRec(const TadvBrkEvnTransferClass& values);
    const TadvBrkEvnOptionsTransferRec& OptionsRec() const { return options_; }
    void SetOptionsRec(const TadvBrkEvnOptionsTransferRec& options) { options_ = options; }
    TStartSwitches Switches() const { return options_.Switches; }
    void SetSwitches(const TStartSwitches& s) { options_.Switches = s; }
    // Only the publisher's defaults exist for this adviser: the local and the suite's change nothing.
    void ApplyLocalDefaults() {}
    void ApplyGlobalDefaults() {}
    // What a second window starts from: the other's price, results, totals captions and texts, and its
    // three cost lists, so that its results are the ones its lists give.
    void TakeCalculationFrom(const TbufBreakEven& other);
    void StartFrom(const TbufBreakEven& other) { TakeCalculationFrom(other); }
    // Whether the results and totals texts are those of a calculation (Calculate, or another window's),
    // not the start values or a document's stored ones.
    bool HasResults() const { return hasResults_; }

    const TBreakEvenCostList& Costs(TBreakEvenList list) const { return lists_[list]; }
    // Row 0..49; the description is cut to 25 characters. Rows outside the list raise 124.
    void SetDescription(TBreakEvenList list, int row, const std::string& text);
    void SetAmount(TBreakEvenList list, int row, long double amount);
    // The lines a list counts, as its page says: those before its first amount of 0.
    int CountedRows(TBreakEvenList list) const;

    // Runs the analysis over the counted lines and the price: the five results and the totals texts ("%m":
    // fixed, variable, and the components of all units at break-even). Raises 122 when a unit's components
    // do not cost less than the price, and 124 for a price or amount that is not a finite number; the
    // record then keeps what it held.
    void Calculate();
    // One list's total as the analysis sums it (the component total per unit), also stored as that list's
    // totals text. Runs the whole analysis, so it raises as Calculate does; the results do not change.
    long double SingleTotal(TBreakEvenList list);
    long double ComponentTotalPerUnit() const { return componentPerUnit_; }

    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Title() const { return title_; }
    // The clipboard text of what the record and the lists hold (no calculation), CR LF line ends.
    std::string ClipboardText() const;
    // The printout on a writer of AdviserPageSetup(), in the given font (no calculation).
    void PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const;

    // Writes the ".brk" document with the totals and results of its price and lists (those the record holds
    // when the analysis refuses them); false when it could not be written.
    bool SaveToFile(const std::string& fileName) const;
    // A ".brk" document, else the "brk" 1.1 record file; anything else raises 124 and changes nothing.
    bool LoadFromFile(const std::string& fileName);

    void SaveOptions() const;
    // A missing key keeps the flag held.
    void LoadOptions();
    // The last inputs are the autosave document's alone: the settings keep none.
    void SaveLastCalc() const {}
    void LoadLastCalc() {}

private:
    // The analysis run over the counted lines; raises as Calculate does.
    TadvBreakEven Analyse() const;
    std::string ListHeading(TBreakEvenList list) const;

    TBreakEvenLabels labels_;
    TadvBrkEvnTransferClass rec_;
    TadvBrkEvnOptionsTransferRec options_;
    std::array<TBreakEvenCostList, kBreakEvenListCount> lists_;
    long double componentPerUnit_ = 0;
    bool hasResults_ = false;
    std::string title_;
};
