// The setup window.
#include "cashflow/qledger_setup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_rules.h"
#include "cashflow/qledger_fonts.h"
#include "cashflow/qledger_header_footer.h"
#include "cashflow/qledger_layout_support.h"
#include "cashflow/qledger_margins.h"
#include "cashflow/qledger_report_range.h"
#include "core/globals_qledger.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"

using namespace qledger_ui;

// Edits the setup values that the window itself holds as its TSetupValues base, on four tabs. The
// constructor only builds controls; name lists and event names should be set before the window is
// shown, because showEvent fills the controls from the held values by index. Compute method, odd
// days and event names are put to qledger_rules, and OK alone reads the controls back, after its
// check has passed. Reset reloads the document's stored settings and shows them again. The
// launchers below open the layout windows, which work on a copy of the held values.
TfrmSetup::LayoutDialog TfrmSetup::HeaderFooterDialog = EditLayout<TfrmHeaderFooter, TSetupValues>;
TfrmSetup::LayoutDialog TfrmSetup::FontsDialog = EditLayout<TfrmFonts, TSetupValues>;
TfrmSetup::LayoutDialog TfrmSetup::MarginsDialog = EditLayout<TfrmMargins, TSetupValues>;
TfrmSetup::LayoutDialog TfrmSetup::ReportRangeDialog = EditLayout<TfrmReportRange, TSetupValues>;

namespace {

QString Field(const char* caption) { return qtr(caption) + QStringLiteral("?:"); }

// The box starts without a parent. It gets one when its layout is installed on a page or group
// box, which then owns and deletes it.
QComboBox* List(const char* name, const QStringList& items = {})
{
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

// Returns the widget in its own type, so that creating, naming and storing it fit in one
// expression.
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A name made of spaces alone counts as empty here, both for opening the next edit and for what OK
// stores.
QString Trimmed(const QLineEdit* e) { return e->text().trimmed(); }

// Radio item i of the rounding group stands for these message codes.
constexpr int kRoundingCodes[3] = {2, 3, 0};

}  // namespace

// No held value is read here, and the compute method and odd days lists stay empty until showEvent
// fills them.
TfrmSetup::TfrmSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmSetup"));
    // The ampersand marks a shortcut letter in a caption; a window title would show it as a
    // character, so it is taken out.
    setWindowTitle(qtr(N_("Q-Ledger!")) + ' ' + qtr(N_("&Setup")).remove(QLatin1Char('&')));
    pgcSetup_ = Named(new QTabWidget, "pgcSetup");
    // The order of these four calls fixes the page numbers that SetPage accepts and HelpContext
    // uses as an index: 0 input, 1 compute, 2 report, 3 event.
    pgcSetup_->addTab(buildInputTab(), qtr(N_("&Input Setup")));
    pgcSetup_->addTab(buildComputeTab(), qtr(N_("&Compute Setup")));
    pgcSetup_->addTab(buildReportTab(), qtr(N_("&Report Setup")));
    pgcSetup_->addTab(buildEventTab(), qtr(N_("&Event Setup")));
    cbxSaveAll_ = Named(new QCheckBox(qtr(N_("&Save settings from ALL tabs as the default for new schedules"))), "cbxSaveAll");

    QDialogButtonBox* buttons = OkCancelHelpButtons();
    // A button with the reset role sends neither accepted nor rejected, so it needs its own
    // connection and leaves the window open.
    QPushButton* reset = buttons->addButton(qtr(N_("&Reset")), QDialogButtonBox::ResetRole);
    reset->setObjectName(QStringLiteral("btnReset"));
    connect(reset, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnResetClick(); }); });
    // OK leads to btnOkClick and not straight to accept(), so the window stays open unless that
    // method reaches its last line.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { platform::ui::guarded(this, [&] { btnOkClick(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { platform::ui::HelpService::instance().showContext(HelpContext()); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcSetup_, 1);
    layout->addWidget(cbxSaveAll_);
    layout->addWidget(buttons);
}

