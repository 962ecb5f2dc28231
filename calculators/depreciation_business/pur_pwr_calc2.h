// The purchasing power window: the amount and the span on top, every year's inflation rate in a grid of three
// year/rate pairs a row, documents through the File menu, the start-up choices on the Options page.
#pragma once

#include <memory>
#include <string>

#include "calculators/depreciation_business/general_buffers.h"
#include "shell/document_calculator.h"

class QAction;
class TcoNumEdit;
namespace platform::ui {
class StringGrid;
}

// The purchasing power model as a document window keeps it: its options in the program's settings, and its
// last calculation in the autosave document alone, so the stored inputs are nothing of their own.
class TPurPwrDocument : public TbufPurchasingPower {
public:
    TPurPwrDocument();

    void LoadOptions();
    void SaveOptions() const;
    TStartSwitches Switches() const { return Options(); }
    void SetSwitches(const TStartSwitches& s);
    void LoadLastCalc() {}
    void SaveLastCalc() const {}
    void SaveToFile(const std::string& path) const { SaveFile(path); }
    // The document or an older record; raises 601 for anything else, with nothing changed.
    bool LoadFromFile(const std::string& path);
    // The publisher's inputs for this year, with the built-in rates.
    void InitTransferRec();
    void ApplyLocalDefaults() { LocalDefaults(); }
    // The initial amount of the suite's common values.
    void ApplyGlobalDefaults();
    void StartFrom(const TPurPwrDocument& other) { SetData(other.Data()); }
};

class TcalcPurPwr : public TDocumentCalculator<TPurPwrDocument> {
    Q_OBJECT
public:
    explicit TcalcPurPwr(QWidget* owner = nullptr);
    ~TcalcPurPwr() override;

    TPurPwrDocument& Buffer() { return *buffer_; }
    platform::ui::StringGrid& Grid() { return *grid_; }

    void btnCalcClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnUndoClick();
    // The two Preferences commands after their question.
    void ClearRates();
    void ResetRates();
    // The grid's rows for the span shown: a heading row and one row for every three years.
    void UpdateTable();

protected:
    void FormToRecord() override;
    void RecordToForm() override;
    void OptionsToForm() override;
    void OptionsFromForm() override;
    void DocumentShown() override;
    void ShowStartPage() override;
    void Print() override { btnPrintClick(); }

private:
    class GridHooks;
    void FillRateGrid();
    void YearsChanged();
    void AddPreferences();
    // A reversed span is no calculation to keep: the window stays open to have it put right.
    void CheckSpanAtClose() const;

    std::unique_ptr<GridHooks> hooks_;
    TFieldPage<TPurPwrValues, TPurPwrOptions> fields_;
    TcoNumEdit *oedFirstYear_ = nullptr, *oedLastYear_ = nullptr;  // the span's fields, from the table
    platform::ui::StringGrid* grid_ = nullptr;
    QAction* mnuTabSetting_ = nullptr;
    int firstIndex_ = 0;  // the table entry of the first year
};
