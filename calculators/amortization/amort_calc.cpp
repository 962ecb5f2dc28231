/*
 * Runs the amortization window: the loan inputs, the schedule grid with its year tabs and totals,
 * the options page, and the dialogs that work on a finished schedule. GetInputs carries the fields
 * into the buffer, the buffer solves, and ShowInputs and the grid show the result. Calc builds a
 * schedule from the inputs, while ReCalc solves the existing lines again after an edit. A changed
 * input drops the lines and SetCalculated hides what depends on them. Code that writes to the
 * fields must do so inside Filling, or its own changes would count as the user's and discard the
 * schedule.
 */
#include "calculators/amortization/amort_calc.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculators/amortization/amort_adjustments_form.h"
#include "calculators/amortization/amort_balloon_form.h"
#include "calculators/amortization/amort_charts_form.h"
#include "calculators/amortization/amort_details_form.h"
#include "calculators/amortization/amort_int_only_form.h"
#include "calculators/amortization/amort_one_time_fees_form.h"
#include "calculators/amortization/amort_set_form.h"
#include "calculators/amortization/amort_summary_form.h"
#include "calculators/amortization/amort_trans_detail_form.h"
#include "shell/dialog_helpers.h"
#include "calculators/amortization/apr_detail_form.h"
#include "calculators/amortization/apr_detail_values.h"
#include "calculators/amortization/apr_disclosure_form.h"
#include "core/common_types.h"
#include "core/common_win32.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/report_view.h"
#include "platform/widgets/window_behaviour.h"
#include "platform/widgets/year_tabs.h"
#include "shell/app_info_xml.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"
#include "shell/window_utils_widgets.h"

using namespace dialog_ui;
using platform::ui::Box;

namespace {

constexpr int kDefaultWidth = 648, kDefaultHeight = 578;
// Indexed by fresh_: red for 0, green for 1.
const QColor kMarkerColors[2] = {QColor(Qt::red), QColor(0, 128, 0)};

// One hook for the whole process, shared by the windows of this class.
TcalcAmort::PreviewHook gPreviewHook;

// The order of the grid's columns. FillGrid writes its cells in this order, and the column
// fractions and the header texts follow it too.
enum Col { cNo, cDate, cPayment, cPrincipal, cInterest, cBalance };

QString Money(long double v) { return q(platform::text::format("%.2m", {v})); }

// The grid writes its amounts and rates in the user's format ("0.00", "0.000") and reads them, and what its
// editor gives back, through the one display reader in that same format. Empty for a text that is no number.
std::optional<double> CellNumber(const QString& text)
{
    return ReadDisplayedNumber(text.toStdString(), platform::text::current());
}

// The decimals a cell of the Payment column shows: a rate's three, an amount's two.
int ShownDecimals(const TTransactionClass* t) { return t && t->Kind == ckRateChange ? 3 : 2; }

// The number beside a line is the count of carriage returns put after it, so the larger counts set
// the paragraphs apart. The lines are translated one by one, which makes each source text a key of
// its own.
QString ForceNotice()
{
    static const std::pair<const char*, int> lines[] = {
        {N_("\"Force Calculation\" under \"Preferences\" is not checked."), 3},
        {N_("Therefore, your entered \"Amount of Loan\", \"Initial Periods\", \"Initial"), 2},
        {N_("Rate\" and \"Periodic Payment\" will be used rather than the last"), 2},
        {N_("unknown input being calculated."), 3},
        {N_("Do you want the last unknown input to be recalculated?"), 3},
        {N_("Answer \"Yes\" to set \"Force Calculation\" to true."), 3},
        {N_("Answer \"No\" to use your entered values."), 3},
        {N_("This message will be shown one time or the first"), 2},
        {N_("time after 'Force Calculation' has been turned off."), 2}};
    QString text;
    for (const auto& [line, breaks] : lines)
        text += qtr(line) + QString(breaks, QChar('\r'));
    return text;
}

QComboBox* NewList(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMaxVisibleItems(20);
    return c;
}

// Signals are blocked because a changed index would otherwise reach InputChanged and discard the
// schedule. The index is held within -1 and count - 1: an index of 7 in a list of 5 selects the
// last item, and an empty list ends with -1, no selection.
void Fill(QComboBox* box, const std::vector<std::string>& items, int index)
{
    const QSignalBlocker block(box);
    // Every Calc shows the same lists again: a list that holds them already is kept.
    bool same = box->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < box->count(); ++i)
        same = box->itemText(i) == q(items[static_cast<std::size_t>(i)]);
    if (!same) {
        box->clear();
        for (const std::string& s : items)
            box->addItem(q(s));
    }
    box->setCurrentIndex(std::clamp(index, -1, box->count() - 1));
}

QString Title() { return qtr(N_("Amortization")) + QStringLiteral(" ") + qtr(N_("Schedule")); }

}  // namespace

void TcalcAmort::SetPreviewHook(PreviewHook hook) { gPreviewHook = std::move(hook); }

// With a hook set, the report goes to the hook and no modal window opens. The report is moved only
// on the other path, so the hook sees it whole.
void TcalcAmort::Preview(platform::report::PreparedReport report, const QString& title, const QString& suggestedName)
{
    if (gPreviewHook) {
        gPreviewHook(report, title);
        return;
    }
    platform::report::previewModal(this, std::move(report), title, suggestedName);
}

