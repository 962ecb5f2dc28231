/*
 * Builds and runs the window where a rental property's inputs are typed and its yearly cash flows
 * are shown. Values travel in a loop: FormToRecord gathers the fields into the buffer's record,
 * the buffer checks and calculates, and RecordToForm and FillScheduleGrid show the result. Copy
 * and Print go through the same loop, so they work from what is on the screen. The selling price
 * and the annual appreciation exclude each other, and several methods share the work of clearing
 * and locking one of them. The pages and fields must be built before any of these methods runs,
 * because they use the stored widget pointers without testing them.
 */
#include "calculators/advisers_property/rental_calc.h"

#include <QComboBox>
#include <QAction>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/common_types_texts.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/report_view.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/accnt_form.h"
#include "shell/app_info_xml.h"
#include "shell/common_text_ui.h"
#include "shell/ez_num_ed.h"
#include "shell/field_page.h"
#include "shell/page_printing.h"
#include "shell/window_utils_widgets.h"

using platform::ui::q;
using platform::ui::qtr;

namespace rental_calc {

namespace {

constexpr int kHelpTopic = 258, kOptionsHelp = 301;

// Each input's field, in the inputs' order. Outside the United States amounts, rates and counts take the
// country's format, and so does the occupancy, as a whole number; the useful life and the business use keep
// their own. The lists are the buffer's.
std::vector<TFieldRow> InputFields(const TbufRentalAnalysis& b)
{
    const TFieldEdit money = TFieldEdit::Money(9, 2), rate = TFieldEdit::Percent(2, 4).InCountryFormat(),
                     share = TFieldEdit::Percent(3, 0), count = TFieldEdit::Number(3, 0).InCountryFormat(),
                     date = TFieldEdit::Date(), payment = TFieldEdit::List(b.PaymentMethodNames());
    // The position of a row is its key: BuildInputsPage reads rows[input]. A row moved or added
    // without the same change in TRentalInput would give an input the wrong kind of control, and
    // the unchecked casts in Edit and DatePicker would then be invalid.
    return {
        {"oedPrice", 246, money},
        {"oedBusinessUse", 194, share},
        {"oedFV", 49, money},
        {"oedAnnualAppreciation", 278, rate},
        {"oedPV1", 247, money},
        {"oedRate1", 248, rate},
        {"oedNumPmts1", 281, count},
        {"cbxPmtMthd1", 25, payment},
        {"oedPoints1", 283, rate},
        {"oedTaxBracket", 284, rate},
        {"oedMonthlyExpenses", 286, money},
        {"oedAnnualExpenseIncrease", 288, rate},
        {"oedInitialRepairs", 290, money},
        {"oedPropTaxes", 265, money},
        {"oedAnnualPropTaxInc", 266, rate},
        {"oedClosingDate", 275, date},
        {"oedUsefulLife", 276, TFieldEdit::Number(2, 1)},
        {"oedSaleDate", 277, date},
        {"oedSellingCosts", 279, rate},
        {"oedPV2", 251, money},
        {"oedRate2", 250, rate},
        {"oedNumPmts2", 281, count},
        {"cbxPmtMthd2", 25, payment},
        {"oedPoints2", 283, rate},
        {"oedAllowableLosses", 285, money},
        {"oedMonthlyRents", 287, money},
        {"oedAnnualRentInc", 289, rate},
        {"oedOccupancyRate", 291, share.InCountryFormat(TFieldEdit::Mask::WholeNumber)},
        {"oedDepreciationBasis", 292, money},
        {"cbxTaxEffect", 274, TFieldEdit::List(b.TaxEffectNames())},
    };
}

// Both lists are indexed by Page. N_ only marks the titles for translation; qtr translates them
// when the tabs are added.
const char* const kTabs[TcalcRentalAnalysis::kPageCount] = {N_("Inputs"), N_("Schedule"), N_("Options")};
const char* const kPageNames[TcalcRentalAnalysis::kPageCount] = {"pgInputs", "pgSchedule", "pgOptions"};

constexpr int kGridColumns = 7;
// FillScheduleGrid writes its cells in this column order, and the heading breaks and column shares
// are listed in the same order, so a column has to change in all four places.
const char* const kHeaders[kGridColumns] = {N_("Year"),           N_("# of Mos."),           N_("Actual Cash In"),
                                            N_("Actual Cash Out"), N_("Net Tax Effect"),     N_("After Tax Cash Flow"),
                                            N_("Cumulative Cash Flow")};

// Year and months centred, the amounts on the right, the headings centred; nothing is edited.
class TScheduleGridHooks : public platform::ui::GridHooks {
public:
    // Row 0 holds the headings, so it is centred whatever the column; below it only columns 0 and
    // 1 are.
    Qt::Alignment align(int r, int c) override
    {
        return (r == 0 || c < 2 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
    }
    bool editable(int, int) override { return false; }
};

// A heading on two lines, so that the columns keep their shares of the grid: the line breaks after this many
// words.
const int kHeadingWords[kGridColumns] = {1, 2, 1, 1, 2, 2, 1};
// "# of Mos." with a count of 2 becomes "# of" over "Mos.", while "Year" has nothing left for its
// second line and ends in a line break. The minimum keeps the count within a translation that has
// fewer words than the English heading.
QString Heading(int column)
{
    QStringList words = qtr(kHeaders[column]).split(' ');
    const int first = std::min<int>(kHeadingWords[column], static_cast<int>(words.size()));
    return QStringList(words.mid(0, first)).join(' ') + '\n' + QStringList(words.mid(first)).join(' ');
}

}  // namespace

// The callbacks given to the base class capture this but are meant to run later, when the widgets
// exist. The body then builds pages, buttons and layout, and shows the record only at the end.
TcalcRentalAnalysis::TcalcRentalAnalysis(QWidget* owner)
    : TDocumentCalculator(
          owner,
          {.className = "TcalcRentalAnalysis",
           .title = qtr("Rental Income Analysis") + ' ' + qtr("Calculator"),
           .designSize = QSize(648, 578),
           .typeName = _("Rental Analysis"),
           .help = kHelpTopic,
           .optionsHelp = kOptionsHelp,
           .saveQuestion = qtr("The schedule has been modified") + '\n' + qtr("Do you want to save it?") + '\n',
           .fileMenu = {.openCaption = qtr("Open..."),
                        .printCaption = qtr("Print"),
                        .exitCaption = qtr("Exit"),
                        .exitKey = QKeySequence(Qt::Key_Escape),
                        // The account details stored in the document can be edited before every save.
                        .beforeSave =
                            [this] {
                                // The typed values go into the buffer before the account dialog
                                // opens, so the record is up to date by the time the save goes on.
                                FormToRecord();
                                ShowAccountInfoDialog(this);
                            }},
           // A document's caption is the title and its name, without the window's number.
           .documentTitle = qtr("Rental Income Analysis") + ' ' + qtr("Calculator"),
           .startCaption = TStartCaption::Title})
{
    setObjectName(QStringLiteral("TcalcRentalAnalysis"));
    pages_ = new platform::ui::PageControl;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    // The pages stand in the order of the Page values, which makes a tab's index equal to its
    // Page. CurrentPage and ShowPage convert between the two without a lookup.
    QWidget* const built[kPageCount] = {BuildInputsPage(), BuildSchedulePage(), BuildOptionsPage()};
    for (int p = 0; p < kPageCount; ++p) {
        built[p]->setObjectName(QString::fromLatin1(kPageNames[p]));
        pages_->addTab(built[p], qtr(kTabs[p]));
    }
    // Connected only after the tabs are added, because PageArrived uses btnCalc_, which is still
    // null until the command row below is built.
    pages_->arrived = [this](int page) { PageArrived(page); };

    auto* central = new QWidget;
    auto* box = new QVBoxLayout(central);
    box->addWidget(pages_, 1);
    auto* row = new QHBoxLayout;
    btnCalc_ = AddCommandButton(row, this, "btnCalc", qtr("&Calc"), qtr("Calculate [Alt][C]"), 118,
                                [this] { btnCalcClick(); });
    AddCommandButton(row, this, "btnSave", qtr("&Save"), qtr("Save data [Alt][S]"), 388,
                     [this] {
                         // As File, Save: the account dialog first.
                         if (QAction* save = Documents().FileMenuItems().save) save->trigger();
                     });
    AddCommandButton(row, this, "btnOpen", qtr("&Open"), qtr("Load data from disk [Alt][L]"), 358,
                     [this] { Documents().OpenWithDialog(); });
    row->addStretch(1);
    AddCommands(row, {.copy = [this] { btnCopyClick(); },
                      .print = [this] { btnPrintClick(); },
                      .undo = [this] { btnUndoClick(); }});
    // The stretch in the row is an item without a widget, hence the test before the width is
    // limited.
    for (int i = 0; i < row->count(); ++i)
        if (QWidget* b = row->itemAt(i)->widget()) b->setMaximumWidth(62);
    row->setSpacing(4);
    if (auto* print = findChild<QPushButton*>(QStringLiteral("btnPrint"))) print->setToolTip(qtr("Print schedule [Ctrl][P]"));
    box->addLayout(row);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    FinishWindow(pages_, pages_->widget(pgOptions));
    // The first showing needs everything above: RecordToForm writes to the input fields and
    // FillScheduleGrid to the grid.
    RecordToForm();
    FillScheduleGrid();
    // Called directly because no page change has been reported yet; it sets the state of the Calc
    // button and the first focus.
    PageArrived(pgInputs);
}

TcalcRentalAnalysis::~TcalcRentalAnalysis() = default;

// Makes a label and a control for each input and lays them out in two columns of pairs. The local
// build function also stores both pointers, and Field, Edit, DatePicker and the labels' locking
// depend on them later.
QWidget* TcalcRentalAnalysis::BuildInputsPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(8);
    const std::vector<TFieldRow> rows = InputFields(*buffer_);
    auto build = [&](TRentalInput input) -> QWidget* {
        // The input is captured by value, as each callback outlives this call. A change of the
        // appreciation first settles the selling price and only then reports the change.
        const auto [label, field] = controls_.Make(rows[input], q(RentalCaption(input)), this, [this, input] {
            if (input == riAnnualAppreciation)
                AppreciationChanged();
            InputChanged();
        });
        // Leaving the selling price settles the appreciation.
        if (input == riFV)
            field->installEventFilter(this);
        fields_[static_cast<std::size_t>(input)] = field;
        labels_[static_cast<std::size_t>(input)] = label;
        return field;
    };
    QWidget* previous = nullptr;
    // Fifteen rows of two make the thirty inputs. Each input has to occur in kRentalInputRows,
    // since one left out would keep a null field that FormToRecord then dereferences.
    for (int r = 0; r < 15; ++r) {
        const TRentalInputRow& row = kRentalInputRows[r];
        QWidget* left = build(row.left);
        QWidget* right = build(row.right);
        grid->addWidget(labels_[row.left], r, 0, Qt::AlignRight);
        grid->addWidget(left, r, 1);
        grid->addWidget(labels_[row.right], r, 2, Qt::AlignRight);
        grid->addWidget(right, r, 3);
        // The Tab key moves across a row and then down: the right field of one row leads to the
        // left field of the next.
        if (previous) setTabOrder(previous, left);
        setTabOrder(left, right);
        previous = right;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The row after the last field takes the spare height, which keeps the fields together at the
    // top.
    grid->setRowStretch(15, 1);
    return page;
}

QWidget* TcalcRentalAnalysis::BuildSchedulePage()
{
    // The grid gets a pointer to the hooks, so they have to outlive it. One static object can
    // serve every window because it holds no state.
    static TScheduleGridHooks hooks;
    sgCF_ = new platform::ui::StringGrid(nullptr, &hooks);
    sgCF_->setObjectName(QStringLiteral("sgCF"));
    sgCF_->setShape(2, kGridColumns, 1, 0);
    for (int c = 0; c < kGridColumns; ++c) sgCF_->setCell(0, c, Heading(c));
    // Room for the two lines that Heading produces, plus a small margin.
    sgCF_->horizontalHeader()->setFixedHeight(2 * sgCF_->fontMetrics().height() + 6);
    // The seven shares add up to 1.00, so widening one column means narrowing another.
    sgCF_->setColumnFractions({0.10, 0.08, 0.16, 0.16, 0.16, 0.17, 0.17}, 22);
    auto* page = new QWidget;
    (new QVBoxLayout(page))->addWidget(sgCF_);
    return page;
}

QWidget* TcalcRentalAnalysis::BuildOptionsPage()
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    // Has to come first: the form layout below is installed on choices_.LocalDefaults.
    BuildChoices();
    auto* local = new QFormLayout(choices_.LocalDefaults);
    cbxDefaultPmtMthd1_ = DocumentList("cbxDefaultPmtMthd1", buffer_->PaymentMethodNames());
    cbxDefaultTaxEffect_ = LocalDefaultOf(DocumentList("cbxDefaultTaxEffect", buffer_->TaxEffectNames()), "cbxTaxEffect");
    platform::ui::setHelpContext(cbxDefaultPmtMthd1_, 25);
    platform::ui::setHelpContext(cbxDefaultTaxEffect_, 274);
    auto* lPmt = new QLabel(qtr("Payment &Method?:"));
    lPmt->setObjectName(QStringLiteral("lDefaultPmtMthd1"));
    lPmt->setBuddy(cbxDefaultPmtMthd1_);
    auto* lTax = new QLabel(qtr("Tax Effect?:"));
    lTax->setObjectName(QStringLiteral("lDefaultTaxEffect"));
    lTax->setBuddy(cbxDefaultTaxEffect_);
    local->addRow(lPmt, cbxDefaultPmtMthd1_);
    local->addRow(lTax, cbxDefaultTaxEffect_);
    choices_.AddTo(box);
    box->addStretch(1);
    return page;
}

TcalcRentalAnalysis::Page TcalcRentalAnalysis::CurrentPage() const
{
    return static_cast<Page>(pages_->currentIndex());
}

void TcalcRentalAnalysis::ShowPage(Page page) { pages_->setCurrentIndex(page); }

// Calculation can be started by the button only from the Inputs page. Arriving there also moves
// the focus to the price, so a caller that wants another field focused must set it after ShowPage.
void TcalcRentalAnalysis::PageArrived(int page)
{
    btnCalc_->setEnabled(page == pgInputs);
    if (page == pgInputs) Field(riPrice)->setFocus();
}

// Sets the focus itself as well, so that it does not depend on ShowPage causing an arrival when
// the Inputs page is already in front.
void TcalcRentalAnalysis::ShowStartPage()
{
    ShowPage(pgInputs);
    Field(riPrice)->setFocus();
}

void TcalcRentalAnalysis::DocumentShown() { FillScheduleGrid(); }

// The cast is unchecked. It holds only for inputs whose RentalValueKind is neither a date nor a
// choice; DatePicker in turn is for dates alone.
TcoNumEdit* TcalcRentalAnalysis::Edit(TRentalInput input) const { return static_cast<TcoNumEdit*>(Field(input)); }
QDateEdit* TcalcRentalAnalysis::DatePicker(TRentalInput input) const { return static_cast<QDateEdit*>(Field(input)); }

// Takes the form into the record, checks it, and either reports the failed check or calculates and
// moves to the Schedule page. Callers that want to stay on their page must return to it
// themselves.
bool TcalcRentalAnalysis::btnCalcClick()
{
    FormToRecord();
    const TRentalCheck check = buffer_->CheckInputs();
    if (check != TRentalCheck::Ok) {
        // The record is shown again before the message, so that the fields agree with the buffer
        // as the check left it.
        RecordToForm();
        platform::ui::ask(this, platform::ui::Box::Information, q(TbufRentalAnalysis::CheckMessage(check)));
        ShowPage(pgInputs);
        // The price and date checks name their field directly. For any other result the business
        // use decides: at 120 or -5 it gets the focus, while a value from 0 to 100 sends the focus
        // to the occupancy rate.
        const TRentalInput focus = check == TRentalCheck::BothPricesGiven ? riAnnualAppreciation
                                   : check == TRentalCheck::NoPriceGiven  ? riFV
                                   : check == TRentalCheck::SaleDate      ? riSaleDate
                                   : buffer_->TransferRec().BusinessUseValue > 100 ||
                                           buffer_->TransferRec().BusinessUseValue < 0
                                       ? riBusinessUse
                                       : riOccupancyRate;
        // Follows ShowPage, because PageArrived would otherwise take the focus back to the price.
        Field(focus)->setFocus();
        return false;
    }
    {
        // The inner block limits the busy cursor to the calculation itself.
        platform::ui::BusyCursor busy;
        buffer_->Calculate();
    }
    RecordToForm();
    FillScheduleGrid();
    ShowPage(pgSchedule);
    Calculated();
    return true;
}

// Writes the form to the record first, so that Calculated is asked about the inputs now shown. If
// a calculation is needed, btnCalcClick changes the page: to the schedule on success, to the
// inputs on failure.
bool TcalcRentalAnalysis::CalculateWhenChanged()
{
    FormToRecord();
    return buffer_->Calculated() || btnCalcClick();
}

void TcalcRentalAnalysis::btnCopyClick()
{
    switch (CurrentPage()) {
        case pgInputs:
            FormToRecord();
            platform::ui::Clipboard::setText(buffer_->InputsText());
            break;
        case pgSchedule: {
            const Page shown = CurrentPage();
            // When a check fails the clipboard keeps its content and the user stays on the Inputs
            // page, where the field to correct has the focus.
            if (!CalculateWhenChanged()) return;
            ShowPage(shown);
            platform::ui::Clipboard::setText(buffer_->ScheduleText());
            break;
        }
        default: break;
    }
}

// From the Inputs page the inputs are printed as they stand, without a check or a calculation.
// From either other page the schedule report is printed, which needs a current calculation.
void TcalcRentalAnalysis::btnPrintClick()
{
    if (CurrentPage() == pgInputs) {
        FormToRecord();
        const platform::print::QtTextMetrics metrics;
        platform::print::PageWriter w(TbufRentalAnalysis::PageSetup(), metrics);
        const TPrinterFont font = PrinterFontOfSettings();
        // Without application settings the page is taken to be 8.5 wide.
        const double paperWidth = AppInfo ? AppInfo->Float("DefaultPaperWidth") : 8.5;
        buffer_->PrintPage(w, font.name, font.size, paperWidth);
        // Kept in a member so that LastPrintout can still return the pages after the preview.
        printed_ = w.document();
        PreviewPages(this, printed_);
        return;
    }
    const Page shown = CurrentPage();
    if (!CalculateWhenChanged()) return;
    ShowPage(shown);
    // A false answer does not stop the printing; it is only passed on to the report.
    const bool preparedFor = ShowAccountInfoDialog(this);
    // Building the report inside a function called at once ends the busy cursor before the modal
    // preview opens.
    platform::report::PreparedReport report = [&] {
        platform::ui::BusyCursor busy;
        return buffer_->Report(TSeriesReportContext::FromSettings(), preparedFor);
    }();
    platform::report::PrintOptions print;
    print.printer = ChosenPrinter();
    platform::report::previewModal(this, std::move(report), windowTitle(), windowTitle(), print);
}

void TcalcRentalAnalysis::btnResetClick() { Reset(); }

// Shows the record again and so drops what was typed since the last FormToRecord. Calc, Copy and
// Print also take the form into the record, so edits made before one of them are not undone.
void TcalcRentalAnalysis::btnUndoClick() { RecordToForm(); }

void TcalcRentalAnalysis::FormToRecord()
{
    // Works on a copy that starts from the current record, so anything in it that is not an input
    // keeps its value, and the buffer receives all the changes at once.
    TcalcRentalAnalysisTransferClass r = buffer_->TransferRec();
    for (int i = 0; i < kRentalInputCount; ++i) {
        const auto input = static_cast<TRentalInput>(i);
        switch (RentalValueKind(input)) {
            case TRentalValueKind::Date: SetRentalValue(r, input, platform::ui::ToDateTime(DatePicker(input)->date())); break;
            case TRentalValueKind::Choice:
                // A list without a selection has index -1, which is stored as the first choice, 0.
                SetRentalValue(r, input, std::max(0, static_cast<QComboBox*>(Field(input))->currentIndex()));
                break;
            case TRentalValueKind::Count:
            case TRentalValueKind::WholePercent: SetRentalValue(r, input, WholeEditValue(Edit(input))); break;
            default: SetRentalValue(r, input, Edit(input)->NumericValue());
        }
    }
    buffer_->SetTransferRec(r);
}

// Writes the record to the fields inside Filling, so that the two settling methods see IsFilling
// and adjust only the locks, not the values.
void TcalcRentalAnalysis::RecordToForm()
{
    Filling([this] {
        const TcalcRentalAnalysisTransferClass& r = buffer_->TransferRec();
        for (int i = 0; i < kRentalInputCount; ++i) {
            const auto input = static_cast<TRentalInput>(i);
            // Every kind of value comes back as a long double, dates and list positions included,
            // and is converted to what its control takes.
            const long double v = RentalValue(r, input);
            switch (RentalValueKind(input)) {
                case TRentalValueKind::Date: DatePicker(input)->setDate(platform::ui::ToQDate(static_cast<TDateTime>(v))); break;
                case TRentalValueKind::Choice: static_cast<QComboBox*>(Field(input))->setCurrentIndex(static_cast<int>(v)); break;
                default: Edit(input)->SetNumericValue(v);
            }
        }
        // Both run so that each lock fits the new values. A record with a price of 250000 and an
        // appreciation of 3 locks both fields, until SettleBothPrices has run.
        AppreciationChanged();
        SellingPriceLeft();
    });
    // A record holding both a selling price and an appreciation is settled as Calc would settle it, once the
    // opening that showed it has finished, so that the first Calc already calculates.
    const TcalcRentalAnalysisTransferClass& r = buffer_->TransferRec();
    // The flag allows one pending settlement, however often the record is shown before the event
    // loop gets to it. Passing this to the timer drops the call if the window is destroyed first.
    if (r.FVValue != 0 && r.AnnualAppreciationValue != 0 && !settling_) {
        settling_ = true;
        QTimer::singleShot(0, this, [this] {
            settling_ = false;
            platform::ui::guarded(this, [this] { SettleBothPrices(); });
        });
    }
}

void TcalcRentalAnalysis::SettleBothPrices()
{
    const TcalcRentalAnalysisTransferClass& r = buffer_->TransferRec();
    // Tested again because the record may have changed between the queueing and this call, for
    // example through a Calc that already settled it.
    if (r.FVValue == 0 || r.AnnualAppreciationValue == 0) return;
    const TRentalCheck check = buffer_->CheckInputs();
    RecordToForm();
    Documents().MarkModified();
    platform::ui::ask(this, platform::ui::Box::Information, q(TbufRentalAnalysis::CheckMessage(check)));
}

// The analysis takes either a selling price or an appreciation: typing one clears and locks the other.
void TcalcRentalAnalysis::AppreciationChanged()
{
    // Typing 3 sets a price of 250000 to 0 and locks it. Going back to 0 unlocks the price field
    // but does not bring the old price back.
    const bool appreciates = Edit(riAnnualAppreciation)->NumericValue() > 0;
    // A record shown as it stands (a document, the last inputs) keeps both; Calc then says which goes.
    if (appreciates && !IsFilling() && Edit(riFV)->NumericValue() != 0) Edit(riFV)->SetNumericValue(0);
    Field(riFV)->setEnabled(!appreciates);
    labels_[riFV]->setEnabled(!appreciates);
}

// The counterpart of AppreciationChanged, but run when the focus leaves the price instead of at
// each change, so the appreciation is not cleared while a price is still being typed.
void TcalcRentalAnalysis::SellingPriceLeft()
{
    const bool priced = Edit(riFV)->NumericValue() > 0;
    if (priced && !IsFilling() && Edit(riAnnualAppreciation)->NumericValue() != 0)
        Edit(riAnnualAppreciation)->SetNumericValue(0);
    Field(riAnnualAppreciation)->setEnabled(!priced);
    labels_[riAnnualAppreciation]->setEnabled(!priced);
}

// Only looks at the event: the base class still receives it, so the field handles its loss of
// focus as usual.
bool TcalcRentalAnalysis::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == Field(riFV))
        platform::ui::guarded(this, [this] { SellingPriceLeft(); });
    return TCalculatorWindow::eventFilter(watched, event);
}

