// The cash-flow window's schedule page and output commands: the classic report in the pane with its page
// navigation, Print, Print Preview, Totals, Balance, APR Detail and Print Chart, each asking to calculate
// first where an unknown is left.
#include <algorithm>

#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "calculators/amortization/apr_detail_form.h"
#include "calculators/amortization/apr_detail_values.h"
#include "calculators/amortization/apr_disclosure_form.h"
#include "cashflow/qledger_apr_disclosure.h"
#include "cashflow/qledger_front.h"
#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_rules.h"
#include "cashflow/qledger_excel_report.h"
#include "cashflow/qledger_fonts.h"
#include "cashflow/qledger_header_footer.h"
#include "cashflow/qledger_layout_support.h"
#include "cashflow/qledger_schedule_report.h"
#include "cashflow/qledger_word_report.h"
#include "cashflow/qledger_xml_export.h"
#include "platform/calendar.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/export_place.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/report_view.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"
#include "shell/page_printing.h"

using namespace qledger_ui;

// Builds the schedule page and carries out the commands that turn the document into a report on
// screen, on the printer or in a file. Print, preview and Office export first run
// CalculateUnknowns and stop when it returns false; ShowSchedule puts what prepareReport returns
// into frxPreview_ without calculating. Paging runs through goToPage, which clamps the number, and
// updatePageButtons, which makes the page box and arrows follow the pane. This method has to run
// before the paging methods and the wheel handler, which use its widgets without a null check.
void TQLedgerFront::buildSchedulePage(QWidget* page)
{
    // The schedule's commands and preview stand in one frame without a caption.
    auto* frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("gbAmortSchedule"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    auto* buttons = new QHBoxLayout;
    // The capture is by reference, so a button goes into whichever row `buttons` points to at the
    // time; the same helper fills the second row once `buttons` is reassigned. A null fn, as for
    // btnSetup, gives a disabled button.
    auto button = [&](const char* name, const QString& caption, std::function<void()> fn) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        if (fn)
            connect(b, &QPushButton::clicked, this, [this, fn = std::move(fn)] { platform::ui::guarded(this, fn); });
        else
            b->setEnabled(false);
        return b;
    };
    button("btnPrintSchedule", qtr(N_("&Print")), [this] { PrintSchedule(); })->setToolTip(qtr(N_("Report layout options.")));
    button("btnSetup", qtr(N_("&Setup")) + QStringLiteral("..."), nullptr)->setToolTip(qtr(N_("Report layout options.")));
    button("btnHeader", qtr(N_("&Header/Footer")) + QStringLiteral("..."), [this] { HeaderFooterCommand(); })->setToolTip(qtr(N_("Enter custom headers or footers.")));
    button("btnFonts", qtr(N_("&Fonts")) + QStringLiteral("..."), [this] { FontsCommand(); });
    button("btnTotals", qtr(N_("&Totals")), [this] { TotalsCommand(); });
    button("btnExcel", qtr(N_("To &Excel")), [this] { ExportToOffice(true); });
    button("btnWord", qtr(N_("To &Word")), [this] { ExportToOffice(false); });
    buttons->addStretch(1);
    layout->addLayout(buttons);
    buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnFirst_ = button("btnFirst", QStringLiteral("|<"), [this] { goToPage(1); });
    btnFirst_->setToolTip(qtr(N_("First Year or All")));
    btnPrev_ = button("btnPrev", QStringLiteral("<"), [this] { goToPage(frxPreview_->page() - 1); });
    btnPrev_->setToolTip(qtr(N_("Goto Prior Year [Ctrl][PgUp]")));
    edtPageNo_ = new QLineEdit;
    edtPageNo_->setObjectName(QStringLiteral("edtPageNo"));
    edtPageNo_->setFixedWidth(48);
    edtPageNo_->setAlignment(Qt::AlignRight);
    edtPageNo_->setMaxLength(3);
    // A 0 in the mask permits a digit but does not require one, so the box can be left empty.
    // toInt then gives 0, and the handler below puts the current page number back.
    edtPageNo_->setInputMask(QStringLiteral("000"));
    buttons->addWidget(edtPageNo_);
    // editingFinished comes on Enter and also when the box loses focus, so clicking elsewhere
    // moves to the typed page too. With 5 pages, typing 12 shows page 5.
    connect(edtPageNo_, &QLineEdit::editingFinished, this, [this] {
        platform::ui::guarded(this, [&] {
            const int wanted = edtPageNo_->text().trimmed().toInt();
            // 0 is no page: the page shown stays.
            if (wanted > 0)
                goToPage(wanted);
            else
                updatePageButtons();
        });
    });
    btnNext_ = button("btnNext", QStringLiteral(">"), [this] { goToPage(frxPreview_->page() + 1); });
    btnNext_->setToolTip(qtr(N_("Goto Next Year [Ctrl][PgDn]")));
    btnLast_ = button("btnLast", QStringLiteral(">|"), [this] { goToPage(frxPreview_->pageCount()); });
    btnLast_->setToolTip(qtr(N_("Goto Last Year")));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    frxPreview_ = new platform::report::ReportPane;
    frxPreview_->setObjectName(QStringLiteral("frxPreview"));
    // The box and arrows also follow page changes that did not come from these buttons.
    connect(frxPreview_, &platform::report::ReportPane::pageChanged, this, [this](int) { updatePageButtons(); });
    layout->addWidget(frxPreview_, 1);
    // Has to stay last: it reads the pane and sets the box and all four arrows. The click handlers
    // could be connected earlier because they read frxPreview_ only when they run.
    updatePageButtons();
}