// The pages and menus are built before the final SetCalculated(false), because that call looks up
// the buttons and actions by their object names. The base receives the window's texts, help topic
// and menu rules as one declaration.
TcalcAmort::TcalcAmort(QWidget* owner)
    : TDocumentCalculator(
          owner,
          {.className = "TcalcAmort",
           .title = Title(),
           .designSize = QSize(kDefaultWidth, kDefaultHeight),
           .typeName = "AMORT",
           .saveTypeName = S(qtr(N_("Amortization Schedule"))),
           .help = 110,
           .saveQuestion = qtr(N_("There is an active unsaved loan.")) + QStringLiteral("\r\n\r\n") +
                           qtr(N_("Do you want to save it?")) + QStringLiteral("\r\n\r"),
           .saveFailed = qtr(N_("This loan was not saved.")),
           .fileMenu = {.openName = "mnuOpen",
                        .exitKey = QKeySequence(Qt::Key_Escape),
                        // The loan details are asked before a save to the document, not before Save As.
                        .beforeSaveCommand = [this] { AskLoanDetailsBeforeSave(); },
                        .afterSaveAs = [](QMenu* file) { file->addSeparator(); }},
           .preferencesCaption = qtr(N_("Preference&s")),
           .documentTitle = Title(),
           .askOnlyForNamedDocument = true,
           .sayUnreadableLastCalc = false,
           .startCaption = TStartCaption::TitleAfterAutosave,
           .helpOnMenuBar = true,
           .documentIsCalculated = true,
           .barItems = {{qtr(N_("Charts")), "mnuCharts", 207, [this] { mnuChartsClick(); }}}})
{
    setObjectName(QStringLiteral("calcAmort"));
    pages_ = new platform::ui::PageControl(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    auto* calc = new QWidget;
    calc->setObjectName(QStringLiteral("tsCalculator"));
    auto* opts = new QWidget;
    opts->setObjectName(QStringLiteral("tsOptions"));
    pages_->addTab(calc, qtr(N_("Calculator")));
    pages_->addTab(opts, qtr(N_("Options")));
    BuildCalculatorPage(calc);
    BuildOptionsPage(opts);
    setCentralWidget(pages_);

    // The status bar: the days in year, the acceleration method, the last line, and the simple text.
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    for (std::size_t i = 0; i < status_.size(); ++i) {
        // Panels 0 to 2 get their widths from ResizeStatusPanels; panel 3, the simple text, is the
        // only one with a stretch and takes up the rest.
        status_[i] = new QLabel(statusBar());
        status_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusBar()->addWidget(status_[i], i == 3 ? 1 : 0);
    }
    status_[3]->setText(qtr(N_("Enter a Zero for the unknown value.")));

    BuildMenus();
    FinishWindow(pages_, opts);
    platform::ui::KeyPreview::enterMovesToNextField(this);
    setMinimumSize(560, 480);
    SetCalculated(false);
}

TcalcAmort::~TcalcAmort()
{
    // The inputs lose their focus while the base window takes them down: no handler may reach this
    // window's members by then.
    for (const char* name : {"amortFocus", "amortBlur"})
        if (auto* f = findChild<platform::ui::WindowFilter*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
            f->fn = nullptr;
}

void TcalcAmort::BuildCalculatorPage(QWidget* page)
{
    auto* inputs = new QGridLayout;
    inputs->setHorizontalSpacing(6);
    inputs->setVerticalSpacing(3);
    oedPV_ = NewNumEdit(page, "oedPV", NumKind::Amount);
    oedNumPmts_ = NewNumEdit(page, "oedNumPmts", NumKind::Count);
    new PeriodsGuard(oedNumPmts_);
    oedRate_ = NewNumEdit(page, "oedRate", NumKind::Percent);
    oedPmt_ = NewNumEdit(page, "oedPmt", NumKind::Amount);
    oedPoints_ = NewNumEdit(page, "oedPoints", NumKind::Percent);
    oedPV_->AcceptNegatives = oedPmt_->AcceptNegatives = oedNumPmts_->AcceptNegatives = false;
    // Five digits are enough for 65535, the largest count GetInputs hands on.
    for (TEzEditFormat* f : {&oedNumPmts_->EditFormat(), static_cast<TEzEditFormat*>(&oedNumPmts_->DisplayFormat())})
        f->SetDigits(5);
    oedOrgDate_ = NewDatePicker(page, "oedOrgDate");
    oedFirstPmtDate_ = NewDatePicker(page, "oedFirstPmtDate");
    cbxPYR_ = NewList(page, "cbxPYR");
    cbxCmpPYR_ = NewList(page, "cbxCmpPYR");
    cbxAmortMthd_ = NewList(page, "cbxAmortMthd");
    // Controls, help contexts and the buffer's first ten captions share one index. An entry moved
    // in one of them has to move in the others, and in the left and right lists below that place
    // them on the page.
    QWidget* controls[10] = {oedPV_, oedNumPmts_, oedRate_, oedPmt_, oedOrgDate_, oedFirstPmtDate_,
                             cbxPYR_, cbxCmpPYR_, oedPoints_, cbxAmortMthd_};
    const int contexts[10] = {1, 411, 81, 11, 112, 113, 16, 13, 70, 12};
    for (int i = 0; i < 10; ++i) {
        captions_[static_cast<std::size_t>(i)] = new QLabel(q(buffer_->Inputs.Captions[static_cast<std::size_t>(i)]), page);
        captions_[static_cast<std::size_t>(i)]->setBuddy(controls[i]);
        // The first three letters of the control's name give way to "lbl": oedRate gets lblRate,
        // cbxPYR gets lblPYR.
        captions_[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("lbl") + controls[i]->objectName().mid(3));
        platform::ui::setHelpContext(controls[i], contexts[i]);
        controls[i]->setMinimumWidth(130);
    }
    lblRate_ = captions_[2];
    // The order is that of KindSolved less one: amount, periods, rate, payment. ShowMarkers
    // depends on it, while the places on the page are set one by one below.
    const char* markNames[4] = {"lblPVMark", "lblNumPmtsMark", "lblRateMark", "lblPmtMark"};
    for (std::size_t i = 0; i < 4; ++i) {
        markers_[i] = new QLabel(QStringLiteral("*"), page);
        markers_[i]->setObjectName(QString::fromLatin1(markNames[i]));
        QFont f = markers_[i]->font();
        f.setBold(true);
        markers_[i]->setFont(f);
        markers_[i]->setFixedWidth(10);
        markers_[i]->setVisible(false);
    }
    // Two columns: amount, rate, origination date, payment period, points | periods, payment, first date,
    // compounding, method.
    const int left[5] = {0, 2, 4, 6, 8}, right[5] = {1, 3, 5, 7, 9};
    // Grid columns 0 and 1 take the left caption and field, 3 and 4 the right ones; columns 2 and
    // 5 are left for the asterisks.
    for (int row = 0; row < 5; ++row) {
        inputs->addWidget(captions_[static_cast<std::size_t>(left[row])], row, 0);
        inputs->addWidget(controls[left[row]], row, 1);
        inputs->addWidget(captions_[static_cast<std::size_t>(right[row])], row, 3);
        inputs->addWidget(controls[right[row]], row, 4);
    }
    inputs->addWidget(markers_[0], 0, 2);
    inputs->addWidget(markers_[2], 1, 2);
    inputs->addWidget(markers_[1], 0, 5);
    inputs->addWidget(markers_[3], 1, 5);
    inputs->setColumnStretch(1, 1);
    inputs->setColumnStretch(4, 1);
    TabDownColumns(*inputs);

    sgTrans_ = new platform::ui::StringGrid(page, this);
    sgTrans_->setObjectName(QStringLiteral("sgTrans"));
    // Only the header row is real so far; FillGrid sets the row count once there are lines.
    sgTrans_->setShape(2, 6, 1, 0);
    platform::ui::GridOptions go;
    go.rangeSelect = true;
    go.showSelection = false;
    go.userResize = true;
    sgTrans_->setOptions(go);
    sgTrans_->setColumnFractions({0.10, 0.17, 0.19, 0.18, 0.18, 0.18}, 22);
    QFont cells(QStringLiteral("Courier New"));
    cells.setPixelSize(12);
    QFont titles(QStringLiteral("Arial"));
    titles.setPixelSize(12);
    sgTrans_->setFonts(cells, titles);
    sgTrans_->setBodyRowHeight(19);
    sgTrans_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgTrans_->setToolTip(QStringLiteral("   ") + qtr(N_("Double click for details...")) + QStringLiteral("\r\n") + qtr(N_("when 'All' year tab is selected.")));
    sgTrans_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sgTrans_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        platform::ui::guarded(this, [&] { GridPopup(at); });
    });

    Years_ = new platform::ui::YearTabs(page);
    Years_->setObjectName(QStringLiteral("Years"));
    Years_->setToolTip(qtr(N_("Select fiscal year ending.")));
    Years_->installKeys(this);
    connect(Years_, &QTabBar::currentChanged, this, [this](int i) { platform::ui::guarded(this, [&] { SelectYearTab(i); }); });

    totals_ = new QWidget(page);
    totals_->setObjectName(QStringLiteral("pnlTotals"));
    auto* tl = new QGridLayout(totals_);
    tl->setVerticalSpacing(0);
    auto* annual = new QLabel(q(buffer_->Inputs.Captions[10]), totals_);
    annual->setObjectName(QStringLiteral("lblAnnualTotals"));
    auto* running = new QLabel(q(buffer_->Inputs.Captions[14]), totals_);
    running->setObjectName(QStringLiteral("lblRunningTotals"));
    tl->addWidget(annual, 0, 0);
    tl->addWidget(running, 1, 0);
    const char* totalNames[6] = {"lblAnnualPmt", "lblAnnualPrin", "lblAnnualInt",
                                 "lblRunningPmt", "lblRunningPrin", "lblRunningInt"};
    // The first three labels make up the annual row and the last three the running row: label 4
    // goes to row 1, column 2. ShowTotals fills them in the same order.
    for (std::size_t i = 0; i < 6; ++i) {
        totalLabels_[i] = new QLabel(totals_);
        totalLabels_[i]->setObjectName(QString::fromLatin1(totalNames[i]));
        totalLabels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f(QStringLiteral("Courier New"));
        f.setPixelSize(12);
        totalLabels_[i]->setFont(f);
        totalLabels_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        tl->addWidget(totalLabels_[i], static_cast<int>(i / 3), static_cast<int>(i % 3) + 1);
    }
    // The three amounts stand under the grid's Payment, Principal and Interest columns (its fractions in
    // percent, the balance column left empty, the scroll bar's width kept at the right).
    const int stretch[5] = {27, 19, 18, 18, 18};
    for (int c = 0; c < 5; ++c)
        tl->setColumnStretch(c, stretch[c]);
    // The right margin is widened by the scroll bar, which the grid above always shows, so that
    // the amounts stay under their columns.
    tl->setContentsMargins(4, 0, 4 + sgTrans_->verticalScrollBar()->sizeHint().width(), 0);

    // The button bar.
    auto* bar = new QHBoxLayout;
    bar->setSpacing(1);
    struct TButton {
        const char* name;
        const char* caption;
        const char* hint;
    };
    // The order here is the order on the bar. The names are also used to connect the buttons below
    // and to switch them in SetCalculated, so a renamed button has to be renamed there as well.
    static const TButton buttons[] = {
        {"btnFirst", N_("|<"), N_("First Year or All")},
        {"btnPrev", N_("<"), N_("Goto Prior Year [Ctrl][PgUp]")},
        {"btnNext", N_(">"), N_("Goto Next Year [Ctrl][PgDn]")},
        {"btnLast", N_(">|"), N_("Goto Last Year")},
        {"btnCalc", N_("&Calc"), N_("Calculate [F9]")},
        {"btnInsert", N_("Ins"), N_("Insert a new row.")},
        {"btnDelete", N_("Del"), N_("Delete a row")},
        {"btnSave", N_("&Save"), N_("Save data [Ctrl][S]")},
        {"btnOpen", N_("&Open"), N_("Load data from disk [Ctrl][L]")},
        {"btnPrint", N_("&Print"), N_("Print schedule [Ctrl][P]")},
        {"btnCopy", N_("Cop&y"), N_("Copy to clipboard.")},
        {"btnReset", N_("R&eset"), N_("Reset - Clear all values.")},
        {"btnUndo", N_("&Undo"), N_("Undo changes since last calculation.")},
        {"btnChart", N_("C&hart"), N_("Charting module")},
        {"btnHelp", N_("&Help"), N_("Help [F1]")},
        {"btnClose", N_("Close"), N_("Close [Esc]")},
    };
    for (const TButton& b : buttons) {
        auto* pb = new QPushButton(page);
        pb->setObjectName(QString::fromLatin1(b.name));
        pb->setText(qtr(b.caption));
        pb->setToolTip(qtr(b.hint));
        pb->setFlat(true);
        pb->setAutoDefault(false);
        pb->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // At the window's smallest size each caption stays whole: the bar shares out only what is left over.
        pb->setMinimumWidth(pb->fontMetrics().horizontalAdvance(QString(pb->text()).remove('&')) + 6);
        bar->addWidget(pb);
    }
    // Finds the button by name, so it can be used only after the loop above has made them. fn is
    // copied into the slot, which outlives this method.
    auto on = [this](const char* name, auto fn) {
        auto* b = findChild<QPushButton*>(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, fn] { platform::ui::guarded(this, fn); });
    };
    // Goes to the first year, tab 1, and from there to "All", tab 0, so pressing it twice reaches
    // "All". With no year tab the smaller of 1 and count - 1 keeps the index within the bar.
    on("btnFirst", [this] { Years_->setCurrentIndex(Years_->currentIndex() == 1 ? 0 : std::min(1, Years_->count() - 1)); });
    on("btnPrev", [this] { Years_->step(-1); });
    on("btnNext", [this] { Years_->step(1); });
    on("btnLast", [this] { Years_->setCurrentIndex(Years_->count() - 1); });
    on("btnCalc", [this] { btnCalcClick(); });
    on("btnInsert", [this] { btnInsertClick(); });
    on("btnDelete", [this] { btnDeleteClick(); });
    on("btnSave", [this] { SaveClick(); });
    on("btnOpen", [this] { Documents().OpenWithDialog(); });
    on("btnPrint", [this] { btnPrintClick(); });
    on("btnCopy", [this] { btnCopyClick(); });
    on("btnReset", [this] { btnResetClick(); });
    on("btnUndo", [this] { btnUndoClick(); });
    on("btnChart", [this] { mnuChartsClick(); });
    on("btnHelp", [this] { ShowHelp(); });
    on("btnClose", [this] { close(); });
    platform::ui::setHelpContext(findChild<QPushButton*>("btnCopy"), 27);
    platform::ui::setHelpContext(findChild<QPushButton*>("btnReset"), 19);
    platform::ui::setHelpContext(findChild<QPushButton*>("btnUndo"), 28);
    platform::ui::setHelpContext(findChild<QPushButton*>("btnCalc"), 118);
    platform::ui::setHelpContext(findChild<QPushButton*>("btnChart"), 207);

    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 6, 6, 2);
    v->setSpacing(3);
    v->addLayout(inputs);
    v->addWidget(Years_);
    v->addWidget(sgTrans_, 1);
    v->addWidget(totals_);
    v->addLayout(bar);
    // Without a schedule the grid's place stays empty: the inputs keep their height and nothing moves
    // under the pointer when Calc shows the schedule or a change hides it.
    for (QWidget* w : {static_cast<QWidget*>(Years_), static_cast<QWidget*>(sgTrans_), totals_}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    // Any change of an input discards the schedule.
    for (TcoNumEdit* e : {oedPV_, oedNumPmts_, oedRate_, oedPmt_, oedPoints_})
        connect(e, &TEzNumEd::OnChange, this, [this] { InputChanged(); });
    for (QDateEdit* d : {oedOrgDate_, oedFirstPmtDate_})
        connect(d, &QDateEdit::dateChanged, this, [this] { InputChanged(); });
    for (QComboBox* c : {cbxPYR_, cbxCmpPYR_, cbxAmortMthd_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { InputChanged(); });
    // Entering a solvable input says how to leave it unknown.
    auto* focus = platform::ui::WindowFilter::of(this, "amortFocus", QEvent::FocusIn);
    // The hint borrows panel 0, where ShowStatus writes the days in year. Returning false lets the
    // focus event go on to the field.
    focus->fn = [this](QObject* o, QEvent*) {
        if (o == oedPV_ || o == oedNumPmts_ || o == oedRate_ || o == oedPmt_) {
            status_[0]->setText(qtr(N_("Enter '0' (zero) if this is an unknown value.")));
            ResizeStatusPanels();
        }
        return false;
    };
    auto* blur = platform::ui::WindowFilter::of(this, "amortBlur", QEvent::FocusOut);
    // Leaving the field empties the panel; the days in year come back with the next ShowStatus.
    blur->fn = [this](QObject* o, QEvent*) {
        if (o == oedPV_ || o == oedNumPmts_ || o == oedRate_ || o == oedPmt_) {
            status_[0]->clear();
            ResizeStatusPanels();
        }
        return false;
    };
}

void TcalcAmort::BuildOptionsPage(QWidget* page)
{
    const auto& o = buffer_->Options;
    auto* v = new QVBoxLayout(page);
    // The three note lines read as one paragraph, wrapped to the page.
    QStringList notes;
    for (const std::string& n : o.Notes)
        notes << q(n);
    auto* note = new QLabel(notes.join(QChar(' ')), page);
    note->setObjectName(QStringLiteral("lblNotes"));
    note->setStyleSheet(QStringLiteral("color: purple"));
    note->setWordWrap(true);
    v->addWidget(note);
    TOpeningChoices::Names names;
    names.opens = "gbxWhenOpens";
    names.opensCaption = qtr(N_(" &When calculator opens use : "));
    names.defaults = "gbxDefaultsAre";
    names.defaultsCaption = qtr(N_(" &Defaults are : "));
    names.publisher = "rbPublishers";
    names.localCaption = qtr(N_(" &Local Defaults "));
    names.across = true;
    BuildChoices(names);
    auto* top = new QHBoxLayout;
    choices_.AddTo(top, false);
    v->addLayout(top);

    gbxLocal_ = choices_.LocalDefaults;
    auto* g = new QGridLayout(gbxLocal_);
    oedDefaultRate_ = NewNumEdit(gbxLocal_, "oedDefaultRate", NumKind::Percent);
    oedDefaultPoints_ = NewNumEdit(gbxLocal_, "oedDefaultPoints", NumKind::Percent);
    platform::ui::setHelpContext(oedDefaultRate_, 81);
    platform::ui::setHelpContext(oedDefaultPoints_, 70);
    struct TList {
        const char* name;
        const char* caption;
    };
    // The order is shared by index with the choices arrays in OptionsToForm and OptionsFromForm. A
    // row moved here alone would store one list's choice under another option, and the uses of
    // defaultLists_[2] and [6] below would name the wrong list.
    static const TList lists[9] = {
        {"cbxDefaultDaysInYear", N_("D&ays In Year?:")},
        {"cbxDefaultAmortMthd", N_("Amorti&zing Method?:")},
        {"cbxDefaultPYR", N_("Payme&nt Period?:")},
        {"cbxDefaultCmpPYR", N_("Compounding Perio&d?:")},
        {"cbxDefaultRounding", N_("Rounding Method?:")},
        {"cbxDefaultAccelMthd", N_("Loan Acceleration Method?:")},
        {"cbxDefaultPointsPaid", N_("&Points Paid How?:")},
        {"cbxDefaultOddDaysPaid", N_("Odd Days Interest Paid When?:")},
        {"cbxDefaultShortPaid", N_("Short Period Interest Paid How?:")},
    };
    auto* lr = new QLabel(qtr(N_("Annual &Rate?:")), gbxLocal_);
    lr->setBuddy(oedDefaultRate_);
    auto* lp = new QLabel(qtr(N_("Points?:")), gbxLocal_);
    lp->setBuddy(oedDefaultPoints_);
    g->addWidget(lr, 0, 0);
    g->addWidget(oedDefaultRate_, 0, 1);
    g->addWidget(lp, 1, 0);
    g->addWidget(oedDefaultPoints_, 1, 1);
    for (int i = 0; i < 9; ++i) {
        defaultLists_[static_cast<std::size_t>(i)] = NewList(gbxLocal_, lists[i].name);
        auto* l = new QLabel(qtr(lists[i].caption), gbxLocal_);
        l->setBuddy(defaultLists_[static_cast<std::size_t>(i)]);
        g->addWidget(l, 2 + i, 0);
        g->addWidget(defaultLists_[static_cast<std::size_t>(i)], 2 + i, 1);
    }
    g->setVerticalSpacing(3);
    g->setColumnStretch(2, 1);
    platform::ui::setHelpContext(defaultLists_[6], 115);
    LocalDefaultOf(defaultLists_[2], "cbxPYR");  // the payment period's
    v->addWidget(gbxLocal_);
    v->addStretch();
    platform::ui::setHelpContext(page, 301);

    // Page 0 is the calculator, the only page on which the menu bar works. The menu bar is
    // switched first, so that SetCalculated has the last word on the single commands.
    pages_->arrived = [this](int to) {
        SetMenuBarEnabled(to == 0);
        // Back on the calculator the commands that need a schedule follow the calculated state again.
        if (to == 0)
            SetCalculated(calculated_);
    };
}

void TcalcAmort::BuildMenus()
{
    // Makes a guarded menu item with a help topic. The object names passed here are what
    // SetCalculated and ShowValueHints search for.
    auto action = [this](QMenu* menu, const char* name, const QString& caption, QKeySequence key, int context,
                         auto fn) {
        QAction* a = platform::ui::addGuardedAction(menu, this, name, caption, key, fn);
        a->setProperty("helpContext", context);
        return a;
    };
    // The File menu is the base's: its items take the window's help topics.
    const TDocumentCommands::FileItems& file = Documents().FileMenuItems();
    // An item the base did not make is null and is passed over.
    for (auto [item, context] : {std::pair{file.open.data(), 117}, {file.save.data(), 117}, {file.saveAs.data(), 117},
                                 {file.print.data(), 26}})
        if (item)
            item->setProperty("helpContext", context);
    QMenu* edit = AddOwnMenu(qtr(N_("Edit")), "mnuEdit");
    action(edit, "mnuCopy", qtr(N_("Copy")), {}, 27, [this] { btnCopyClick(); });
    action(edit, "mnuReset", qtr(N_("Reset")), {}, 19, [this] { btnResetClick(); });
    action(edit, "mnuUndo", qtr(N_("Undo")), {}, 28, [this] { btnUndoClick(); });

    QMenu* calc = AddOwnMenu(qtr(N_("&Calc")), "mnuCalcMenu");
    action(calc, "mnuCalc", qtr(N_("&Calc")), QKeySequence(Qt::Key_F9), 118, [this] { btnCalcClick(); });
    action(calc, "mnuAPRDetail", qtr(N_("APR Detail...")), {}, 343, [this] { mnuAPRDetailClick(); });
    action(calc, "mnuSummary", qtr(N_("Summary...")), {}, 319, [this] {
        if (buffer_->HasRows())
            ShowAmortSummary(*buffer_);
    });

    QMenu* adjust = AddOwnMenu(qtr(N_("Adj&ustments")), "mnuAdjustments");
    // The balloon and interest-only items show their current values as hints.
    adjust->setToolTipsVisible(true);
    QMenu* payments = adjust->addMenu(qtr(N_("Payments...")));
    payments->setObjectName(QStringLiteral("mnuPayments"));
    QMenu* regular = payments->addMenu(qtr(N_("Regular")));
    regular->setObjectName(QStringLiteral("mnuRegular"));
    action(regular, "mnuRegularPeriodic", qtr(N_("Periodic Adjust")), {}, 5890, [this] { mnuAdjustClick(akRegularPayments, true); });
    action(regular, "mnuRegularAnnual", qtr(N_("Annual Adjust")), {}, 5890, [this] { mnuAdjustClick(akRegularPayments, false); });
    QMenu* extra = payments->addMenu(qtr(N_("Extra")));
    extra->setObjectName(QStringLiteral("mnuExtra"));
    action(extra, "mnuExtraPeriodic", qtr(N_("Periodic Adjust")), {}, 5890, [this] { mnuAdjustClick(akExtraPayments, true); });
    action(extra, "mnuExtraAnnual", qtr(N_("Annual Adjust")), {}, 5890, [this] { mnuAdjustClick(akExtraPayments, false); });
    // Turns off the submenu itself. SetCalculated switches the two items inside it but not this
    // entry, so it stays off after a calculation too.
    extra->menuAction()->setEnabled(false);
    QMenu* rates = adjust->addMenu(qtr(N_("Rates...")));
    rates->setObjectName(QStringLiteral("mnuRates"));
    action(rates, "mnuRatesAnnual", qtr(N_("Annual Adjust")), {}, 313, [this] { mnuAdjustClick(akPeriodicRates, false); });
    action(rates, "mnuRatesPeriodic", qtr(N_("Periodic Adjust")), {}, 313, [this] { mnuAdjustClick(akPeriodicRates, true); });
    for (auto [menu, context] : {std::pair{adjust, 5890}, {payments, 5890}, {regular, 5890}, {extra, 315}, {rates, 313}})
        menu->menuAction()->setProperty("helpContext", context);
    adjust->addSeparator();
    action(adjust, "mnuBalloon", qtr(N_("Balloon Details...")), {}, 323, [this] { mnuBalloonClick(); });
    action(adjust, "mnuOneTimeFees", qtr(N_("One Time Fees...")), {}, 342, [this] { mnuOneTimeFeesClick(); });
    action(adjust, "mnuIntOnly", qtr(N_("Intial Interest Only...")), {}, 340, [this] { mnuIntOnlyClick(); });
    ShowValueHints();

    // The base's Preferences menu, with the loan's items before its "Reset to default size".
    QMenu* prefs = PreferencesMenu();
    QAction* resetSize = ResetSizeItem();
    // action appends the item at the end of the menu; it is then taken out and put in front of the
    // reset item, which keeps the loan's items in the order of these calls.
    auto pref = [&](const char* name, const QString& caption, int context, auto fn) {
        QAction* a = action(prefs, name, caption, {}, context, fn);
        prefs->removeAction(a);
        prefs->insertAction(resetSize, a);
        return a;
    };
    pref("mnuLoanSettings", qtr(N_("Loan Settings...")), 330, [this] { mnuLoanSettingsClick(); });
    // Turning the switch off allows the notice in btnCalcClick to appear once more.
    mnuForceCalc_ = pref("mnuForceCalc", qtr(N_("Force Calculation")), 367, [this] {
        buffer_->ForcePaymentCalc = mnuForceCalc_->isChecked();
        if (!mnuForceCalc_->isChecked())
            noticeShown_ = false;
    });
    mnuForceCalc_->setCheckable(true);
    mnuRecalcAfterZero_ = pref("mnuRecalcAfterZero", qtr(N_("Recalc Pmt After 0 Pmt")), 420,
                               [this] { buffer_->RecalcPmtAfterZero = mnuRecalcAfterZero_->isChecked(); });
    mnuRecalcAfterZero_->setCheckable(true);
    prefs->menuAction()->setProperty("helpContext", 330);

    QMenu* years = AddOwnMenu(qtr(N_("Year Ending")), "mnuYearEnding", TMenuPlace::AfterPreferences);
    years->menuAction()->setProperty("helpContext", 322);
    // An action group is exclusive unless told otherwise, so checking one month unchecks the
    // former one. GetInputs relies on that when it looks for the checked month.
    yearEnding_ = new QActionGroup(this);
    static const char* const monthNames[12] = {N_("&January"), N_("&February"), N_("&March"),     N_("&April"),
                                                N_("&May"),     N_("&June"),     N_("&July"),      N_("&August"),
                                                N_("&September"), N_("&October"), N_("&November"), N_("&December")};
    for (int m = 0; m < 12; ++m) {
        QAction* a = years->addAction(qtr(monthNames[m]));
        a->setObjectName(QStringLiteral("mnuMonth%1").arg(m + 1));
        a->setProperty("helpContext", 322);
        a->setCheckable(true);
        yearEnding_->addAction(a);
        months_[static_cast<std::size_t>(m)] = a;
        // m is captured by value because the slot runs long after the loop; the buffer counts the
        // months from 1.
        connect(a, &QAction::triggered, this, [this, m] { platform::ui::guarded(this, [&] { YearEndingChosen(m + 1); }); });
    }

    QMenu* reports = AddOwnMenu(qtr(N_("R&eports")), "mnuReports", TMenuPlace::AfterPreferences);
    action(reports, "mnuAPRDisclosure", qtr(N_("&APR Disclosure...")), {}, 318, [this] { mnuAPRDisclosureClick(); });
    action(reports, "mnuSchedule", qtr(N_("&Schedule...")), {}, 26, [this] { btnPrintClick(); });

}

// Shows the buffer's inputs, including a value just solved. Filling marks the changes as the
// program's own: without it the first field set would run InputChanged and clear the rows being
// shown.
void TcalcAmort::ShowInputs()
{
    Filling([this] {
        buffer_->GetInputs(transfer_);
        oedPV_->SetNumericValue(transfer_.oedPVValue);
        oedNumPmts_->SetNumericValue(transfer_.oedNumPmtsValue);
        oedRate_->SetNumericValue(transfer_.oedRateValue);
        oedPmt_->SetNumericValue(transfer_.oedPmtValue);
        oedOrgDate_->setDate(ToQDate(transfer_.oedOrgDateValue));
        oedFirstPmtDate_->setDate(ToQDate(transfer_.oedFirstPmtDateValue));
        oedPoints_->SetNumericValue(transfer_.oedPointsValue);
        Fill(cbxPYR_, buffer_->PaymentList, transfer_.cbxPYRXfer);
        Fill(cbxCmpPYR_, buffer_->CompoundingList, transfer_.cbxCmpPYRXfer);
        Fill(cbxAmortMthd_, buffer_->MethodList, transfer_.cbxAmortMthdXfer);
        // A month outside 1 to 12 is brought to the nearer end, since it indexes the twelve menu
        // items.
        const int month = std::clamp(buffer_->YearEndingMonth, 1, 12);
        months_[static_cast<std::size_t>(month - 1)]->setChecked(true);
        mnuForceCalc_->setChecked(buffer_->ForcePaymentCalc);
        mnuRecalcAfterZero_->setChecked(buffer_->RecalcPmtAfterZero);
        // The remembered rate belongs to the values shown before. It is forgotten before
        // FollowMethodRate runs, or an old loan's rate could turn up in a new loan whose rate is
        // 0.
        rateBeforeNoInterest_ = 0;
        FollowMethodRate();
        ShowValueHints();
    });
}

// With 6 in the rate field, choosing the method without interest stores 6, shows 0 and turns the
// field off; choosing another method puts 6 back and empties the store. A repeated call under the
// same method changes nothing, as the field then shows 0 and the stored 6 is left alone.
void TcalcAmort::FollowMethodRate()
{
    // A loan without interest keeps a rate of 0 (the buffer makes it so), and the rate field, off under that
    // method, shows the 0 a save writes. The rate shown before comes back with another method, unless the
    // field was given another value meanwhile.
    const bool interest = cbxAmortMthd_->currentIndex() != amNoInterest;
    oedRate_->setEnabled(interest);
    lblRate_->setEnabled(interest);
    const double shown = static_cast<double>(oedRate_->NumericValue());
    Filling([&] {
        if (!interest && shown != 0) {
            rateBeforeNoInterest_ = shown;
            oedRate_->SetNumericValue(0);
        } else if (interest && shown == 0 && rateBeforeNoInterest_ != 0) {
            oedRate_->SetNumericValue(rateBeforeNoInterest_);
            rateBeforeNoInterest_ = 0;
        }
    });
}

void TcalcAmort::ShowValueHints()
{
    // The hint says what the dialog would open with, so it follows every change of the value.
    const QString current = qtr(N_("Current value ")).trimmed() + QStringLiteral(" ");
    if (auto* a = findChild<QAction*>(QStringLiteral("mnuBalloon"))) {
        const QString text = current + Money(buffer_->BalloonAmount);
        a->setToolTip(text);
        a->setStatusTip(text);
    }
    if (auto* a = findChild<QAction*>(QStringLiteral("mnuIntOnly"))) {
        const QString text = current + QString::number(buffer_->IntOnlyPeriods);
        a->setToolTip(text);
        a->setStatusTip(text);
    }
}

// Carries the fields to the buffer by way of transfer_, which has to be filled completely before
// SetInputs takes it. The year-ending month, the two switches and the points fraction are set in
// the buffer directly.
void TcalcAmort::GetInputs()
{
    transfer_.oedPVValue = static_cast<double>(oedPV_->NumericValue());
    // Rounds first and clamps before the cast: 65536 becomes 65535, where a bare cast to 16 bits
    // would give 0, and a negative count becomes 0.
    transfer_.oedNumPmtsValue =
        static_cast<std::uint16_t>(std::clamp(std::llround(static_cast<double>(oedNumPmts_->NumericValue())), 0LL, 65535LL));
    transfer_.oedRateValue = static_cast<float>(oedRate_->NumericValue());
    transfer_.oedPmtValue = static_cast<double>(oedPmt_->NumericValue());
    transfer_.oedOrgDateValue = ToDateTime(oedOrgDate_->date());
    transfer_.oedFirstPmtDateValue = ToDateTime(oedFirstPmtDate_->date());
    transfer_.oedPointsValue = static_cast<float>(oedPoints_->NumericValue());
    transfer_.cbxPYRXfer = cbxPYR_->currentIndex();
    transfer_.cbxPYRText = S(cbxPYR_->currentText());
    transfer_.cbxCmpPYRXfer = cbxCmpPYR_->currentIndex();
    transfer_.cbxCmpPYRText = S(cbxCmpPYR_->currentText());
    transfer_.cbxAmortMthdXfer = cbxAmortMthd_->currentIndex();
    transfer_.cbxAmortMthdText = S(cbxAmortMthd_->currentText());
    buffer_->SetInputs(transfer_);
    for (std::size_t m = 0; m < months_.size(); ++m)
        if (months_[m]->isChecked())
            buffer_->YearEndingMonth = static_cast<int>(m) + 1;
    buffer_->ForcePaymentCalc = mnuForceCalc_->isChecked();
    buffer_->RecalcPmtAfterZero = mnuRecalcAfterZero_->isChecked();
    // The field holds percent and the buffer a fraction: 1.5 points become 0.015.
    buffer_->PointsFraction = static_cast<long double>(transfer_.oedPointsValue) / 100;
}

// Changes made while the program fills the fields are ignored. After a user's change the schedule
// is hidden before its rows are cleared, and ShowMarkers follows SetCalculated because it reads
// calculated_. FollowMethodRate comes along since the method may be what changed; it writes the
// rate inside Filling and so does not lead back here.
void TcalcAmort::InputChanged()
{
    if (IsFilling())
        return;
    SetCalculated(false);
    fresh_ = 0;
    ShowMarkers();
    buffer_->ClearRows();
    TDocumentCalculatorBase::InputChanged();
    FollowMethodRate();
}

// Switches the window between having a schedule and having none. With one, the grid, totals and
// year tabs show and the commands that need lines are on; without one they are off and Calc is on.
// Calc is therefore available again only after something has called this with false.
void TcalcAmort::SetCalculated(bool on)
{
    calculated_ = on;
    sgTrans_->setVisible(on);
    totals_->setVisible(on);
    Years_->setVisible(on);
    StateControls& controls = stateControls_;
    // The controls are looked up by name once and then kept. A name that is not found clears
    // complete, so the lists are built anew on the next call; this lets the method run before all
    // its controls exist.
    if (!controls.complete) {
        controls = {};
        controls.complete = true;
        auto add = [&](std::vector<QPointer<QObject>>& list, QObject* control) {
            controls.complete = controls.complete && control;
            if (control)
                list.emplace_back(control);
        };
        for (const char* name : {"btnFirst", "btnPrev", "btnNext", "btnLast", "btnSave", "btnPrint", "btnCopy",
                                 "btnChart", "btnInsert", "btnDelete"})
            add(controls.on, findChild<QPushButton*>(QString::fromLatin1(name)));
        add(controls.off, findChild<QPushButton*>(QStringLiteral("btnCalc")));
        // The base's File items, and the window's own.
        const TDocumentCommands::FileItems& file = Documents().FileMenuItems();
        for (QAction* item : {file.print.data(), file.save.data(), file.saveAs.data()})
            add(controls.on, item);
        for (const char* name : {"mnuAPRDetail", "mnuAPRDisclosure", "mnuSchedule", "mnuCharts", "mnuSummary",
                                 "mnuRegularPeriodic", "mnuRegularAnnual", "mnuExtraPeriodic", "mnuExtraAnnual",
                                 "mnuRatesAnnual", "mnuRatesPeriodic"})
            add(controls.on, findChild<QAction*>(QString::fromLatin1(name)));
        // Adjustments need a schedule to adjust; "Extra" stays off whatever the state.
        for (const char* name : {"mnuPayments", "mnuRates"}) {
            auto* menu = findChild<QMenu*>(QString::fromLatin1(name));
            add(controls.on, menu ? menu->menuAction() : nullptr);
        }
        add(controls.off, findChild<QAction*>(QStringLiteral("mnuCalc")));
    }
    for (const std::vector<QPointer<QObject>>* list : {&controls.on, &controls.off}) {
        // The address tells which of the two lists is being handled: the "on" list follows the
        // state, the "off" list its opposite.
        const bool enabled = list == &controls.on ? on : !on;
        for (const QPointer<QObject>& control : *list) {
            if (auto* button = qobject_cast<QPushButton*>(control.data()))
                button->setEnabled(enabled);
            else if (auto* action = qobject_cast<QAction*>(control.data()))
                action->setEnabled(enabled);
            else
                controls.complete = false;  // gone: looked up again next time
        }
    }
}

// Puts the asterisk beside the input that was solved for. KindSolved runs from 1 to 4 in the order
// of the markers, so 3 marks the rate; 0, or a window without a schedule, shows none.
void TcalcAmort::ShowMarkers()
{
    const int solved = calculated_ ? buffer_->KindSolved : 0;
    for (std::size_t i = 0; i < 4; ++i) {
        markers_[i]->setVisible(solved == static_cast<int>(i) + 1);
        QPalette p = markers_[i]->palette();
        p.setColor(QPalette::WindowText, kMarkerColors[fresh_ ? 1 : 0]);
        markers_[i]->setPalette(p);
    }
}

// Builds the schedule from the inputs: the fields go to the buffer, the buffer solves, and the
// solved inputs come back before the schedule is shown. If the solving raises, the steps after it
// do not run and the window is not set to calculated.
void TcalcAmort::btnCalcClick()
{
    // A count typed and calculated at once has not left its field yet: the field's own refusal, one box.
    if (oedNumPmts_->NumericValue() > kMaxPeriods) {
        if (oedNumPmts_->hasFocus())
            oedNumPmts_->clearFocus();
        else
            platform::ui::ask(this, Box::Warning, q(PeriodsRangeMessage()));
        return;
    }
    // The kept rows belong to the schedule that is about to be replaced, so they can no longer be
    // brought back.
    undoSchedule_.reset();
    platform::ui::BusyCursor busy;
    // With all four values above zero there is no unknown left to solve, which is the case the
    // notice explains. It is asked at most once until Force Calculation is turned off again. "Yes"
    // ticks the switch, which GetInputs then reads; after other answers the calculation goes on
    // with the switch off.
    if (!noticeShown_ && !mnuForceCalc_->isChecked() && oedPV_->NumericValue() > 0 && oedNumPmts_->NumericValue() > 0 &&
        oedRate_->NumericValue() > 0 && oedPmt_->NumericValue() > 0) {
        const auto answer = platform::ui::ask(this, Box::Information, ForceNotice(),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Help, 367);
        if (answer == QMessageBox::Yes)
            mnuForceCalc_->setChecked(true);
        noticeShown_ = true;
    }
    GetInputs();
    buffer_->Calculate();
    ShowInputs();
    centuryThreshold_ = std::max(0, 1980 - date_math::Decode(buffer_->Inputs.oedOrgDateValue).Year);
    // The order counts: the year tabs need the solved lines, and ShowMarkers needs both
    // calculated_ and fresh_ set.
    SetCalculated(true);
    fresh_ = 1;
    BuildYearTabs();
    ShowMarkers();
    ShowStatus(false);
    TDocumentCalculatorBase::Calculated();
}

// withPoint decides only whether the word "method." keeps its full stop: Calc and the loan
// settings leave it out, the recalculating paths keep it.
void TcalcAmort::ShowStatus(bool withPoint)
{
    // The table index is held to 3 at most, whatever the buffer's setting is.
    status_[0]->setText(QString::number(DaysInYearTable[std::min<std::size_t>(buffer_->DaysInYear, 3)]));
    QString method = qtr(N_("method."));
    if (!withPoint)
        method.remove(method.indexOf('.'), 1);
    const std::size_t accel = buffer_->AccelMthd;
    status_[1]->setText((accel < buffer_->AccelerationList.size() ? q(buffer_->AccelerationList[accel]) : QString()) +
                        QStringLiteral(" ") + method);
    // The number of the last payment: rate-change lines are lines of the schedule but no payments.
    const int n = buffer_->RowCount();
    int payments = 0;
    // A schedule of one loan line, 360 payments and 2 rate changes has 363 lines and shows 360
    // here.
    for (int i = 0; i < n; ++i)
        if (buffer_->RowAtIndex(i)->Kind == ckPayment)
            ++payments;
    status_[2]->setText(qtr(N_("Last:")) + QStringLiteral(" ") + (n > 0 ? QString::number(payments) : QString()));
    ResizeStatusPanels();
}

// The common last step for paths where the buffer has already worked out its rows: ReCalc, undo,
// an opened document and interest-only periods. If no rows are left, the window goes back to its
// state without a schedule, and the tabs are not built.
void TcalcAmort::RecalculatedDisplay(bool withPoint)
{
    const bool any = buffer_->HasRows();
    centuryThreshold_ = std::max(0, 1980 - date_math::Decode(buffer_->Inputs.oedOrgDateValue).Year);
    SetCalculated(any);
    if (any) {
        fresh_ = 1;
        BuildYearTabs();
    }
    ShowMarkers();
    ShowStatus(withPoint);
    TDocumentCalculatorBase::Calculated();
}

// Solves the lines as they stand, with the user's edits in them, where btnCalcClick starts from
// the inputs. The kept undo rows are dropped, as they would no longer match the schedule.
void TcalcAmort::ReCalc()
{
    undoSchedule_.reset();
    platform::ui::BusyCursor busy;
    GetInputs();
    const int n = buffer_->RowCount();
    for (int i = 1; i + 1 < n; ++i) {
        TTransactionClass* a = buffer_->RowAt(i);
        TTransactionClass* b = buffer_->RowAt(i + 1);
        if (!a || !b)
            break;
        // Whole days are compared, so two lines of one day with different times do not cause a
        // sort. One pair out of order is enough, as the sort takes in the rows at once.
        if (std::floor(b->Date) < std::floor(a->Date)) {
            buffer_->SortRowsByDate();
            break;
        }
    }
    // Cleared before solving: a call still queued by rowChanging then finds nothing to do, and an
    // error raised by the solving does not bring the same attempt back at the next change of row.
    scheduleEdited_ = false;
    buffer_->Recalculate();
    ShowInputs();
    RecalculatedDisplay(true);
}

void TcalcAmort::btnResetClick()
{
    platform::ui::BusyCursor busy;
    Reset();
}

// A document that brings its lines is shown as calculated without solving them here; one without
// lines leaves only its inputs. The undo rows go first, since they belong to the loan shown
// before.
void TcalcAmort::DocumentShown()
{
    undoSchedule_.reset();
    if (buffer_->HasRows()) {
        RecalculatedDisplay(true);
        return;
    }
    SetCalculated(false);
    fresh_ = 1;
    ShowMarkers();
}

void TcalcAmort::ShowStartPage()
{
    pages_->selectQuietly(0);
    oedPV_->setFocus();
}

void TcalcAmort::btnUndoClick()
{
    // Moving the pointer out empties undoSchedule_, so the rows can be brought back once. Only
    // mnuIntOnlyClick fills it. ShowInputs below runs in either case and puts the buffer's inputs
    // back over those typed since.
    if (auto undo = std::move(undoSchedule_)) {
        TbufFlexAmort& b = *buffer_;
        undo->Rows.CopyTo(&b.ScheduleRows());
        b.IntOnlyPeriods = undo->IntOnlyPeriods;
        // -1 names no edited line, so the restored rows are not solved as if one of them had just
        // been changed.
        b.EditedRow = -1;
        // The rows as they were give the figures they gave: worked out again, the totals and the APR follow.
        b.Recalculate();
        Documents().MarkModified();
        RecalculatedDisplay(true);
    }
    ShowInputs();
}

void TcalcAmort::btnCopyClick()
{
    GetInputs();
    platform::ui::Clipboard::setText(buffer_->ClipboardText());
}

bool TcalcAmort::AskLoanDetails()
{
    TfrmAmortDetails dialog(this);
    // The dialog gets pointers to the buffer's own records, so they must outlive it; the result
    // tells only whether it was accepted.
    dialog.SetAccountInfo(&buffer_->GetAccountInfo());
    dialog.SetLoanRec(&buffer_->GetLoanRec());
    return dialog.exec() == QDialog::Accepted;
}

// Cancelling the details does not cancel the save: it only leaves out the extra mark, and
// SaveClick goes on.
void TcalcAmort::AskLoanDetailsBeforeSave()
{
    if (AskLoanDetails())
        Documents().MarkModified();
}

void TcalcAmort::SaveClick()
{
    if (!buffer_->HasRows())
        return;
    GetInputs();
    AskLoanDetailsBeforeSave();
    Documents().SaveCommand();
}

void TcalcAmort::btnPrintClick()
{
    if (!buffer_->HasRows())
        return;
    GetInputs();
    // The loan details print only when the user gave them.
    buffer_->PrintLoanDetails = AskLoanDetails();
    // The busy cursor lives only inside this lambda, so it is gone before the modal preview opens.
    platform::report::PreparedReport report = [&] {
        platform::ui::BusyCursor busy;
        return buffer_->PrintSchedule(AppInfo && AppInfo->ReadBool("CommonProperties", "ShowAlternateColor", false));
    }();
    Preview(std::move(report), windowTitle(), Declaration().title);
}

void TcalcAmort::mnuAPRDetailClick()
{
    // The schedule needs a second line besides the loan's own before there is a detail to show.
    if (buffer_->RowCount() < 2)
        return;
    TAprDetailValues values;
    buffer_->GetAprDetail(values);
    TfrmAPRDetail dialog(this);
    dialog.Execute(values);
}

void TcalcAmort::mnuAPRDisclosureClick()
{
    if (!buffer_->HasRows())
        return;
    GetInputs();
    // Fills the loan record first, because the dialog below is handed it.
    buffer_->FillLoanRec();
    // The dialog works on a copy. If it is cancelled, the buffer keeps its former APR data and the
    // document is not marked.
    TfrmAprInfoTransferClass record = buffer_->AprInfo;
    int lateCharge = 0;
    if (!EditAprInfo(nullptr, record, buffer_->GetLoanRec(), &lateCharge))
        return;
    buffer_->SetAprInfo(record);
    // The late charge index comes back beside the record, so it is set after SetAprInfo has stored
    // the record.
    buffer_->AprInfo.rbgLatechargeIdx = lateCharge;
    Documents().MarkModified();
    platform::report::PreparedReport report = [&] {
        platform::ui::BusyCursor busy;
        return buffer_->PrintDisclosure();
    }();
    Preview(std::move(report), qtr(N_("APR Disclosure")), qtr(N_("APR Disclosure")));
}

void TcalcAmort::mnuChartsClick()
{
    if (!buffer_->HasRows())
        return;
    // The payment code is held within 1 to 11 before it indexes the table, whatever the document
    // holds.
    const std::size_t code = std::clamp<std::size_t>(buffer_->PaymentCode, 1, 11);
    TfrmCharts dialog(this);
    dialog.Execute(buffer_->ScheduleRows(), PeriodsPerYearTable[code], Args().showButtonHints);
}

// Offers the loan's settings as a copy and takes them over only if the dialog reports a change and
// the values really differ. The schedule is then hidden but not solved again: Calc is on once
// more, and the user decides when to run it.
void TcalcAmort::mnuLoanSettingsClick()
{
    TbufFlexAmort& b = *buffer_;
    TAmortLoanSettings given{.DaysInYear = b.DaysInYear, .AccelMthd = b.AccelMthd, .PointsPaidMthd = b.PointsPaidMthd,
                             .Rounding = b.AdjustLastMthd, .USRule = b.USRule, .TwiceMonthlyMthd = b.TwiceMonthlyMthd,
                             .AdjustWeekendMthd = b.AdjustWeekendMthd, .LastDayMonth = b.LastDayMonth,
                             .LongInterestPmtMthd = b.LongInterestPmtMthd, .LongInterestCalcMthd = b.LongInterestCalcMthd,
                             .ShortInterestPmtMthd = b.ShortInterestPmtMthd,
                             .ShortInterestCalcMthd = b.ShortInterestCalcMthd};
    TfrmAmortSettings dialog(this);
    dialog.SetValues(given);
    dialog.exec();
    if (!dialog.Changed())
        return;
    const TAmortLoanSettings s = dialog.Values();
    // A setting changed and set back again leaves the schedule on view.
    if (s == given)
        return;
    undoSchedule_.reset();
    b.SetAccelMthd(s.AccelMthd);
    b.PointsPaidMthd = s.PointsPaidMthd;
    b.SetTwiceMonthlyMthd(s.TwiceMonthlyMthd);
    b.SetAdjustWeekendMthd(s.AdjustWeekendMthd);
    b.SetAdjustLastMthd(s.Rounding);
    b.SetLastDayMonth(s.LastDayMonth);
    b.SetLongInterestPmtMthd(s.LongInterestPmtMthd);
    b.SetLongInterestCalcMthd(s.LongInterestCalcMthd);
    b.SetShortInterestPmtMthd(s.ShortInterestPmtMthd);
    b.SetShortInterestCalcMthd(s.ShortInterestCalcMthd);
    b.DaysInYear = s.DaysInYear;
    b.USRule = s.USRule;
    // The old lines were worked out under other settings, so they are hidden; the markers follow
    // because they read the state just set.
    SetCalculated(false);
    fresh_ = 0;
    ShowMarkers();
    ShowStatus(false);
    Documents().MarkModified();
}

// Opens with the stored amount and reads back what the input held on closing. A new amount is only
// stored and the document marked; nothing is solved here.
void TcalcAmort::mnuBalloonClick()
{
    TfrmBalloonInfo dialog(this);
    dialog.Execute(buffer_->BalloonPeriod, static_cast<double>(buffer_->BalloonAmount));
    // The amount typed counts however the dialog was closed.
    if (buffer_->BalloonAmount != dialog.BalloonAmount()) {
        buffer_->BalloonAmount = dialog.BalloonAmount();
        Documents().MarkModified();
    }
    ShowValueHints();
}

void TcalcAmort::mnuOneTimeFeesClick()
{
    TfrmOneTimeFees dialog(this);
    dialog.Execute(buffer_->OneTimeFees);
    if (buffer_->OneTimeFees != dialog.OneTimeFees()) {
        buffer_->OneTimeFees = dialog.OneTimeFees();
        Documents().MarkModified();
        // Fees change no payment and no interest, only the amount financed and so the finance charge and
        // the APR: the lines the user built stay and those figures are worked out again on them at once,
        // so no old APR is ever shown beside the new fees.
        if (calculated_ && buffer_->HasRows()) {
            // Without a schedule on view the new fees are simply stored and wait for the next
            // Calc.
            ReCalc();
            scheduleEdited_ = false;
        }
    }
}

// Sets the number of interest-only periods in one of two ways: worked into the existing lines,
// which can be undone, or stored as an input and followed by a full Calc. The checks come before
// the undo copy and before any change, so a refused number leaves the schedule as it was.
void TcalcAmort::mnuIntOnlyClick()
{
    TfrmIntOnlyPeriods dialog(this);
    if (dialog.Execute(buffer_->IntOnlyPeriods) != QDialog::Accepted)
        return;
    TbufFlexAmort& b = *buffer_;
    // The lines are kept only when there is a calculated schedule, no balloon, and the normal or
    // the Canadian method. In other cases the number is stored and btnCalcClick makes the schedule
    // from the inputs.
    const bool overSchedule = calculated_ && b.HasRows() && b.BalloonAmount == 0 &&
                              (b.Method == amNormal || b.Method == amCanadian);
    if (!overSchedule) {
        b.IntOnlyPeriods = dialog.IntOnlyPeriods();
        Documents().MarkModified();
        ShowValueHints();
        btnCalcClick();
        return;
    }
    // A schedule the user may have worked on (rate changes, extra payments, edited lines) takes the
    // interest-only months onto its lines, as the one-time fees do: a new Calc would make it again
    // from the inputs alone.
    const int periods = dialog.IntOnlyPeriods();
    if (periods == b.IntOnlyPeriods)
        return;  // the lines already have them: solving again would only undo the user's edits
    // Starts at index 1, past the loan line, and leaves out rate changes and extra payments. At
    // least one regular payment must remain after the interest-only ones: with 360 of them 359 is
    // accepted and 360 raises 1069.
    int regular = 0;
    for (int i = 1; i < b.RowCount(); ++i)
        if (b.RowAtIndex(i)->Kind == ckPayment && !b.RowAtIndex(i)->IsExtraPmt)
            ++regular;
    if (periods >= regular)
        RaiseCashScheduleError(1069);
    // A rate below 0.009 counts as none, and a payment of interest alone would then be nothing;
    // hence error 1070. Zero periods are let through, since they take the setting away.
    if (periods > 0 && std::fabs(b.Inputs.oedRateValue) < 0.009)
        RaiseCashScheduleError(1070);
    // The copy is made before GetInputs and the solving touch the buffer. It stays local until the
    // solving has succeeded, so a failure does not replace the undo rows already kept.
    auto undo = std::make_unique<UndoSchedule>();
    b.ScheduleRows().CopyTo(&undo->Rows);
    undo->IntOnlyPeriods = b.IntOnlyPeriods;
    platform::ui::BusyCursor busy;
    GetInputs();
    b.IntOnlyPeriods = periods;
    try {
        b.ApplyInterestOnly();
    } catch (...) {
        // Puts the former number back so that the menu hint and the next opening of the dialog do
        // not show periods that were not applied, then passes the error on.
        b.IntOnlyPeriods = undo->IntOnlyPeriods;
        throw;
    }
    undoSchedule_ = std::move(undo);
    scheduleEdited_ = false;
    Documents().MarkModified();
    ShowInputs();
    RecalculatedDisplay(true);
}

// ---- schedule grid ----

void TcalcAmort::FillGrid()
{
    const int n = buffer_->RowCount();
    const int first = std::clamp(buffer_->Year.FirstRow, 0, std::max(0, n - 1));
    const int last = std::clamp(buffer_->Year.LastRow, first, std::max(0, n - 1));
    firstShownLine_ = first;
    const int lines = n > 0 ? last - first + 1 : 0;
    // Every body cell is written below: no clearing first.
    sgTrans_->setRowCount(lines + 1);
    sgTrans_->setRow(0, {qtr(N_("#/Yr")), qtr(N_("Date")), qtr(N_("Payment")), qtr(N_("Principal")), qtr(N_("Interest")),
                         qtr(N_("Balance"))});
    const platform::ui::DateTexts dates(DisplayDateFormat());
    // Kept as values, their texts made in the user's format by the grid as they are read.
    const auto amounts = platform::ui::GridValueText::formatFloat("0.00", platform::text::current());
    const auto rates = platform::ui::GridValueText::formatFloat("0.000", platform::text::current());
    auto amount = [&amounts](platform::ui::GridRowWriter& row, long double v) { row.value(v, amounts); };
    sgTrans_->setRows(1, lines, [&](int r, platform::ui::GridRowWriter& row) {
        const TTransactionClass& t = *buffer_->RowAtIndex(first + r - 1);
        const bool shownFirst = r == 1;
        // A loan line's amount is its advance; a later one shows it as principal.
        const long double pay = t.Kind == ckLoan || (!shownFirst && t.Advance > 0) ? t.Advance : t.Payment;
        row.utf8(t.PmtNoYr);
        dates.put(row, ToQDate(t.Date));
        // A rate change uses the Payment column for its rate: the fraction 0.065 is stored in the
        // cell as 6.500, and validate divides by 100 on the way back.
        if (t.Kind == ckRateChange)
            row.value(t.AnnualRate * 100, rates);
        else if (t.Kind == ckLoan)
            amount(row, shownFirst ? pay : 0);
        else
            amount(row, pay);
        // The loan line puts its advance under Payment when it is the first row shown, and there
        // Principal shows the line's own figure. Further down, Payment is 0 and the advance moves
        // to Principal.
        amount(row, (t.Kind == ckLoan && !shownFirst) ? pay : t.Principal);
        amount(row, t.InterestAccrued);
        amount(row, t.Balance);
    });
    const bool band = AppInfo && AppInfo->ReadBool("CommonProperties", "ShowAlternateColor", false);
    SetGridBanding(*sgTrans_, band, AppInfo && AppInfo->ReadBool("CommonProperties", "ShowAlternatecolorGird", false));
}

// The cells store plain numbers, which keeps them readable for the editor and validate; the
// currency sign or the percent sign is added only here. A rate stored as 6.500 is shown as 6.500%.
// Number and date columns, the header and text that is no number pass through unchanged.
QString TcalcAmort::shown(int r, int c, const QString& stored)
{
    if (r < 1 || stored.isEmpty() || c < cPayment)
        return stored;
    const std::optional<double> v = CellNumber(stored);
    if (!v)
        return stored;
    const TTransactionClass* t = buffer_->RowAt(firstShownLine_ + r);
    if (c == cPayment && t && t->Kind == ckRateChange)
        return q(platform::text::format("%.3n", {*v})) + QStringLiteral("%");
    return Money(*v);
}

Qt::Alignment TcalcAmort::align(int r, int c)
{
    if (r == 0 || c == cDate)
        return Qt::AlignCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}

QString TcalcAmort::hint(int r, int c)
{
    if (r < 1)
        return {};
    return QStringLiteral("   ") + (c == cNo ? qtr(N_("Double click for details...")) + QStringLiteral("\r\n") : qtr(N_("Right click for menu...")) + QStringLiteral("\r\n")) +
           qtr(N_("when 'All' year tab is selected."));
}

// Tab 0 is "All"; an index of -1, with no tab selected, counts as "All" too.
bool TcalcAmort::AllTabSelected() const { return Years_->currentIndex() <= 0; }

bool TcalcAmort::Editable() const { return buffer_->NotRule78; }

// The order of the tests matters, because the Rule-of-78 test opens a message box: it is reached
// only for a body cell of an existing schedule under "All". The number and amount columns other
// than Payment are computed and not open to editing.
bool TcalcAmort::editable(int r, int c)
{
    if (!AllTabSelected() || r < 1 || !buffer_->HasRows())
        return false;
    if (!Editable()) {
        platform::ui::ask(this, Box::Information, qtr(N_("Rule-of-78 loans cannot be edited.")));
        return false;
    }
    return c == cDate || c == cPayment;
}

platform::ui::CellEditor TcalcAmort::editor(int, int c)
{
    using platform::ui::CellEditor;
    if (c == cDate) {
        CellEditor e(CellEditor::Date);
        e.dateFormat = DisplayDateFormat();
        return e;
    }
    if (c != cPayment)
        return {};
    // The Payment column holds amounts and rates alike, so its one editor allows three decimals,
    // as many as a rate needs. load and store use the grid's own number format, so the text reads
    // back in validate; an unreadable text opens as 0.
    CellEditor e(CellEditor::Hosted);
    e.make = [](QWidget* parent) {
        auto* ed = new TcoNumEdit(parent);
        ed->setObjectName(QStringLiteral("coAmount1"));
        for (TEzEditFormat* f : {&ed->EditFormat(), static_cast<TEzEditFormat*>(&ed->DisplayFormat())}) {
            f->SetDigits(9);
            f->SetDecimals(3);
        }
        return ed;
    };
    e.load = [](QWidget* w, const QString& text) {
        static_cast<TcoNumEdit*>(w)->SetNumericValue(CellNumber(text).value_or(0));
    };
    e.store = [](QWidget* w) {
        return q(platform::text::formatFloat("0.000", static_cast<TcoNumEdit*>(w)->NumericValue()));
    };
    return e;
}

// Remembers the date before the edit, which validate puts back when it refuses a day before the
// loan date.
void TcalcAmort::editStarting(int r, int c)
{
    if (c == cDate)
        if (const TTransactionClass* t = buffer_->RowAt(firstShownLine_ + r))
            previousDate_ = t->Date;
}

// Commits an edited date or payment cell to its schedule line. A real change sets scheduleEdited_,
// and the solving is left to rowChanging, so a date and a payment of one row can be entered before
// the schedule is worked out. Accepting with the old value changes nothing.
platform::ui::Verdict TcalcAmort::validate(int r, int c, QString& text)
{
    using platform::ui::Verdict;
    TTransactionClass* t = buffer_->RowAt(firstShownLine_ + r);
    if (!t || (c != cDate && c != cPayment))
        return Verdict::RefuseQuietly;
    const int line = firstShownLine_ + r;  // 1-based
    const QString before = sgTrans_->cell(r, c);
    if (c == cPayment) {
        if (text.trimmed().isEmpty())
            return Verdict::RefuseQuietly;
        const std::optional<double> v = CellNumber(text);
        if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e13)
            return Verdict::Refuse;
        // A figure the cell showed already is no edit: the schedule stays as it was.
        const double scale = std::pow(10.0, ShownDecimals(t));
        if (const std::optional<double> shown = CellNumber(before);
            shown && std::round(*shown * scale) == std::round(*v * scale)) {
            text = before;
            return Verdict::Accept;
        }
        Documents().MarkModified();
        // The cell holds percent and the line a fraction: 6.5 is stored as 0.065.
        if (t->Kind == ckRateChange)
            t->AnnualRate = *v / 100;
        else
            t->Payment = *v;
        scheduleEdited_ = true;
        // Names the line, counted from 1, from which the schedule is solved anew. A changed date
        // does not set it.
        buffer_->EditedRow = line;
        return Verdict::Accept;
    }
    if (text == before)
        return Verdict::Accept;
    Documents().MarkModified();
    const QDate d = QDate::fromString(text, DisplayDateFormat());
    if (!d.isValid())
        return Verdict::Refuse;
    const TDateTime day = ToDateTime(d);
    // A line after the first may not be dated before the first line's day; the same day is
    // allowed. The box has given the reason, so the refusal itself is quiet.
    if (line > 1 && day < std::floor(buffer_->RowAt(1)->Date)) {
        platform::ui::ask(this, Box::Warning, qtr(N_("Payment date is less than the Loan date,")));
        t->Date = previousDate_;
        return Verdict::RefuseQuietly;
    }
    t->Date = day;
    scheduleEdited_ = true;
    return Verdict::Accept;
}