void TcalcRentalAnalysis::FillScheduleGrid()
{
    const std::vector<TRACFClass>& rows = buffer_->Rows();
    // One row more than the schedule, for the headings; an empty schedule leaves the headings
    // alone.
    sgCF_->setRowCount(static_cast<int>(rows.size()) + 1);
    // Whole amounts, grouped; kept as values until shown.
    const auto amounts = platform::ui::GridValueText::formatFloat("#,##0", platform::text::current());
    sgCF_->setRows(1, static_cast<int>(rows.size()), [&](int k, platform::ui::GridRowWriter& cells) {
        // Grid row 1 shows rows[0], since row 0 is the heading.
        const TRACFClass& r = rows[static_cast<std::size_t>(k - 1)];
        cells.whole(r.Year).whole(r.NoOfMonths);
        for (double amount : {r.CashIn, r.CashOut, r.NetTaxEff, r.AfterTaxCF, r.CumCF})
            cells.value(amount, amounts);
    });
    // Without application settings both switches are off.
    const bool banding = AppInfo && AppInfo->ReadBool("CommonProperties", "ShowAlternatecolorGird", false);
    const bool skinned = AppInfo && AppInfo->ReadBool("CommonProperties", "HasSkinned", false);
    SetGridBanding(*sgCF_, banding, skinned);
}

void TcalcRentalAnalysis::OptionsToForm()
{
    const auto& o = buffer_->OptionsRec();
    cbxDefaultPmtMthd1_->setCurrentIndex(o.DefaultPmtMthd);
    cbxDefaultTaxEffect_->setCurrentIndex(o.DefaultTaxEffect);
}

void TcalcRentalAnalysis::OptionsFromForm()
{
    // Starts from the current options, so those not edited by these two lists are kept. As with
    // the inputs, a list without a selection counts as its first entry.
    auto o = buffer_->OptionsRec();
    o.DefaultPmtMthd = std::max(0, cbxDefaultPmtMthd1_->currentIndex());
    o.DefaultTaxEffect = std::max(0, cbxDefaultTaxEffect_->currentIndex());
    buffer_->SetOptionsRec(o);
}

}  // namespace rental_calc