// Both lists at the top are created empty; SetCompoundingNames and SetEventNames supply their
// items.
QWidget* TfrmSetup::buildInputTab()
{
    auto* page = Named(new QWidget, "tsInput");
    cbCompoundSetup_ = List("cbCompoundSetup");
    cbCompoundSetup_->setFont(QFont(QStringLiteral("Courier New")));
    cbEventSetup_ = List("cbEventSetup");
    auto* defaults = new QGridLayout;
    defaults->addWidget(new QLabel(qtr(N_("Compounding : "))), 0, 0);
    defaults->addWidget(cbCompoundSetup_, 0, 1);
    defaults->addWidget(new QLabel(qtr(N_("Event : "))), 1, 0);
    defaults->addWidget(cbEventSetup_, 1, 1);
    defaults->setColumnStretch(1, 1);
    auto* second = new QGroupBox(qtr(N_("Date of second cash flow line")));
    auto* secondLayout = new QVBoxLayout(second);
    // The two radio buttons share the group box as parent, which makes them exclude each other; OK
    // therefore needs to read only this one.
    rbOnePeriod_ = Named(new QRadioButton(qtr(N_("One period after first cash flow line"))), "rbOnePeriod");
    rbSameDate_ = Named(new QRadioButton(qtr(N_("Same date as first cash flow line"))), "rbSameDate");
    secondLayout->addWidget(rbOnePeriod_);
    secondLayout->addWidget(rbSameDate_);
    cbxWholeDollar_ = Named(new QCheckBox(qtr(N_("Whole Dollar (only use whole dollar amounts)"))), "cbxWholeDollar");
    cbxLineOneLoan_ = Named(new QCheckBox(qtr(N_("Show warning if line one has multiple loans"))), "cbxLineOneLoan");
    auto* folder = new QGroupBox(qtr(N_("Default Directory (for File Open and Save)")));
    auto* folderLayout = new QHBoxLayout(folder);
    edtDirName_ = Named(new QLineEdit, "edtDirName");
    // Qt applies this limit to text set by the program as well as to typed text.
    edtDirName_->setMaxLength(120);
    auto* browse = Named(new QPushButton(qtr(N_("&Browse..."))), "btnBrowse");
    // Push buttons in a dialog are auto-default in Qt, so without this the Enter key could open
    // the folder window.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] {
        // The program's own folder window, as the file commands use, whatever the desktop offers.
        const QString chosen =
            QFileDialog::getExistingDirectory(this, qtr(N_("Browse for Folder")), edtDirName_->text(),
                                              QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        // Cancelling returns an empty string, and the directory already in the edit then stays.
        if (!chosen.isEmpty())
            edtDirName_->setText(chosen);
    });
    folderLayout->addWidget(edtDirName_, 1);
    folderLayout->addWidget(browse);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(defaults);
    layout->addWidget(second);
    layout->addWidget(cbxWholeDollar_);
    layout->addWidget(cbxLineOneLoan_);
    layout->addWidget(folder);
    layout->addStretch(1);
    return page;
}

// The item positions in these lists are what gets stored, except for the Canadian basis, which is
// stored as 10 or 11.
QWidget* TfrmSetup::buildComputeTab()
{
    auto* page = Named(new QWidget, "tsCompute");
    cbCompute_ = List("cbCompute");
    // The activated signal comes only from a choice by the user. When computeMethodChosen puts a
    // refused choice back with setCurrentIndex, the check does not start again.
    connect(cbCompute_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        platform::ui::guarded(this, [&] { computeMethodChosen(index); });
    });
    // 366 days is offered too: a schedule read from a file may use it.
    cbxDaysPerYear_ = List("cbxDaysPerYear", {QStringLiteral("360"), QStringLiteral("364"), QStringLiteral("365"), QStringLiteral("366")});
    // Items 0 and 1 stand for CanadianBasis 10 and 11. These captions serve until
    // SetCompoundingNames replaces them.
    cbCanadianBasis_ = List("cbCanadianBasis", {qtr(N_("Semiannually")), qtr(N_("Annually"))});
    cbOddDays_ = List("cbOddDays");
    connect(cbOddDays_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        platform::ui::guarded(this, [&] { oddDaysChosen(index); });
    });
    // LongInterestPmtMthd is the position in this list, so "With First" is stored as 2; reordering
    // the items would change the meaning of stored settings.
    cbxLongInterestPmtMthd_ = List("cbxLongInterestPmtMthd", {qtr(N_("None")), qtr(N_("With Origination")), qtr(N_("With First")), qtr(N_("Amortized"))});
    cbxShortInterestPmtMthd_ = List("cbxShortInterestPmtMthd", {qtr(N_("No Reduction")), qtr(N_("Reduce First")), qtr(N_("Reduce All"))});
    auto* grid = new QGridLayout;
    int row = 0;
    // Places one label and field pair and moves on the row counter, which it shares with the code
    // around it.
    auto add = [&](QWidget* label, QWidget* field) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    add(new QLabel(Field(N_("Compute Method"))), cbCompute_);
    add(new QLabel(Field(N_("Days In Year"))), cbxDaysPerYear_);
    auto* canadian = new QGroupBox(qtr(N_("Canadian")));
    auto* canadianLayout = new QGridLayout(canadian);
    lblCanadianBasis_ = Named(new QLabel(qtr(N_("Canadian Basis"))), "lblCanadianBasis");
    lblOddDays_ = Named(new QLabel(qtr(N_("Odd Days"))), "lblOddDays");
    canadianLayout->addWidget(lblCanadianBasis_, 0, 0);
    canadianLayout->addWidget(cbCanadianBasis_, 0, 1);
    canadianLayout->addWidget(lblOddDays_, 1, 0);
    canadianLayout->addWidget(cbOddDays_, 1, 1);
    canadianLayout->setColumnStretch(1, 1);
    // The Canadian group spans both columns in row 2 and advances the same counter, so the next
    // pair lands in row 3.
    grid->addWidget(canadian, row++, 0, 1, 2);
    add(new QLabel(Field(N_("Odd Days Interest Paid When"))), cbxLongInterestPmtMthd_);
    add(new QLabel(Field(N_("Short Period Interest Paid How"))), cbxShortInterestPmtMthd_);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