// The solving is queued rather than run here, because it refills the grid, which is still in the
// middle of changing its row. The flag is tested again when the call arrives, as another ReCalc
// may have run in between.
void TcalcAmort::rowChanging(int, int)
{
    if (scheduleEdited_)
        QMetaObject::invokeMethod(this, [this] { platform::ui::guarded(this, [&] { if (scheduleEdited_) ReCalc(); }); },
                                  Qt::QueuedConnection);
}

// True means that the key is used up. Under a year tab plain keys are stopped, with a message if
// the loan can be edited at all, while keys with Ctrl go on to the year tabs. Under "All" only
// Insert and Delete are taken here.
bool TcalcAmort::key(QKeyEvent& event)
{
    if (!buffer_->HasRows())
        return false;
    if (!AllTabSelected()) {
        if (event.modifiers() & Qt::ControlModifier)
            return false;  // the year keys
        if (Editable())
            platform::ui::ask(this, Box::Information, qtr(N_("The 'All' year tab must be selected.")) + QStringLiteral("\r"));
        return true;
    }
    if (event.key() == Qt::Key_Insert) {
        btnInsertClick();
        return true;
    }
    if (event.key() == Qt::Key_Delete) {
        btnDeleteClick();
        return true;
    }
    return false;
}

void TcalcAmort::doubleClicked(int, int)
{
    if (AllTabSelected())
        mnuPeriodDetailClick();
    else if (Editable())
        platform::ui::ask(this, Box::Information, qtr(N_("The 'All' year tab must be selected.")) + QStringLiteral("\r"));
}