// A wheel turn that no control took scrolls the schedule, whichever page shows.
void TQLedgerFront::wheelEvent(QWheelEvent* event)
{
    // angleDelta counts eighths of a degree, so one notch of an ordinary mouse wheel passes 120,
    // with the sign giving the direction.
    frxPreview_->scrollBy(event->angleDelta().y());
    event->accept();
}

// Callers may pass a number out of range: "<" on page 1 asks for 0 and gets 1, and ">" on the last
// page gets the last page again.
void TQLedgerFront::goToPage(int page)
{
    // An empty pane would give std::clamp an upper bound below its lower one, which is undefined
    // behaviour, so the count is at least 1.
    const int count = std::max(1, frxPreview_->pageCount());
    frxPreview_->setPage(std::clamp(page, 1, count));
    // Called directly because a typed number may clamp to the page already shown; the box must
    // then still change from 12 back to 5.
    updatePageButtons();
}

// Takes the page from the pane and not from what was asked for, so the box shows where the pane
// really is. On page 1 of 3 the forward arrows are on and the backward ones off. setText does not
// emit editingFinished, so this cannot start another page change.
void TQLedgerFront::updatePageButtons()
{
    const int page = frxPreview_->page(), count = frxPreview_->pageCount();
    // A pane without pages counts as one page.
    edtPageNo_->setText(QString::number(std::max(1, page)));
    btnNext_->setEnabled(count > page);
    btnLast_->setEnabled(count > page);
    btnPrev_->setEnabled(page > 1);
    btnFirst_->setEnabled(page > 1);
}

// One of three signs is enough: the rate editor's text, or a refused verdict from UnknownConflict
// for 3 or for 4. The rate test looks for the literal word "Unknown" in the formatted text, so it
// depends on the editor going on to show exactly that word.
bool TQLedgerFront::HasUnknown() const
{
    return edtNominalRate_->GetFormattedText().contains(QLatin1String("Unknown")) ||
           qledger_rules::UnknownConflict(*document_, 3, 0).Refused() ||
           qledger_rules::UnknownConflict(*document_, 4, 0).Refused();
}

