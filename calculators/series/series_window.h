// What the three series schedule windows share: the pages "Calculator" and "Schedule", the row of buttons,
// the schedule grid shown whole or by calendar year, Calc, Copy, Undo and the document commands over the
// window's buffer. A window adds its inputs page, how its inputs reach its record and back, and its grid
// columns.
#pragma once

#include <QString>
#include <QStringList>

#include "calculators/series/schedule_buffers.h"
#include "platform/widgets/string_grid.h"
#include "shell/calculator_window.h"

class QPushButton;
class QWidget;
class TDocumentCommands;
namespace platform::ui {
class PageControl;
class YearTabs;
}  // namespace platform::ui

class TSeriesScheduleWindow : public TCalculatorWindow, private platform::ui::GridHooks {
    Q_OBJECT
public:
    ~TSeriesScheduleWindow() override;

    // The caption with the instance number becomes the title of copied and printed output.
    void InitInstance(const TInstanceArgs& args) override;

    platform::ui::StringGrid& Grid() { return *sgCF_; }
    platform::ui::YearTabs& Years() { return *Years_; }
    TDocumentCommands& Documents() { return *documents_; }
    bool Calculated() const { return calculated_; }

    // The commands.
    void btnCalcClick();
    void btnScheduleClick();
    void btnCopyClick();
    void btnUndoClick() { RecToForm(); }
    void SelectYearTab(int index);

protected:
    // title: the caption before the instance number; section: the settings section; ext and description:
    // the document kind.
    TSeriesScheduleWindow(QWidget* owner, const QString& title, const char* section, const char* ext,
                          const char* description);
    // Builds the pages, the buttons and the document commands; the derived window calls it once its buffer
    // exists.
    void Build();

    virtual TSeriesScheduleBuffer& SeriesBuffer() = 0;
    virtual void BuildInputs(QWidget* page) = 0;
    // The inputs page into the buffer's record, and back.
    virtual void FormToRec() = 0;
    virtual void RecToForm() = 0;
    // The buffer's calculation from its record; a coded error raises.
    virtual void CalculateBuffer() = 0;
    virtual QStringList GridTitles() const = 0;
    // Called before the rows are filled, for what a row needs of the lines before it.
    virtual void PrepareRows() {}
    virtual QStringList GridRow(const TTransactionClass& line) const = 0;
    virtual std::vector<double> ColumnFractions() const = 0;
    // The clipboard text of the inputs page, and of the schedule page.
    virtual std::string InputsText() const = 0;
    virtual std::string ScheduleText() const = 0;

    void SetCalculated(bool on);
    void InputChanged();
    void FillGrid();
    void BuildYearTabs();
    void OpenDocument(const QString& path) override;
    void closeEvent(QCloseEvent* event) override;

    static QString Money(long double v);
    static QString Rate(long double percent);
    static QString DateText(TDateTime day);

private:
    bool editable(int r, int c) override;
    Qt::Alignment align(int r, int c) override;

    QString title_;
    const char* section_;
    const char* ext_;
    const char* description_;
    platform::ui::PageControl* pages_ = nullptr;
    platform::ui::StringGrid* sgCF_ = nullptr;
    platform::ui::YearTabs* Years_ = nullptr;
    QPushButton* btnCalc_ = nullptr;
    QPushButton* btnSchedule_ = nullptr;
    TDocumentCommands* documents_ = nullptr;
    bool calculated_ = false;
};