// Opens the adjustments dialog on the buffer's own lines, starting from the line under the cursor.
// A missing schedule and a Rule-of-78 loan are refused beforehand, so the dialog gets at least one
// line.
void TcalcAmort::mnuAdjustClick(std::uint8_t kind, bool periodic)
{
    if (!buffer_->HasRows()) {
        platform::ui::ask(this, Box::Error, qtr(N_("Loan is not calculated.")));
        return;
    }
    if (!buffer_->NotRule78) {
        platform::ui::ask(this, Box::Error, qtr(N_("Payments and rates cannot be adjusted")) + QStringLiteral("\r\r") +
                                                qtr(N_("when Rule-of-78's is selected")));
        return;
    }
    // Grid row 1 is the line at firstShownLine_; the clamp covers a cursor on the header or past
    // the end.
    const int line = std::clamp(firstShownLine_ + sgTrans_->currentRowIndex() - 1, 0, buffer_->RowCount() - 1);
    const TTransactionClass* current = buffer_->RowAtIndex(line);
    const std::size_t code = std::clamp<std::size_t>(buffer_->PaymentCode, 1, 11);
    {
        // The dialog lives only in this block: its core is asked for the first changed line while
        // it still exists, and it is gone before ReCalc solves the lines it pointed to. That line
        // is an index from 0, whereas EditedRow counts from 1, hence the + 1; -1 means no change
        // and leaves EditedRow alone.
        TfrmAdjustments dialog(this);
        // The first line the dialog changed is re-solved from, as a line typed in the grid is.
        if (dialog.Execute(&buffer_->ScheduleRows(), kind, PeriodsPerYearTable[code], current->RowIndex, periodic) ==
                QDialog::Accepted &&
            dialog.Core().FirstChangedLine() >= 0)
            buffer_->EditedRow = dialog.Core().FirstChangedLine() + 1;
    }
    // Cancel too: the schedule is re-amortized either way, as the dialog's two buttons share one result.
    Documents().MarkModified();
    ReCalc();
    scheduleEdited_ = false;
    sgTrans_->setFocus();
}