// The check boxes and radio buttons are kept in arrays and matched to settings by position alone,
// so the tables here must keep the same order as those in showValues and btnOkClick.
QWidget* TfrmSetup::buildReportTab()
{
    auto* page = Named(new QWidget, "tsReport");
    struct Box {
        const char* name;
        const char* caption;
    };
    // Box i belongs to entry i of the report arrays in showValues and btnOkClick. A box inserted
    // here without the same change there would shift every setting after it.
    static const Box info[10] = {{"cbxDate", N_("Date")},
                                 {"cbxTime", N_("Time")},
                                 {"cbxLabel", N_("Label")},
                                 {"cbxCompound", N_("Compounding")},
                                 {"cbxPageBreak", N_("Page Break Before Amortization")},
                                 {"cbxTotals", N_("Totals Only")},
                                 {"cbxQuarterly", N_("Quarterly Totals")},
                                 {"cbxAnnual", N_("Annual Totals")},
                                 {"cbxGrand", N_("Grand Totals")},
                                 {"cbxAPR", N_("APR Information")}};
    // The same pairing by position holds for the rateLines arrays.
    static const Box rates[5] = {{"cbxNominal", N_("Nominal Rate")},
                                 {"cbxEffective", N_("Effective Rate")},
                                 {"cbxPeriodic", N_("Periodic Rate")},
                                 {"cbxDaily", N_("Daily Rate")},
                                 {"cbxRateChange", N_("Rate Changes")}};
    auto* infoGroup = new QGroupBox(qtr(N_("Information to Include")));
    auto* infoLayout = new QGridLayout(infoGroup);
    for (int i = 0; i < 10; ++i) {
        information_[static_cast<std::size_t>(i)] = Named(new QCheckBox(qtr(info[i].caption)), info[i].name);
        // Fills two columns of five, top to bottom: item 7, "Annual Totals", goes to row 7 % 5 = 2
        // in column 7 / 5 = 1.
        infoLayout->addWidget(information_[static_cast<std::size_t>(i)], i % 5, i / 5);
    }
    auto* rateGroup = new QGroupBox(qtr(N_("Rate Information to Include")));
    auto* rateLayout = new QVBoxLayout(rateGroup);
    for (int i = 0; i < 5; ++i) {
        rates_[static_cast<std::size_t>(i)] = Named(new QCheckBox(qtr(rates[i].caption)), rates[i].name);
        rateLayout->addWidget(rates_[static_cast<std::size_t>(i)]);
    }
    // Builds a titled group of three radio buttons and stores them in items. Having the group as
    // common parent makes them exclusive among themselves, independent of the other group.
    auto radios = [](const char* name, const char* caption, std::array<QRadioButton*, 3>& items, std::array<const char*, 3> texts) {
        auto* group = Named(new QGroupBox(qtr(caption)), name);
        auto* l = new QVBoxLayout(group);
        for (int i = 0; i < 3; ++i) {
            items[static_cast<std::size_t>(i)] = new QRadioButton(qtr(texts[static_cast<std::size_t>(i)]));
            // The object names are the group's name and the item number, such as "rgbRounding0" to
            // "rgbRounding2".
            items[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
            l->addWidget(items[static_cast<std::size_t>(i)]);
        }
        return group;
    };
    // The order of these texts must match kRoundingCodes: "Separate Page" is item 1 and is stored
    // as 3.
    QGroupBox* rounding = radios("rgbRounding", N_("Rounding Message"), rounding_, {N_("End of Report"), N_("Separate Page"), N_("None")});
    // Here the item number itself is the stored CashFlowPosition, 0 to 2.
    QGroupBox* cashFlow = radios("rgbCashFlow", N_("Cash Flow Data"), cashFlow_, {N_("Start of Report"), N_("End of Report"), N_("None")});
    // A doubled ampersand in a caption shows as one; the single one marks the shortcut letter.
    cbxUserEvent_ = Named(new QCheckBox(qtr(N_("&Combine user events into two columns (e.g., Loan && Payment)"))), "cbxUserEvent");
    // A fixed list: a typed month that is none of the twelve cannot be chosen.
    cbFiscalYearEnd_ = List("cbFiscalYearEnd");
    for (const char* month : {N_("January"), N_("February"), N_("March"), N_("April"), N_("May"), N_("June"), N_("July"),
                              N_("August"), N_("September"), N_("October"), N_("November"), N_("December")})
        cbFiscalYearEnd_->addItem(qtr(month));
    auto* fiscal = new QHBoxLayout;
    fiscal->addWidget(new QLabel(qtr(N_("Fiscal Year-end"))));
    fiscal->addWidget(cbFiscalYearEnd_, 1);

    auto* layoutButtons = new QHBoxLayout;
    struct Button {
        const char* name;
        const char* caption;
        LayoutDialog* dialog;
    };
    // The table holds pointers to the static launchers, so a click runs whatever the launcher
    // holds at that moment.
    const Button buttons[4] = {{"btnHeaderFooter", N_("&Header && Footer..."), &HeaderFooterDialog},
                               {"btnFonts", N_("&Fonts..."), &FontsDialog},
                               {"btnMargins", N_("&Margins..."), &MarginsDialog},
                               {"btnReportRange", N_("Re&port Range"), &ReportRangeDialog}};
    for (int i = 0; i < 4; ++i) {
        auto* b = Named(new QPushButton(qtr(buttons[i].caption)), buttons[i].name);
        b->setAutoDefault(false);
        LayoutDialog* dialog = buttons[i].dialog;
        // Decided once, while the tab is built: a launcher that is empty at this point leaves its
        // button disabled.
        b->setEnabled(static_cast<bool>(*dialog));
        // The layout windows edit this window's copy; the document takes it only with OK here.
        connect(b, &QPushButton::clicked, this, [this, dialog] {
            platform::ui::guarded(this, [&] {
                // Copies just the TSetupValues part of the window. The layout window works on that
                // copy, which is written back only if the launcher returns true, so cancelling
                // changes nothing. Edits still pending in this window's controls are not in the
                // copy and are not disturbed by the write-back.
                TSetupValues copy = *this;
                if (*dialog && (*dialog)(this, copy))
                    static_cast<TSetupValues&>(*this) = copy;
            });
        });
        layoutButtons_[static_cast<std::size_t>(i)] = b;
        layoutButtons->addWidget(b);
    }

    auto* grid = new QGridLayout(page);
    grid->addWidget(infoGroup, 0, 0, 1, 2);
    grid->addWidget(rateGroup, 0, 2);
    grid->addWidget(rounding, 1, 0);
    grid->addWidget(cashFlow, 1, 1);
    grid->addLayout(fiscal, 1, 2, Qt::AlignTop);
    grid->addWidget(cbxUserEvent_, 2, 0, 1, 3);
    grid->addLayout(layoutButtons, 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    return page;
}

// Each kind of user event has six names in two columns. Even positions are loans or deposits, odd
// ones payments or withdrawals, and position i + 2 is the next name down in the same column.
QWidget* TfrmSetup::buildEventTab()
{
    auto* page = Named(new QWidget, "tsEvent");
    cbxStandard_ = Named(new QCheckBox(qtr(N_("Include standard events"))), "cbxStandard");
    cbxLoan_ = Named(new QCheckBox(qtr(N_("Include user loan and payment events"))), "cbxLoan");
    cbxDeposit_ = Named(new QCheckBox(qtr(N_("Include user deposit and withdrawal events"))), "cbxDeposit");
    auto* grid = new QGridLayout(page);
    grid->addWidget(cbxStandard_, 0, 0, 1, 2);
    const char* const standard[4] = {N_("Loan"), N_("Payment"), N_("Deposit"), N_("Withdrawal")};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(qtr(standard[i]));
        // The standard names are shown for information only; they take neither text nor focus, and
        // OK does not read them.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(e, 1 + i / 2, i % 2);
    }
    // The order here is the order of the names in TEventNames: "edtLoanName2" is position 2 and
    // "edtPmtName2" position 3.
    static const char* const loanNames[6] = {"edtLoanName1", "edtPmtName1", "edtLoanName2", "edtPmtName2", "edtLoanName3", "edtPmtName3"};
    static const char* const depositNames[6] = {"edtDepositName1", "edtWithdrawName1", "edtDepositName2",
                                                "edtWithdrawName2", "edtDepositName3", "edtWithdrawName3"};
    // Lays out one include box with its six edits below it and stores the edits in the array that
    // names() selects.
    auto group = [&](bool loans, QCheckBox* include, const char* const* objectNames, int top) {
        grid->addWidget(include, top, 0, 1, 2);
        for (int i = 0; i < 6; ++i) {
            auto* e = Named(new QLineEdit, objectNames[i]);
            // Names set by SetUserLoanPmtNames or SetUserDepositWithdrawNames are held to these 15
            // characters too.
            e->setMaxLength(15);
            names(loans)[static_cast<std::size_t>(i)] = e;
            grid->addWidget(e, top + 1 + i / 2, i % 2);
            // textEdited reports typing only, not setText, so code that sets names has to run
            // includeClicked afterwards to bring the enabled states up to date. loans and i are
            // captured by value because the handler outlives this loop.
            connect(e, &QLineEdit::textEdited, this, [this, loans, i] { nameEdited(loans, i); });
        }
        connect(include, &QCheckBox::clicked, this, [this, loans] { includeClicked(loans); });
    };
    // The first group uses row 3 for its box and 4 to 6 for its edits, the second row 7 and 8 to
    // 10. That leaves row 11 to take the spare height.
    group(true, cbxLoan_, loanNames, 3);
    group(false, cbxDeposit_, depositNames, 7);
    grid->setRowStretch(11, 1);
    return page;
}

// Should run before the window is shown: showValues selects CompoundIndex by position, and in an
// empty list nothing can be selected.
void TfrmSetup::SetCompoundingNames(const QStringList& names)
{
    cbCompoundSetup_->clear();
    cbCompoundSetup_->addItems(names);
    // Lets the opened list show all its names without scrolling.
    cbCompoundSetup_->setMaxVisibleItems(static_cast<int>(names.size()));
    cbCanadianBasis_->clear();
    // The basis codes 10 and 11 are also positions in the compounding names, so the two captions
    // are taken from there when the list is long enough.
    cbCanadianBasis_->addItem(names.size() > 10 ? names[10] : qtr(N_("Semiannually")));
    cbCanadianBasis_->addItem(names.size() > 11 ? names[11] : qtr(N_("Annually")));
}

// Like the compounding names, these are needed before showValues selects EventIndex.
void TfrmSetup::SetEventNames(const QStringList& names)
{
    cbEventSetup_->clear();
    cbEventSetup_->addItems(names);
}

// Sets both the held names and the edits. Typed changes stay in the edits alone until OK. The
// enabled states are not touched here; showValues settles them.
void TfrmSetup::SetUserLoanPmtNames(const TEventNames& n)
{
    UserLoanPmtStrs = n;
    for (std::size_t i = 0; i < 6; ++i)
        loanNames_[i]->setText(q(n[i]));
}

void TfrmSetup::SetUserDepositWithdrawNames(const TEventNames& n)
{
    UserDepositWithdrawStrs = n;
    for (std::size_t i = 0; i < 6; ++i)
        depositNames_[i]->setText(q(n[i]));
}

// A page outside 0 to 3 opens the input tab.
void TfrmSetup::SetPage(int page) { pgcSetup_->setCurrentIndex(page >= 0 && page < 4 ? page : 0); }

int TfrmSetup::Page() const { return pgcSetup_->currentIndex(); }

// The help page follows the open tab, so the report tab, page 2, gives 1570. With no valid page it
// falls back to the input tab's 1500.
int TfrmSetup::HelpContext() const
{
    static const int contexts[4] = {1500, 1470, 1570, 1480};
    const int page = Page();
    return page >= 0 && page < 4 ? contexts[page] : 1500;
}

// Runs whenever the window is shown, so a reused window starts from the held values and not from
// edits left by a cancelled visit. The two lists must be filled before showValues, which selects
// items in them.
void TfrmSetup::showEvent(QShowEvent* event)
{
    cbCompute_->clear();
    cbCompute_->addItems({qtr(N_("Normal (compund interest)")), qtr(N_("U.S. Rule (simple interest - no compounding)")),
                          qtr(N_("Canadian")), qtr(N_("Rule of 78's"))});
    cbOddDays_->clear();
    cbOddDays_->addItems({qtr(N_("Simple")), qtr(N_("Compounded"))});
    // A stored value beyond the list shows as no selection, and OK then leaves that value as it
    // is.
    cbxLongInterestPmtMthd_->setCurrentIndex(LongInterestPmtMthd <= 3 ? LongInterestPmtMthd : -1);
    cbxShortInterestPmtMthd_->setCurrentIndex(ShortInterestPmtMthd <= 2 ? ShortInterestPmtMthd : -1);
    // Saving as the default must be asked for again each time the window opens.
    cbxSaveAll_->setChecked(false);
    showValues();
    QDialog::showEvent(event);
}

// Copies the held values into the controls, for showEvent and for Reset. The lists must be filled
// and the event names set beforehand.
void TfrmSetup::showValues()
{
    cbCompoundSetup_->setCurrentIndex(CompoundIndex);
    cbEventSetup_->setCurrentIndex(EventIndex);
    rbOnePeriod_->setChecked(DateOnePeriodAfter);
    rbSameDate_->setChecked(!DateOnePeriodAfter);
    cbxWholeDollar_->setChecked(WholeDollar);
    cbxLineOneLoan_->setChecked(MultipleLoanWarning);
    edtDirName_->setText(q(DefaultDirectory));
    // YearLength is a position in the list, not a number of days: 0 is 360 and 2 is 365, which is
    // also shown for a value above 3.
    cbxDaysPerYear_->setCurrentIndex(YearLength <= 3 ? YearLength : 2);
    // Code 10 selects item 0 and 11 item 1; any other shows no selection, which OK takes as "keep
    // the stored code".
    cbCanadianBasis_->setCurrentIndex(CanadianBasis == 10 ? 0 : CanadianBasis == 11 ? 1 : -1);
    cbOddDays_->setCurrentIndex(CanadianOddDays <= 1 ? CanadianOddDays : -1);
    // This is the item oddDaysChosen goes back to when a choice is refused.
    oddDaysShown_ = cbOddDays_->currentIndex();
    // Same order as the info table in buildReportTab.
    const bool report[10] = {DisplayDate, DisplayTime, DisplayLabel, DisplayCompound, AmortPageBreak,
                             TotalsOnly,  QtrTotals,   YearTotals,   GrandTotals,     APRInfo};
    for (std::size_t i = 0; i < 10; ++i)
        information_[i]->setChecked(report[i]);
    const bool rateLines[5] = {IncludeNominalRate, IncludeEffectiveRate, IncludePeriodicRate, IncludeDailyRate, IncludeRateChanges};
    for (std::size_t i = 0; i < 5; ++i)
        rates_[i]->setChecked(rateLines[i]);
    cbxUserEvent_->setChecked(CombineColumns);
    // Any other code leaves "Separate Page".
    int roundingItem = 1;
    for (int i = 0; i < 3; ++i)
        if (kRoundingCodes[i] == RoundingMessage)
            roundingItem = i;
    rounding_[static_cast<std::size_t>(roundingItem)]->setChecked(true);
    // Checking one radio button clears the others in its group. A position outside 0 to 2 checks
    // none.
    if (CashFlowPosition >= 0 && CashFlowPosition <= 2)
        cashFlow_[static_cast<std::size_t>(CashFlowPosition)]->setChecked(true);
    // Months are stored as 1 to 12 but listed from 0, so 6 selects item 5, June; a value outside
    // the range shows December.
    cbFiscalYearEnd_->setCurrentIndex(FiscalYearEnd >= 1 && FiscalYearEnd <= 12 ? FiscalYearEnd - 1 : 11);
    cbxStandard_->setChecked(StdEvents);
    cbxLoan_->setChecked(UserLoanPmtEvents);
    cbxDeposit_->setChecked(UserDepositWithdrawEvents);
    // setChecked does not send the clicked signal, so the edits are opened or closed by calling
    // the handler directly, once for each group.
    includeClicked(true);
    includeClicked(false);
    // The method as stored is checked against the document's lines at once.
    cbCompute_->setCurrentIndex(ComputeMethod <= 3 ? ComputeMethod : 0);
    computeMethodChosen(cbCompute_->currentIndex());
}

// Item 2 is "Canadian" in the list showEvent fills; the basis and odd days fields apply to that
// method alone.
void TfrmSetup::enableCanadian()
{
    const bool canadian = cbCompute_->currentIndex() == 2;
    for (QWidget* w : {lblCanadianBasis_, lblOddDays_, static_cast<QWidget*>(cbCanadianBasis_), static_cast<QWidget*>(cbOddDays_)})
        w->setEnabled(canadian);
}

// Serves both a choice by the user and the first display. Without a document there is nothing to
// check against and the choice stands.
void TfrmSetup::computeMethodChosen(int index)
{
    enableCanadian();
    if (Document && index >= 0) {
        const TRuleVerdict v = qledger_rules::CheckComputeMethod(*Document, index);
        if (v.Refused()) {
            platform::ui::ask(this, platform::ui::Box::Plain, q(v.Message));
            // Goes back to the last accepted method. The Canadian fields were already switched for
            // the refused one, so they have to be set again.
            cbCompute_->setCurrentIndex(previousComputeMethod_);
            enableCanadian();
            return;
        }
    }
    // Reached only by a choice that was not refused, which makes it the one to return to next
    // time.
    previousComputeMethod_ = cbCompute_->currentIndex();
}

// The rule is asked with the compute method now shown, not the stored one, so it judges the
// combination the user sees.
void TfrmSetup::oddDaysChosen(int index)
{
    if (!Document)
        return;
    const TRuleVerdict v = qledger_rules::CheckCanadianOddDays(*Document, cbCompute_->currentIndex(), index);
    if (v.Refused()) {
        // The box is put back first, because nothing after a raise in this method would run.
        cbOddDays_->setCurrentIndex(oddDaysShown_);
        v.RaiseIfRefused();
    }
}

void TfrmSetup::setNameEnabled(QLineEdit* edit, bool on)
{
    edit->setEnabled(on);
    edit->setStyleSheet(on ? QStringLiteral("background: white") : QString());
}

// Sets all six edits of one group from its include box and the names present. With the box off all
// six are closed, but their text stays.
void TfrmSetup::includeClicked(bool loans)
{
    const bool on = (loans ? cbxLoan_ : cbxDeposit_)->isChecked();
    std::array<QLineEdit*, 6>& edits = names(loans);
    // Names go in order: the second of a column opens once the first holds text, the third after the second.
    for (std::size_t column = 0; column < 2; ++column) {
        // For column 0 the chain is edits 0, 2 and 4, for column 1 edits 1, 3 and 5. With "Lease"
        // in edit 0 and edit 2 empty, edit 2 is open and edit 4 closed.
        setNameEnabled(edits[column], on);
        setNameEnabled(edits[2 + column], on && !Trimmed(edits[column]).isEmpty());
        setNameEnabled(edits[4 + column], on && !Trimmed(edits[2 + column]).isEmpty());
    }
}

// Reacts to typing in one edit by opening or closing the one below it. The include box needs no
// test: with it off the edits are disabled and cannot be typed in.
void TfrmSetup::nameEdited(bool loans, int edit)
{
    // Positions 4 and 5 are the last in their columns, and edit + 2 would run past the array of
    // six.
    if (edit >= 4)
        return;
    std::array<QLineEdit*, 6>& edits = names(loans);
    setNameEnabled(edits[static_cast<std::size_t>(edit + 2)], !Trimmed(edits[static_cast<std::size_t>(edit)]).isEmpty());
}

// Moves the controls into the held values and closes the window. All checking comes before the
// first assignment, so a refusal leaves the held values as they were.
void TfrmSetup::btnOkClick()
{
    TEventNames loans, deposits;
    for (std::size_t i = 0; i < 6; ++i) {
        loans[i] = S(Trimmed(loanNames_[i]));
        deposits[i] = S(Trimmed(depositNames_[i]));
    }
    // Tests the names as trimmed above, the same ones that are stored further down. A raise here
    // skips accept(), and the window stays open.
    qledger_rules::CheckEventSetup(cbxStandard_->isChecked(), cbxLoan_->isChecked(), cbxDeposit_->isChecked(), loans, deposits)
        .RaiseIfRefused();
    // No selection is -1, which must not reach the unsigned field, where it would become 255. The
    // stored index is kept instead, as in the similar tests below.
    if (cbCompoundSetup_->currentIndex() >= 0)
        CompoundIndex = static_cast<std::uint8_t>(cbCompoundSetup_->currentIndex());
    if (cbEventSetup_->currentIndex() >= 0)
        EventIndex = cbEventSetup_->currentIndex();
    DateOnePeriodAfter = rbOnePeriod_->isChecked();
    WholeDollar = cbxWholeDollar_->isChecked();
    MultipleLoanWarning = cbxLineOneLoan_->isChecked();
    DefaultDirectory = S(edtDirName_->text());
    // Unlike its neighbours this field has no "keep" case: with no selection it becomes 0, the
    // normal method.
    ComputeMethod = static_cast<std::uint8_t>(std::max(0, cbCompute_->currentIndex()));
    // The stored value goes along because the item alone is not enough: a value above 3 is shown
    // as 365, just like a real 2.
    YearLength = static_cast<std::uint8_t>(qledger_rules::YearLengthChoice(cbxDaysPerYear_->currentIndex(), YearLength));
    // Reverses the mapping in showValues: item 1 is stored as 11.
    if (cbCanadianBasis_->currentIndex() >= 0)
        CanadianBasis = static_cast<std::uint8_t>(10 + cbCanadianBasis_->currentIndex());
    if (cbOddDays_->currentIndex() >= 0)
        CanadianOddDays = static_cast<std::uint8_t>(cbOddDays_->currentIndex());
    if (cbxLongInterestPmtMthd_->currentIndex() >= 0)
        LongInterestPmtMthd = static_cast<std::uint8_t>(cbxLongInterestPmtMthd_->currentIndex());
    if (cbxShortInterestPmtMthd_->currentIndex() >= 0)
        ShortInterestPmtMthd = static_cast<std::uint8_t>(cbxShortInterestPmtMthd_->currentIndex());
    // Pointers to the settings in the order of the information boxes; an entry moved here must
    // move in showValues and buildReportTab too.
    bool* report[10] = {&DisplayDate, &DisplayTime, &DisplayLabel, &DisplayCompound, &AmortPageBreak,
                        &TotalsOnly,  &QtrTotals,   &YearTotals,   &GrandTotals,     &APRInfo};
    for (std::size_t i = 0; i < 10; ++i)
        *report[i] = information_[i]->isChecked();
    bool* rateLines[5] = {&IncludeNominalRate, &IncludeEffectiveRate, &IncludePeriodicRate, &IncludeDailyRate, &IncludeRateChanges};
    for (std::size_t i = 0; i < 5; ++i)
        *rateLines[i] = rates_[i]->isChecked();
    CombineColumns = cbxUserEvent_->isChecked();
    // One loop reads both radio groups. If no cash flow item is checked, CashFlowPosition keeps
    // its value.
    for (int i = 0; i < 3; ++i) {
        if (rounding_[static_cast<std::size_t>(i)]->isChecked())
            RoundingMessage = kRoundingCodes[i];
        if (cashFlow_[static_cast<std::size_t>(i)]->isChecked())
            CashFlowPosition = i;
    }
    // December is also shown for a stored month outside 1 to 12, so the stored one is passed with
    // the item.
    FiscalYearEnd = qledger_rules::FiscalYearEndChoice(cbFiscalYearEnd_->currentIndex(), FiscalYearEnd);
    StdEvents = cbxStandard_->isChecked();
    UserLoanPmtEvents = cbxLoan_->isChecked();
    UserDepositWithdrawEvents = cbxDeposit_->isChecked();
    UserLoanPmtStrs = loans;
    UserDepositWithdrawStrs = deposits;
    // Only records the wish; no defaults are written in this method.
    SaveAsDefault = cbxSaveAll_->isChecked();
    accept();
}

// Replaces the values on screen with the document's stored settings, dropping unconfirmed edits in
// the controls showValues fills.
void TfrmSetup::btnResetClick()
{
    // Both are needed: the store is the source and the document takes the settings first.
    if (!Document || !Store)
        return;
    // The document takes its stored settings at once, whichever button closes this window.
    Document->LoadSettings(*Store);
    // Must be taken before the next line overwrites this window's values, since KeepReportLayout
    // works from the earlier ones.
    const TSetupValues kept = *this;
    CopySetupFromDocument(*Document, *this);
    KeepReportLayout(kept, *this);
    // The names come before showValues, which opens the name edits according to the text it finds
    // in them.
    SetUserLoanPmtNames(LeaseEventNames());
    SetUserDepositWithdrawNames(InvestEventNames());
    showValues();
}