// Returns true without a question when nothing is unknown. Any answer but Yes, closing the box
// included, returns false. After a calculation the state is tested again, because CalculateCommand
// reports no result here and may leave an unknown behind.
bool TQLedgerFront::askToCalculate(const QString& question)
{
    if (!HasUnknown())
        return true;
    if (platform::ui::ask(this, platform::ui::Box::Confirmation, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    CalculateCommand();
    return !HasUnknown();
}

// The pane, the printer and the preview all get their report here and differ only in the template
// passed in. They share reportModel_, and without a reportStyle_ the classic style is used.
platform::report::PreparedReport TQLedgerFront::prepareReport(platform::report::Template& report)
{
    platform::ui::BusyCursor busy;
    // Set again on every run, so a changed option shows in the next report. Without AppInfo the
    // shading is off.
    reportModel_->RowShading = AppInfo && AppInfo->Bool("ShowAlternateColor");
    return RunScheduleReport(report, *document_, *reportModel_, annualRateValue_, platform::calendar::now(),
                             platform::text::current(), reportStyle_ ? *reportStyle_ : kClassicReportStyle);
}

// Shows the figures as the document holds them; a caller that needs fresh ones calculates first,
// as HeaderFooterCommand does. It returns to page 1 and takes the keyboard focus, and does nothing
// without a template.
void TQLedgerFront::ShowSchedule()
{
    if (!scheduleTemplate_)
        return;
    frxPreview_->setReport(prepareReport(*scheduleTemplate_));
    goToPage(1);
    frxPreview_->setFocus();
}

void TQLedgerFront::PrintSchedule()
{
    // The template is tested first, so nothing is calculated when there is nothing to print. The
    // calculation must come before prepareReport, which reads the document.
    if (!previewTemplate_ || !CalculateUnknowns())
        return;
    platform::report::PrintOptions options;
    options.printer = ChosenPrinter();
    platform::report::printReport(this, prepareReport(*previewTemplate_), options);
}

void TQLedgerFront::PrintPreview()
{
    if (!previewTemplate_ || !CalculateUnknowns())
        return;
    platform::report::PrintOptions options;
    options.printer = ChosenPrinter();
    // Only the first 50 characters of the label are passed, and a line break counts as one of
    // them.
    platform::report::previewModal(this, prepareReport(*previewTemplate_), windowTitle(),
                                   memLabel_->toPlainText().left(50), options);
}

void TQLedgerFront::AprDetailCommand()
{
    if (!document_->APRInfo) {
        platform::ui::ask(this, platform::ui::Box::Information,
                          qtr(N_("APR not calculated.")) + QStringLiteral("\r\r") + qtr(N_("On 'Report Setup' [F7], turn on APR Information")));
        return;
    }
    TAprDetailValues values;
    const TAprDetail detail = document_->GetAprDetail();
    // std::copy does not check for room: Values must hold at least as many elements as TAprDetail.
    std::copy(detail.begin(), detail.end(), values.Values.begin());
    TfrmAPRDetail dialog(this);
    dialog.Execute(values);
}

void TQLedgerFront::HeaderFooterCommand()
{
    if (!EditLayout<TfrmHeaderFooter>(this, *document_))
        return;
    // The templates go to store_ at once, apart from the schedule's own file.
    document_->SaveHeaderFooterTemplates(store_);
    // The texts are saved with the schedule; the figures stay as calculated.
    modified_ = true;
    // The pane is rebuilt now only if the schedule tab is in front and the calculation succeeds;
    // otherwise the change is just marked as unsaved.
    if (pgcInputs_->currentIndex() == 1 && CalculateUnknowns()) {
        ShowSchedule();
        RefreshGrid();
    }
}

// Rebuilds the pane whichever tab is in front, and does not calculate first.
void TQLedgerFront::FontsCommand()
{
    if (!EditLayout<TfrmFonts>(this, *document_))
        return;
    modified_ = true;
    ShowSchedule();
}

void TQLedgerFront::AprDisclosureCommand()
{
    // APRInfo, the switch tested here, and AprInfo, the record edited below, are two members that
    // differ only in case.
    if (!document_->APRInfo || !CalculateUnknowns())
        return;
    // The dialog works on copies, so a cancelled edit leaves the document as it was.
    TfrmAprInfoTransferClass record = document_->AprInfo;
    int lateCharge = document_->LateChargeKind;
    // The document keeps no loan details of its own for the dialog: it shows the borrower and creditor only.
    if (!EditAprInfo(this, record, TLoanRec{}, &lateCharge))
        return;
    document_->SetAprInfo(record);
    document_->LateChargeKind = static_cast<std::uint8_t>(lateCharge);
    modified_ = true;
    // The lambda limits the busy cursor to preparing the report; it is gone before the modal
    // preview opens.
    platform::report::PreparedReport report = [&] {
        platform::ui::BusyCursor busy;
        return PrintAprDisclosure(*document_, platform::calendar::today());
    }();
    platform::report::previewModal(this, std::move(report), qtr(N_("APR Disclosure")), qtr(N_("APR Disclosure")));
}

void TQLedgerFront::PrintChartCommand(const QString& pdfFile)
{
    if (pgcInputs_->currentIndex() != 2) {
        platform::ui::ask(this, platform::ui::Box::Information, qtr(N_("Please select a chart before printing.")));
        return;
    }
    // The order must match the tabs of pgCharts_, whose index picks the chart. The clamp below
    // turns an index of -1 into the first chart.
    platform::chart::Chart* charts[] = {chtPIAllocation_, chtPIAllocationPct_, chtRunningTotals_};
    platform::chart::PrintOptions options;
    options.printer = ChosenPrinter();
    options.pdfFile = pdfFile;
    charts[std::clamp(pgCharts_->currentIndex(), 0, 2)]->print(options);
}

void TQLedgerFront::ExportToOffice(bool spreadsheet)
{
    if (!CalculateUnknowns())
        return;
    platform::ui::ExportRequest request;
    request.folder = q(document_->DefaultDirectory);
    // Only the label's first line is used: "Loan A" followed by a line "Draft" gives "Loan A".
    request.label = memLabel_->toPlainText().section(QChar('\n'), 0, 0);
    request.fallbackName = QStringLiteral("Schedule1");
    request.extension = spreadsheet ? QStringLiteral("xlsx") : QStringLiteral("docx");
    request.filter = spreadsheet ? qtr(N_("Excel workbooks (*.xlsx)")) : qtr(N_("Word documents (*.docx)"));
    // The busy cursor sits inside the callback, so it covers the writing of the file and not the
    // steps before it.
    platform::ui::exportAndOpen(this, request, [this, spreadsheet](const std::string& path) {
        platform::ui::BusyCursor busy;
        if (spreadsheet)
            ExportScheduleToExcel(*document_, path, platform::calendar::now());
        else
            ExportScheduleToWord(*document_, path, platform::calendar::now());
    });
}

void TQLedgerFront::ExportScheduleCommand(const QString& chosen)
{
    if (!askToCalculate(qtr(N_("You must calculate for unknown values before exporting.  Would you like to calculate for unknowns now?"))))
        return;
    // The extension is compared in upper case: "loan.qj1" gives 1, while other extensions, or
    // none, give 2.
    document_->ScheduleFileFormat = QString::fromStdString(std::filesystem::path(fileName_).extension().string()).toUpper() ==
                                            QStringLiteral(".QJ1")
                                        ? 1
                                        : 2;
    // Not a repeat of the question above: askToCalculate returns true without calculating when no
    // unknown is left, so this call is what guards the export in that case.
    if (!CalculateUnknowns())
        return;
    // A path handed in skips the file dialog.
    QString path = chosen;
    if (path.isEmpty()) {
        QFileDialog dialog(this, qtr(N_("Export Schedule")), q(document_->DefaultDirectory));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("XML (*.xml)"));
        // A name typed without an extension gets .xml.
        dialog.setDefaultSuffix(QStringLiteral("xml"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        path = dialog.selectedFiles().front();
    }
    platform::ui::BusyCursor busy;
    ExportScheduleXml(*document_, S(path));
}