void TcalcAmort::mnuPeriodDetailClick()
{
    if (!buffer_->HasRows())
        return;
    const int line = std::clamp(firstShownLine_ + sgTrans_->currentRowIndex() - 1, 0, buffer_->RowCount() - 1);
    const std::size_t code = std::clamp<std::size_t>(buffer_->PaymentCode, 1, 11);
    // Stays -1 unless the details dialog reports a changed rate, so other changes solve the
    // schedule without naming a line to start from.
    int rateChangeLine = -1;
    if (!ShowPeriodDetails(this, buffer_->ScheduleRows(), line, PeriodsPerYearTable[code],
                           buffer_->NeitherNoInterestNorRule78, buffer_->NotRule78, &rateChangeLine))
        return;
    // Only a rate changed in this opening names the line to re-solve from.
    buffer_->EditedRow = rateChangeLine;
    Documents().MarkModified();
    ReCalc();
    scheduleEdited_ = false;
    sgTrans_->setFocus();
}

void TcalcAmort::GridPopup(const QPoint& at)
{
    const QModelIndex index = sgTrans_->indexAt(at);
    if (!buffer_->HasRows() || !index.isValid())
        return;
    // The menu's commands act on the current cell, so the cell under the pointer is made current
    // first. The model's rows leave out the header: model row 0 is grid row 1.
    sgTrans_->setCurrentCell(index.row() + 1, index.column());
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    // Capturing the menu by reference is enough, as item is used only inside this method; fn is
    // copied because the slot keeps it.
    auto item = [&](const char* name, const char* caption, auto fn) {
        QAction* a = menu.addAction(qtr(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, fn] { platform::ui::guarded(this, fn); });
        return a;
    };
    item("mnuEditDate", N_("Edit Date"), [this] { sgTrans_->setCurrentCell(sgTrans_->currentRowIndex(), cDate); });
    item("mnuEditPayment", N_("Edit Payment"), [this] { sgTrans_->setCurrentCell(sgTrans_->currentRowIndex(), cPayment); });
    item("mnuDeleteRow", N_("Delete Row"), [this] { btnDeleteClick(); });
    item("mnuInsertRow", N_("Insert Row"), [this] { btnInsertClick(); });
    item("mnuPeriodDetail", N_("Open Period Detail..."), [this] { mnuPeriodDetailClick(); });
    menu.exec(sgTrans_->viewport()->mapToGlobal(at));
}

void TcalcAmort::btnInsertClick()
{
    if (!buffer_->HasRows() || !AllTabSelected())
        return;
    const int position = std::max(1, sgTrans_->currentRowIndex()) + 1;
    const TTransactionClass* source = buffer_->RowAt(std::max(1, position - 1));
    const int at = position == 1 ? 2 : position;
    buffer_->InsertRow(at, source);
    Documents().MarkModified();
    // The new line is not solved here; the flag leaves that to rowChanging. The year range is
    // reset before FillGrid, which reads it to find the lines to show.
    scheduleEdited_ = true;
    buffer_->ResetYearRange();
    FillGrid();
    sgTrans_->setCurrentCell(at, cDate);
}

void TcalcAmort::btnDeleteClick()
{
    if (!buffer_->HasRows() || !AllTabSelected())
        return;
    const auto answer = platform::ui::ask(this, Box::Confirmation, qtr(N_("Do you want to delete the selected Cash Flow Line?")),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const int line = firstShownLine_ + std::max(1, sgTrans_->currentRowIndex());
    if (answer != QMessageBox::Yes || line <= 1)
        return;
    buffer_->DeleteRow(line);
    Documents().MarkModified();
    // With the loan line alone there is nothing to solve, so the grid is only drawn again.
    if (buffer_->RowCount() > 1)
        ReCalc();
    else {
        buffer_->ResetYearRange();
        FillGrid();
    }
}

// ---- year tabs ----

void TcalcAmort::BuildYearTabs()
{
    const int n = buffer_->RowCount();
    if (n == 0)
        return;
    const int e = buffer_->YearEndingMonth;
    // Names a fiscal year after the calendar year in which it ends. With June as the last month,
    // June 2024 belongs to 2024 and July 2024 to 2025; with December it is the calendar year.
    auto fiscal = [e](TDateTime d) {
        const auto c = date_math::Decode(d);
        return c.Year + (c.Month > e && e < 12 ? 1 : 0);
    };
    // Keeps setYears and setCurrentIndex from calling SelectYearTab on half-built tabs;
    // SelectAllLines then fills the grid once.
    const QSignalBlocker block(Years_);
    Years_->setYears(fiscal(buffer_->Inputs.oedOrgDateValue), fiscal(buffer_->RowAtIndex(n - 1)->Date));
    Years_->setCurrentIndex(0);
    SelectAllLines();
}

// Over the whole schedule the annual and the running totals are the same figures, so they are
// passed twice.
void TcalcAmort::SelectAllLines()
{
    buffer_->ResetYearRange();
    FillGrid();
    ShowTotals(buffer_->TotalOfPayments, buffer_->TotalPrincipalPaid, buffer_->TotalInterest, buffer_->TotalOfPayments,
               buffer_->TotalPrincipalPaid, buffer_->TotalInterest);
}

// Shows the lines and totals of one fiscal year. YearTotals has to come first, because ShowTotals
// and FillGrid both read the buffer's Year. An index of 0 or less shows the whole schedule.
void TcalcAmort::SelectYearTab(int index)
{
    if (!buffer_->HasRows())
        return;
    if (index <= 0) {
        SelectAllLines();
        return;
    }
    const int e = buffer_->YearEndingMonth;
    // The fiscal year starts in the month after the ending month. For June and the tab 2025 that
    // is month 7 of 2024; for December it is month 1 of 2025 itself.
    const int month = e == 12 ? 1 : e + 1;
    // Each tab carries its full year: two-digit captions need no century guess.
    const int fiscalYear = Years_->yearAt(index);
    const int startYear = month > 1 ? fiscalYear - 1 : fiscalYear;
    buffer_->YearTotals(month, startYear);
    ShowTotals(buffer_->Year.Payment, buffer_->Year.Principal, buffer_->Year.Interest, buffer_->Year.RunningPayment,
               buffer_->Year.RunningPrincipal, buffer_->Year.RunningInterest);
    FillGrid();
}

// The array follows the order of totalLabels_, the annual row and then the running row. The
// padding to 16 characters is trimmed off, since the labels align to the right themselves.
void TcalcAmort::ShowTotals(long double pay, long double prin, long double intr, long double rpay, long double rprin,
                            long double rintr)
{
    const long double v[6] = {pay, prin, intr, rpay, rprin, rintr};
    for (std::size_t i = 0; i < 6; ++i)
        totalLabels_[i]->setText(q(platform::text::format("%16.2m", {v[i]})).trimmed());
}

// Stores the month and, if tabs are on view, builds them for the new fiscal years. Building
// selects "All", so the former tab is chosen again by its position; the new year ending can leave
// fewer tabs, hence the cap at the last one.
void TcalcAmort::YearEndingChosen(int month)
{
    const int selected = Years_->currentIndex();
    buffer_->YearEndingMonth = month;
    if (Years_->isVisible() && buffer_->HasRows()) {
        BuildYearTabs();
        Years_->setCurrentIndex(std::min(selected, Years_->count() - 1));
    }
}

// ---- options ----

void TcalcAmort::OptionsToForm()
{
    const auto& o = buffer_->Options;
    oedDefaultRate_->SetNumericValue(o.DefaultRate);
    oedDefaultPoints_->SetNumericValue(o.DefaultPoints);
    // Same order as the lists table in BuildOptionsPage; OptionsFromForm below repeats it and has
    // to change with it.
    const TAmortChoice* choices[9] = {&o.DaysInYear, &o.Method, &o.Payment, &o.Compounding, &o.Rounding,
                                      &o.Acceleration, &o.PointsPaid, &o.OddDaysPaid, &o.ShortPaid};
    for (std::size_t i = 0; i < 9; ++i)
        Fill(defaultLists_[i], choices[i]->Items, choices[i]->Index);
}

void TcalcAmort::OptionsFromForm()
{
    auto& o = buffer_->Options;
    o.DefaultRate = static_cast<float>(oedDefaultRate_->NumericValue());
    o.DefaultPoints = static_cast<float>(oedDefaultPoints_->NumericValue());
    TAmortChoice* choices[9] = {&o.DaysInYear, &o.Method, &o.Payment, &o.Compounding, &o.Rounding,
                                &o.Acceleration, &o.PointsPaid, &o.OddDaysPaid, &o.ShortPaid};
    // An index of -1 means that nothing is selected in the list, and the stored choice is then
    // kept.
    for (std::size_t i = 0; i < 9; ++i)
        if (defaultLists_[i]->currentIndex() >= 0)
            choices[i]->Index = defaultLists_[i]->currentIndex();
}

// ---- window ----

void TcalcAmort::resizeEvent(QResizeEvent* event)
{
    TDocumentCalculator::resizeEvent(event);
    ResizeStatusPanels();
}

// Has to run after each change of a panel's text as well as after a resize, because the widths
// depend on what the texts need.
void TcalcAmort::ResizeStatusPanels()
{
    // The days panel takes 37 % of the bar and the method panel 23 %, each at least what its text needs,
    // and the hint the rest. On a narrow bar the days panel gives way first; while it holds the longer
    // "unknown value" hint of a focused input, that replaces the bar's own hint of the same meaning.
    const int w = statusBar()->width();
    constexpr int kBarSpacing = 50;  // the bar's spacing between panels and its size grip
    auto need = [](const QLabel* l) { return l->fontMetrics().horizontalAdvance(l->text()) + 12; };
    const int method = std::max(w * 23 / 100, need(status_[1]));
    const int rest = std::max(0, w - kBarSpacing - method - 70);
    // On a bar of 648 with a short method text the method panel gets 149 and 379 are left to
    // share. If the bar's own hint needs 200, the days panel gets the smaller of 239 and 179, so
    // 179. A focused input's hint that needs 260 does not fit there: it then takes all 379, and
    // the bar's own hint is hidden.
    int days = std::min(w * 37 / 100, std::max(0, rest - need(status_[3])));
    const bool daysCut = need(status_[0]) > days;
    if (daysCut)
        days = rest;
    status_[3]->setVisible(!daysCut);
    status_[0]->setFixedWidth(days);
    status_[1]->setFixedWidth(method);
    status_[2]->setFixedWidth(70);
}
