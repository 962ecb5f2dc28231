// The goal planning adviser window.
#include "calculators/advisers_personal/goal_planning_calc.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/common_classes.h"
#include "core/common_win32.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/report_view.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/window_behaviour.h"
#include "platform/widgets/year_tabs.h"
#include "shell/accnt_form.h"
#include "shell/app_info_xml.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"
#include "shell/page_printing.h"
#include "shell/start_date_settings_dialog.h"
#include "shell/window_utils_widgets.h"

using platform::ui::q;
using platform::ui::qtr;

namespace {

// Width and height handed to the base class as the window's design size. BuildButtons sets its
// minimum button width against this width, so a narrower window needs that number looked at too.
constexpr QSize kDesignSize(671, 511);

// Qt reads a lower-case m as minutes and an upper-case M as the month, while the masks write the
// month in lower case. A mask of mm/dd/yyyy becomes MM/dd/yyyy, and without the replacement the
// month would show as minutes.
QString DisplayDateFormat() { return q(Masks().DateFormat(true)).replace('m', 'M'); }

// A numeric edit in one of the country's formats, taking what the plan's input of that shape holds.
TcoNumEdit* NumEdit(const char* name, const TNumberFormatRec& format, const TGoalInputShape& shape)
{
    // The country's format is copied first and the digits and decimals of the shape are laid over
    // it, because the copy would otherwise overwrite them. Edit and display formats get the same
    // limits, so a value looks alike with and without the focus. The edit has no parent until a
    // page's layout takes it.
    auto* e = new TcoNumEdit;
    e->setObjectName(QString::fromLatin1(name));
    CopyNumberFormat(*e, format);
    for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&e->EditFormat()), static_cast<TEzEditFormat*>(&e->DisplayFormat())}) {
        f->SetDigits(shape.digits);
        f->SetDecimals(shape.decimals);
    }
    e->AcceptNegatives = shape.negatives;
    return e;
}

QDateEdit* DateEdit(const char* name)
{
    // The date field is handed back as a plain QDateEdit, which is enough for reading, setting and
    // the dateChanged signal. Its range ends at the last four-digit year, and Qt keeps the field's
    // date inside the range.
    auto* d = new TDateField;
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    d->setDisplayFormat(DisplayDateFormat());
    return d;
}

QRadioButton* Radio(const char* name, const char* caption)
{
    // Callers mark the caption with N_, which leaves it untranslated; the translation is looked up
    // here, when the window is built.
    auto* r = new QRadioButton(qtr(caption));
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// Object names for the entries of lists_, in the order of the gch constants. BuildSavingsPage
// gives them out by position, so this array, kChoiceFields and the constants have to be changed
// together.
const char* const kChoiceNames[kGoalChoiceCount] = {"cbxAfterInterestOnlyWithdrawals", "cbxWithdrawal", "cbxCmpWithdrawal",
                                                    "cbxDeposit", "cbxSavingsCmpPYR", "cbxInvestUntilWithdrawal"};

// The plan's index and text of each choice box.
struct ChoiceField {
    // Pointers to members let FormToRecord and ShowPlan handle the six choice boxes in one loop,
    // instead of naming a pair of plan fields for each box.
    std::int32_t TAdvGoalPlanningTransferClass::*index;
    std::string TAdvGoalPlanningTransferClass::*text;
};
// Row i belongs to lists_[i]. A row out of place would still compile, but would save one box's
// choice in another box's plan fields and read it back from there.
const ChoiceField kChoiceFields[kGoalChoiceCount] = {
    {&TAdvGoalPlanningTransferClass::cbxAfterInterestOnlyWithdrawalsXferIndex,
     &TAdvGoalPlanningTransferClass::cbxAfterInterestOnlyWithdrawalsXferText},
    {&TAdvGoalPlanningTransferClass::cbxWithDrawalXferIndex, &TAdvGoalPlanningTransferClass::cbxWithDrawalXferText},
    {&TAdvGoalPlanningTransferClass::cbxCmpWithdrawalXferIndex, &TAdvGoalPlanningTransferClass::cbxCmpWithdrawalXferText},
    {&TAdvGoalPlanningTransferClass::cbxDepositXferIndex, &TAdvGoalPlanningTransferClass::cbxDepositXferText},
    {&TAdvGoalPlanningTransferClass::cbxSavingsCmpPYRXferIndex, &TAdvGoalPlanningTransferClass::cbxSavingsCmpPYRXferText},
    {&TAdvGoalPlanningTransferClass::cbxInvestUntilWithdrawalXferIndex,
     &TAdvGoalPlanningTransferClass::cbxInvestUntilWithdrawalXferText},
};


// One of the three guided pages: a group titled like the page holding explanatory lines, a grid of labelled
// inputs (with a column of check boxes in front when asked) and the step mark at the bottom.
struct TGuidedPage {
    // Created without a parent. The builder functions return it and addTab then takes ownership,
    // while this helper struct is a local that goes away once the page is filled.
    QWidget* page = new QWidget;
    QVBoxLayout* lines = nullptr;
    QGridLayout* grid = nullptr;
    // Next free grid row; field and wide each move it on by one.
    int row = 0;
    int first = 0;  // the label's column

    // Sets up the group box and its vertical layout, but no grid yet. Explanatory lines can be
    // added at once, whereas fields have to wait for startFields.
    TGuidedPage(const char* pageName, const char* boxName, const QString& caption)
    {
        page->setObjectName(QString::fromLatin1(pageName));
        auto* box = NamedGroup(boxName, caption);
        lines = new QVBoxLayout(box);
        lines->setSpacing(2);
        (new QVBoxLayout(page))->addWidget(box);
    }
    // Widgets go into the vertical layout in call order: lines added before startFields stand
    // above the grid, and those added later stand below it.
    void line(QWidget* w) { lines->addWidget(w); }
    // Has to run before field or wide, since grid is null until then. With a lead column the
    // labels move to column 1 and column 0 is kept for the check boxes; without it the labels
    // start in column 0.
    void startFields(bool leadColumn = false)
    {
        grid = new QGridLayout;
        grid->setVerticalSpacing(2);
        first = leadColumn ? 1 : 0;
        lines->addLayout(grid);
    }
    // Puts one label and its input on the next row. A null input leaves the label alone on the
    // row, as for the "or" between the two ways to start withdrawals, and a lead widget needs a
    // grid started with the lead column.
    void field(QLabel* label, QWidget* input, QWidget* lead = nullptr)
    {
        if (lead)
            grid->addWidget(lead, row, 0);
        grid->addWidget(label, row, first);
        if (input) {
            // The buddy link sends an access key in the label's text to the input beside it.
            label->setBuddy(input);
            grid->addWidget(input, row, first + 1);
        }
        ++row;
    }
    // Spans the whole grid: two columns without a lead column (0 + 2), three with one (1 + 2).
    void wide(QWidget* w) { grid->addWidget(w, row++, 0, 1, first + 2); }
    // Call it last. The stretch takes up the spare height and so pushes the step mark to the
    // bottom, and anything added afterwards would land beneath the mark.
    void end(const QString& mark)
    {
        lines->addStretch(1);
        lines->addWidget(new QLabel(mark), 0, Qt::AlignRight);
    }
};

}  // namespace

// The schedule grid's look: titles centred, the date centred, amounts right-aligned and shown grouped with
// the currency string where the amount edits put it.
class TGoalGridHooks : public platform::ui::GridHooks {
public:
    // The edit is borrowed, not owned. It is used for one thing, to see on which side of the
    // number the currency belongs.
    explicit TGoalGridHooks(TcoNumEdit* currencyShape) : shape_(currencyShape) {}
    QString shown(int r, int c, const QString& stored) override
    {
        // Titles, the two leading text columns and empty cells are shown as stored; the amounts
        // start at column 2.
        if (r == 0 || c < 2 || stored.isEmpty())
            return stored;
        const auto& settings = platform::text::current();
        // Reads the stored text back with the current number settings, the same ones
        // FillScheduleGrid wrote it with. Text that doesn't read as a number is shown unchanged
        // rather than replaced by a zero.
        const auto value = ReadDisplayedNumber(stored.toStdString(), settings);
        if (!value)
            return stored;
        const QString number = q(platform::text::formatFloat("#,##0.00", *value, settings));
        const QString currency = q(settings.currencyString);
        // Text to the left of the amount in the edit's display format means the currency goes in
        // front. With a dollar sign and US separators a stored 1234.50 shows as $1,234.50; without
        // left text, or without an edit, the sign follows the number.
        return shape_ && !shape_->DisplayFormat().LeftInfo().isEmpty() ? currency + number : number + currency;
    }
    Qt::Alignment align(int r, int c) override
    {
        // Column 1 is the date. Column 0, the period number, falls through to the right alignment
        // along with the amounts.
        if (r == 0 || c == 1)
            return Qt::AlignCenter;
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    // The rows come from the calculation, so typing into a cell would have nowhere to go.
    bool editable(int, int) override { return false; }

private:
    TcoNumEdit* shape_;
};

// The tabs are added in the order of the page constants, which serve as tab indexes everywhere
// else. The build order matters as well: the savings page connects inputs made by the two pages
// before it, and the schedule page takes an edit from the goal page. The callbacks given to the
// base class capture this, so they may run only after construction.
TadvGoalPlanning::TadvGoalPlanning(QWidget* owner)
    : TDocumentCalculator(
          owner,
          {.className = "TadvGoalPlanning",
           .title = qtr("Goal Planning") + ' ' + qtr("Adviser"),
           .designSize = kDesignSize,
           .typeName = _("Goal Planning Adviser"),
           .help = kHelpContext,
           .optionsHelp = kOptionsHelpContext,
           .fileMenu = {.openCaption = qtr("Open..."),
                        .exitCaption = qtr("Exit"),
                        .beforeSave = [this] { FormToRecord(); },
                        // The goal details come first, so the document keeps who the plan is for: asked by
                        // Save once (also when it goes on to Save As), not by Save As.
                        .beforeSaveCommand = [this] { ShowGoalDetailsDialog(this); }},
           .preferencesCaption = qtr("Preference&s"),
           .helpCaption = qtr("Help"),
           .documentTitle = qtr("Goal Planning") + ' ' + qtr("Adviser"),
           .escCloses = true,
           .sayUnreadableLastCalc = false,
           // The autosave document, and a window under this choice, carry the title alone.
           .startCaption = TStartCaption::Title,
           .helpOnMenuBar = true,
           // The Help item opens the adviser's topic also from the Options page, where the button opens its own.
           .helpMenuOnWindowTopic = true,
           .resetSizeName = QStringLiteral("mnuResettodefaultsize")})
{
    setObjectName(QStringLiteral("TadvGoalPlanning"));
    buffer_->SetTitle(Declaration().title.toStdString());

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    pages_ = new platform::ui::PageControl;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setUsesScrollButtons(true);
    pages_->addTab(BuildAssumptionsPage(), qtr("Initial Assumptions"));
    pages_->addTab(BuildGoalPage(), qtr("Set up the Goal"));
    pages_->addTab(BuildSavingsPage(), qtr("Create Savings Plan"));
    pages_->addTab(BuildSchedulePage(), qtr("Cash Flow Schedule"));
    pages_->addTab(BuildChartsPage(), qtr("Charts"));
    pages_->addTab(BuildOptionsPage(), qtr("Options"));
    // The page handlers are attached after the tabs are in place, because adding tabs can change
    // the current page while the buttons they touch don't exist yet. Returning true lets every
    // page change through; an error in the calculation holds the page by leaving btnNextClick
    // before GoTo.
    pages_->leaving = [this](int from, int) {
        PageLeaving(from);
        return true;
    };
    pages_->arrived = [this](int page) { PageEntered(page); };
    layout->addWidget(pages_, 1);
    auto* bar = new QHBoxLayout;
    BuildButtons(bar);
    layout->addLayout(bar);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    // Follows the pages, because the navigation menu takes its item texts from the tabs.
    BuildMenus();
    FinishWindow(pages_, pages_->widget(pgOptions));
    // The choice lists have to be filled before the plan is shown. An empty combo box can't hold
    // an index, so with the order turned round the plan's choices would be lost and the first
    // items would stand selected.
    SetCaptions();
    RecordToForm();
    pages_->selectQuietly(pgInitialAssumptions);
    // Called directly so that the first page sets its button states and focus even though no page
    // change led to it.
    PageEntered(pgInitialAssumptions);
}

TadvGoalPlanning::~TadvGoalPlanning()
{
    // The hooks object is a member and dies before the base class deletes the child widgets.
    // Without this the grid would hold a dangling pointer during the rest of the destruction.
    if (sgCF_)
        sgCF_->setHooks(nullptr);
}

QLabel* TadvGoalPlanning::CaptionLabel(EGoalCaption caption)
{
    auto* l = new QLabel;
    // The label starts without text; SetCaptions fills it later through captions_. That loop goes
    // over the whole array without a null check, so a new caption needs a label built on one of
    // the pages.
    l->setObjectName(QString::fromLatin1(GoalCaptionTable()[caption].Control));
    l->setWordWrap(true);
    captions_[caption] = l;
    return l;
}

QWidget* TadvGoalPlanning::BuildAssumptionsPage()
{
    TGuidedPage g("pgInitialAssumptions", "gbxInitialAssumption", qtr("Initial Assumptions"));
    for (EGoalCaption c : {gcAssumeInfo1, gcAssumeInfo2, gcAssumeInfo3, gcAssumeInfo4, gcAssumeInfo5})
        g.line(CaptionLabel(c));
    g.startFields();
    // Radio buttons with the same parent exclude one another in Qt. Giving each pair its own
    // holder widget keeps the deposit choice and the withdrawal choice apart; placed straight into
    // the grid, all four would form one group and allow a single choice.
    auto pair = [&](QRadioButton* a, QRadioButton* b) {
        auto* holder = new QWidget;
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        h->addWidget(b);
        g.wide(holder);
    };
    oedAvgDepositIncrease_ = NumEdit("oedAvgDepositIncrease", Masks().PercentFormat, kGoalPercentShape);
    g.field(CaptionLabel(gcAvgDepositIncrease), oedAvgDepositIncrease_);
    g.wide(CaptionLabel(gcAdjustInitInvest));
    rbAdjustDepositAnnually_ = Radio("rbAdjustDepositAnnually", N_("Make adjustments once a  year?"));
    rbAdjustDepositPeriodically_ = Radio("rbAdjustDepositPeriodically", N_("Prorate adjustments over the year?"));
    pair(rbAdjustDepositAnnually_, rbAdjustDepositPeriodically_);
    oedEstimatedAnnualInflationRate_ = NumEdit("oedEstimatedAnnualInflationRate", Masks().PercentFormat, kGoalPercentShape);
    g.field(CaptionLabel(gcEstimatedAnnualInflationRate), oedEstimatedAnnualInflationRate_);
    g.wide(CaptionLabel(gcAdjustAllwithdrawals));
    rbAdjustWithdrawalAnnually_ = Radio("rbAdjustWithdrawalAnnually", N_("Make adjustments once a  year?"));
    rbAdjustWithdrawalPeriodically_ = Radio("rbAdjustWithdrawalPeriodically", N_("Prorate adjustments over the year?"));
    pair(rbAdjustWithdrawalAnnually_, rbAdjustWithdrawalPeriodically_);
    oedWithdrawInterestOnly_ = NumEdit("oedWithdrawInterestOnly", Masks().CountFormat, kGoalYearsShape);
    g.field(CaptionLabel(gcWithdrawInterestOnly), oedWithdrawInterestOnly_);
    // The list gets no object name here. BuildSavingsPage names all the lists in one loop, once
    // the last of them exists.
    lists_[gchAfterInterestOnly] = new QComboBox;
    g.field(CaptionLabel(gcAfterInterestOnlyWithdrawals), lists_[gchAfterInterestOnly]);
    g.end(QStringLiteral("1/3"));

    platform::ui::setHelpContext(oedAvgDepositIncrease_, 6630);
    platform::ui::setHelpContext(oedEstimatedAnnualInflationRate_, 6650);
    platform::ui::setHelpContext(oedWithdrawInterestOnly_, 6670);
    // Shares its help topic with the interest-only years, since the list matters only when those
    // years are above zero.
    platform::ui::setHelpContext(lists_[gchAfterInterestOnly], 6670);
    return g.page;
}

QWidget* TadvGoalPlanning::BuildGoalPage()
{
    TGuidedPage g("pgSetUpTheGoal", "gbxSetUpGoal", qtr("Set up the Goal"));
    g.line(CaptionLabel(gcSetupGoalInfo1));
    g.line(CaptionLabel(gcSetupGoalInfo2));
    // Asks for the lead column, which holds the check boxes for the two ways of saying when
    // withdrawals start: by date or by a number of years.
    g.startFields(true);
    oedPeriodicWithdrawalAmt_ = NumEdit("oedPeriodicWithdrawalAmt", Masks().CurrencyFormat, kGoalAmountShape);
    g.field(CaptionLabel(gcPeriodicWithdrawalAmt), oedPeriodicWithdrawalAmt_);
    lists_[gchWithdrawal] = new QComboBox;
    g.field(CaptionLabel(gcWithdrawal), lists_[gchWithdrawal]);
    // These two are check boxes rather than radio buttons so that both can be off. That they are
    // not both switched on by clicking is the work of StartDateClicked and YearsUntilClicked, not
    // of Qt.
    chkStartDate_ = new QCheckBox;
    chkStartDate_->setObjectName(QStringLiteral("chkStartDate"));
    oedWithdrawalStartDate_ = DateEdit("oedWithdrawalStartDate");
    g.field(CaptionLabel(gcWithdrawalStartDate), oedWithdrawalStartDate_, chkStartDate_);
    lOr_ = new QLabel(qtr("or"));
    lOr_->setObjectName(QStringLiteral("lOr"));
    g.field(lOr_, nullptr);
    chkYearsUntilWithdrawal_ = new QCheckBox;
    chkYearsUntilWithdrawal_->setObjectName(QStringLiteral("chkYearsUntilWithdrawal"));
    oedYearsUntilWithdrawalStarts_ = NumEdit("oedYearsUntilWithdrawalStarts", Masks().CountFormat, kGoalYearsShape);
    g.field(CaptionLabel(gcYearsUntilWithdrawalStarts), oedYearsUntilWithdrawalStarts_, chkYearsUntilWithdrawal_);
    oedNumberofWithdrawals_ = NumEdit("oedNumberofWithdrawals", Masks().CountFormat, kGoalCountShape);
    g.field(CaptionLabel(gcNumberofWithdrawals), oedNumberofWithdrawals_);
    oedWithdrawalRateofReturn_ = NumEdit("oedWithdrawalRateofReturn", Masks().PercentFormat, kGoalRateShape);
    g.field(CaptionLabel(gcWithdrawalRateofReturn), oedWithdrawalRateofReturn_);
    lists_[gchCmpWithdrawal] = new QComboBox;
    g.field(CaptionLabel(gcCmpWithdrawal), lists_[gchCmpWithdrawal]);
    for (EGoalCaption c : {gcSetupGoalInfo3, gcSetupGoalInfo4, gcSetupGoalInfo5})
        g.line(CaptionLabel(c));
    g.end(QStringLiteral("2/3"));

    platform::ui::setHelpContext(oedPeriodicWithdrawalAmt_, 6430);
    platform::ui::setHelpContext(lists_[gchWithdrawal], 16);
    platform::ui::setHelpContext(oedWithdrawalStartDate_, 6470);
    platform::ui::setHelpContext(oedYearsUntilWithdrawalStarts_, 6490);
    platform::ui::setHelpContext(oedNumberofWithdrawals_, 6510);
    platform::ui::setHelpContext(oedWithdrawalRateofReturn_, 6450);
    platform::ui::setHelpContext(lists_[gchCmpWithdrawal], 13);
    return g.page;
}

// Has to be built after the other two guided pages: its end names the choice lists and connects
// the inputs of all three pages, and those pointers are set only while each page is built.
QWidget* TadvGoalPlanning::BuildSavingsPage()
{
    TGuidedPage g("pgCreateSavingsPlan", "gbxCreateSavingPlan", qtr("Create Savings Plan"));
    g.line(CaptionLabel(gcCreateSavingPlanInfo1));
    g.line(CaptionLabel(gcCreateSavingPlanInfo2));
    g.startFields();
    oedPV_ = NumEdit("oedPV", Masks().CurrencyFormat, kGoalAmountShape);
    g.field(CaptionLabel(gcPV), oedPV_);
    oedPeriodicDepositAmt_ = NumEdit("oedPeriodicDepositAmt", Masks().CurrencyFormat, kGoalAmountShape);
    g.field(CaptionLabel(gcPeriodicDepositAmt), oedPeriodicDepositAmt_);
    lists_[gchDeposit] = new QComboBox;
    g.field(CaptionLabel(gcDeposit), lists_[gchDeposit]);
    oedDepositsStartOnDate_ = DateEdit("oedDepositsStartOnDate");
    g.field(CaptionLabel(gcDepositsStartOnDate), oedDepositsStartOnDate_);
    lists_[gchInvestUntil] = new QComboBox;
    g.field(CaptionLabel(gcInvestUntilWithdrawal), lists_[gchInvestUntil]);
    oedNumberofDeposits_ = NumEdit("oedNumberofDeposits", Masks().CountFormat, kGoalCountShape);
    g.field(CaptionLabel(gcNumberofDeposits), oedNumberofDeposits_);
    oedSavingRateOfReturn_ = NumEdit("oedSavingRateOfReturn", Masks().PercentFormat, kGoalRateShape);
    g.field(CaptionLabel(gcSavingRateOfReturn), oedSavingRateOfReturn_);
    lists_[gchSavingsCmp] = new QComboBox;
    g.field(CaptionLabel(gcSavingsCmpPYR), lists_[gchSavingsCmp]);
    g.line(CaptionLabel(gcCreateSavingPlanInfo3));
    g.line(CaptionLabel(gcCreateSavingPlanInfo4));
    g.end(QStringLiteral("3/3"));

    for (int i = 0; i < kGoalChoiceCount; ++i)
        lists_[i]->setObjectName(QString::fromLatin1(kChoiceNames[i]));
    platform::ui::setHelpContext(oedPV_, 6610);
    platform::ui::setHelpContext(oedPeriodicDepositAmt_, 6590);
    platform::ui::setHelpContext(lists_[gchDeposit], 16);
    platform::ui::setHelpContext(oedDepositsStartOnDate_, 6530);
    platform::ui::setHelpContext(lists_[gchInvestUntil], 6550);
    platform::ui::setHelpContext(oedNumberofDeposits_, 6570);
    platform::ui::setHelpContext(oedSavingRateOfReturn_, 6450);
    platform::ui::setHelpContext(lists_[gchSavingsCmp], 13);

    // The input rules.
    auto changed = [this] { InputEdited(); };
    // Values set by the program can raise the same signals as typing. InputEdited tells them apart
    // with IsFilling, so code that shows values without meaning an edit has to run inside Filling.
    for (TcoNumEdit* e : {oedAvgDepositIncrease_, oedEstimatedAnnualInflationRate_, oedWithdrawInterestOnly_,
                          oedPeriodicWithdrawalAmt_, oedYearsUntilWithdrawalStarts_, oedNumberofWithdrawals_,
                          oedWithdrawalRateofReturn_, oedPV_, oedPeriodicDepositAmt_, oedNumberofDeposits_,
                          oedSavingRateOfReturn_})
        connect(e, &TEzNumEd::OnChange, this, changed);
    for (QComboBox* c : lists_)
        connect(c, &QComboBox::currentIndexChanged, this, changed);
    for (QDateEdit* d : {oedWithdrawalStartDate_, oedDepositsStartOnDate_})
        connect(d, &QDateEdit::dateChanged, this, changed);
    // Uses clicked, which Qt sends for a user's click but not for setChecked. ShowPlan can
    // therefore set both boxes, and each click handler can clear the other box, without the
    // handlers calling each other.
    connect(chkStartDate_, &QCheckBox::clicked, this, [this] { platform::ui::guarded(this, [this] { StartDateClicked(); }); });
    connect(chkYearsUntilWithdrawal_, &QCheckBox::clicked, this,
            [this] { platform::ui::guarded(this, [this] { YearsUntilClicked(); }); });
    return g.page;
}

QWidget* TadvGoalPlanning::BuildSchedulePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pgCashFlowSchedule"));
    auto* v = new QVBoxLayout(page);
    sgCF_ = new platform::ui::StringGrid;
    sgCF_->setObjectName(QStringLiteral("sgCF"));
    // Needs the withdrawal amount edit, so the goal page has to be built earlier. The window owns
    // the hooks and the grid merely points to them, which is why the destructor detaches them.
    gridHooks_ = std::make_unique<TGoalGridHooks>(oedPeriodicWithdrawalAmt_);
    sgCF_->setHooks(gridHooks_.get());
    sgCF_->setShape(2, 6, 1, 0);
    sgCF_->setBodyRowHeight(22);
    // wide enough for "Init/01" and a four-digit year at the window's default size
    sgCF_->setColumnFractions({0.10, 0.15, 0.19, 0.18, 0.18, 0.20}, 22);
    platform::ui::GridOptions options;
    options.showSelection = false;
    options.userResize = true;
    options.boldCurrent = false;
    sgCF_->setOptions(options);
    sgCF_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(sgCF_, 1);
    years_ = new platform::ui::YearTabs;
    // Starts without plan years; BuildYearTabs puts them in once a schedule exists. The signal is
    // connected after this call, so setting up the empty list doesn't reach YearsChange.
    years_->setYearList({});
    connect(years_, &QTabBar::currentChanged, this,
            [this](int index) { platform::ui::guarded(this, [this, index] { YearsChange(index); }); });
    years_->installKeys(this);
    v->addWidget(years_);
    return page;
}

QWidget* TadvGoalPlanning::BuildChartsPage()
{
    using platform::chart::Chart;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pgCharts"));
    auto* v = new QVBoxLayout(page);
    chartPages_ = new QTabWidget;
    chartPages_->setObjectName(QStringLiteral("PageControl2"));
    struct SeriesSpec {
        const char* name;
        const char* title;
        Chart::Kind kind;
        QColor color;
    };
    // Builds one chart on its own tab and returns it. The order of the series matters, because
    // DrawCharts adds points by series number: 0 is the first entry in the list given here.
    auto chart = [&](const char* tab, const char* tabCaption, const char* name, const char* title,
                     std::initializer_list<SeriesSpec> series) {
        auto* holder = new QWidget;
        holder->setObjectName(QString::fromLatin1(tab));
        auto* c = new Chart;
        c->setObjectName(QString::fromLatin1(name));
        c->setTitle({qtr(title), QString()});
        c->setAxisTitle(Chart::Axis::Bottom, qtr("Year"));
        c->setAxisTitle(Chart::Axis::Left, qtr("Amount"));
        // A pattern without a thousands separator, so that 2030 reads as a year and not as 2,030.
        c->setLabelFormat(Chart::Axis::Bottom, QStringLiteral("####"));
        for (const SeriesSpec& s : series)
            c->addSeries(QString::fromLatin1(s.name), qtr(s.title), s.kind, s.color);
        (new QVBoxLayout(holder))->addWidget(c);
        chartPages_->addTab(holder, qtr(tabCaption));
        return c;
    };
    // Deposits, interest and withdrawals are sums over a year and can be stacked. The balance is a
    // level at the year's end, so it is drawn as a line instead of being added to the stack.
    const auto bar = Chart::Kind::StackedBar, line = Chart::Kind::Line;
    chtSavingsPlan_ = chart("tbsSavingPlan", N_("Savings Plan"), "chtSavingsPlan", N_("Savings Plan"),
                            {{"BarSeries", N_("Deposit"), bar, Qt::green},
                             {"BarSeries1", N_("Interest"), bar, Qt::red},
                             {"BarSeries2", N_("Balance"), line, Qt::yellow}});
    chtGoalCashFlow_ = chart("tbsGoal", N_("Goal Cash Flow"), "chtGoalCashFlow", N_("Goal Cash Flow"),
                             {{"BarSeries8", N_("Withdrawal"), bar, Qt::blue},
                              {"BarSeries3", N_("Interest"), bar, Qt::red},
                              {"BarSeries4", N_("Balance"), line, Qt::yellow}});
    chtRunningTotals_ = chart("tbsAnnualTotals", N_("&Running Totals"), "chtRunningTotals", N_("Annual Totals"),
                              {{"Series7", N_("Deposit"), bar, Qt::green},
                               {"Series6", N_("Interest"), bar, Qt::red},
                               {"Series1", N_("Withdrawal"), bar, Qt::blue},
                               {"Series9", N_("Balance"), line, Qt::yellow}});
    // Opens on the running totals, the one chart that gets a point for every plan year.
    // btnPrintClick falls back to the same chart.
    chartPages_->setCurrentIndex(2);
    v->addWidget(chartPages_);
    return page;
}

QWidget* TadvGoalPlanning::BuildOptionsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pgOptions"));
    auto* v = new QVBoxLayout(page);
    TOpeningChoices& opening = BuildChoices();
    auto* form = new QFormLayout(opening.LocalDefaults);
    cbxDefaultWithdrawal_ = LocalDefaultOf(new QComboBox, "cbxWithdrawal");
    // Renamed after the LocalDefaultOf call, so that this box doesn't carry the same object name
    // as the cbxWithdrawal list on the goal page.
    cbxDefaultWithdrawal_->setObjectName(QStringLiteral("cbxDefaultWithdrawal"));
    cbxDefaultDeposit_ = new QComboBox;
    cbxDefaultDeposit_->setObjectName(QStringLiteral("cbxDefaultDeposit"));
    auto* lw = new QLabel;
    // ShowCaptionLists finds this label and the deposit one by object name and uses the result
    // unchecked, so a name changed here has to be changed there too.
    lw->setObjectName(QStringLiteral("lDefaultWithdrawal"));
    lw->setBuddy(cbxDefaultWithdrawal_);
    auto* ld = new QLabel;
    ld->setObjectName(QStringLiteral("lDefaultDeposit"));
    ld->setBuddy(cbxDefaultDeposit_);
    form->addRow(lw, cbxDefaultWithdrawal_);
    form->addRow(ld, cbxDefaultDeposit_);
    opening.AddTo(v);
    v->addStretch(1);
    return page;
}

void TadvGoalPlanning::BuildButtons(QBoxLayout* box)
{
    // Creates a command button and returns it, so that the ones whose state changes can be kept in
    // members. The captions and hints arrive marked but untranslated and are translated here.
    auto add = [&](const char* name, const char* caption, const char* hint, std::function<void()> fn) {
        QPushButton* b = AddCommandButton(box, this, name, qtr(caption), qtr(hint), 0, std::move(fn));
        b->setMinimumWidth(40);  // eight buttons share the width of the design size
        return b;
    };
    btnPrior_ = add("btnPrior", N_("Pr&ior"), N_("Prior step"), [this] { btnPriorClick(); });
    btnNext_ = add("btnNext", N_("Ne&xt"), N_("Next step"), [this] { btnNextClick(); });
    btnHelp_ = add("btnHelp", N_("&Help"), N_("Help [F1]"), [this] { ShowHelp(); });
    // The returned button isn't kept, because no page disables Close; it works on the Options page
    // as well, where LockButtons turns most of the others off.
    add("btnClose", N_("Close"), N_("Close [Esc]"), [this] { this->close(); });
    btnPrint_ = add("btnPrint", N_("&Print"), N_("Print"), [this] { btnPrintClick(); });
    btnCopy_ = add("btnCopy", N_("Cop&y"), N_("Copy to clipboard."), [this] { btnCopyClick(); });
    btnReset_ = add("btnReset", N_("R&eset"), N_("Reset - Clear all values."), [this] { Reset(); });
    btnUndo_ = add("btnUndo", N_("&Undo"), N_("Undo changes since last calculation."), [this] { btnUndoClick(); });
}

void TadvGoalPlanning::BuildMenus()
{
    QMenu* reports = AddOwnMenu(qtr("R&eports"), "mnuReports");
    platform::ui::addGuardedAction(reports, this, "mnuNarrativeRpt", QStringLiteral("&") + qtr("Cash Flow Schedule"),
                                   QKeySequence(), [this] { GoTo(pgCashFlowSchedule); });

    QMenu* nav = AddOwnMenu(qtr("&Navigate"), "mnuNavigate", TMenuPlace::AfterPreferences);
    const std::pair<const char*, Page> items[] = {{"mnuInitialAssumptions", pgInitialAssumptions},
                                                  {"mnuSetUpTheGoal", pgSetUpTheGoal},
                                                  {"mnuCreateSavingsPlan", pgCreateSavingsPlan},
                                                  {"mnuCashFlowSchedule", pgCashFlowSchedule}};
    for (const auto& [name, page] : items) {
        // A copy of the page number for the lambda to hold. The loop's own binding refers into a
        // local array that is gone by the time the menu item is chosen.
        const Page p = page;
        platform::ui::addGuardedAction(nav, this, name, QStringLiteral("&") + pages_->tabText(p), QKeySequence(),
                                       [this, p] { GoTo(p); });
    }
    nav->addSeparator();
    platform::ui::addGuardedAction(nav, this, "mnuOptions", qtr("&Options"), QKeySequence(), [this] { GoTo(pgOptions); });
    nav->addSeparator();
    // The two menu items call the same handlers as the buttons. Their enabled state and the
    // caption of Next are kept in step by hand, so code that changes the button has to change the
    // item as well.
    mnuPrior_ = platform::ui::addGuardedAction(nav, this, "mnuPrior", qtr("&Prior"), QKeySequence(), [this] { btnPriorClick(); });
    mnuNext_ = platform::ui::addGuardedAction(nav, this, "mnuNext", qtr("&Next"), QKeySequence(), [this] { btnNextClick(); });
}

void TadvGoalPlanning::SetCaptions()
{
    TGoalPlanningWindowRecord record;
    buffer_->GetPrompts(record);
    for (int i = 0; i < kGoalCaptionCount; ++i)
        captions_[i]->setText(q(record.Captions[i]));
    // Refilling the lists changes their current items, which must not count as the user editing
    // the plan.
    Filling([&] { ShowCaptionLists(record); });
}

void TadvGoalPlanning::ShowCaptionLists(const TGoalPlanningWindowRecord& record)
{
    for (int i = 0; i < kGoalChoiceCount; ++i) {
        // Clearing a combo box and adding its first item both signal an index change. Blocking
        // them keeps the refill quiet, but the box ends up on its first item, so the plan's choice
        // has to be shown again afterwards.
        const QSignalBlocker quiet(lists_[i]);
        lists_[i]->clear();
        for (const std::string& item : record.Items[i])
            lists_[i]->addItem(q(item));
    }
    TadvGoalPlanningOptionsTransferRec options;
    buffer_->GetOptions(options);
    findChild<QLabel*>(QStringLiteral("lDefaultWithdrawal"))->setText(q(options.lDefaultWithdrawalCaption));
    findChild<QLabel*>(QStringLiteral("lDefaultDeposit"))->setText(q(options.lDefaultDepositCaption));
    // Both default boxes offer the same payment frequencies, so an index means the same frequency
    // in either. Their signals aren't blocked here and rely on the caller's Filling.
    for (QComboBox* c : {cbxDefaultWithdrawal_, cbxDefaultDeposit_}) {
        c->clear();
        for (const std::string& item : buffer_->PaymentFrequencies())
            c->addItem(q(item));
    }
}

// ---- documents ---------------------------------------------------------------------------------------

void TadvGoalPlanning::DocumentRead()
{
    // The document's rows stand in the grid, its plan years on the tabs.
    BuildYearTabs();
    // Comes after the tabs, because setting them can select a year and narrow the range. Resetting
    // to all rows just before the fill makes the grid start with the whole schedule.
    ShowAllScheduleRows();
    FillScheduleGrid();
}

void TadvGoalPlanning::ShowStartPage()
{
    pages_->setCurrentIndex(pgInitialAssumptions);
    oedAvgDepositIncrease_->setFocus();
}

// ---- record mapping ----------------------------------------------------------------------------------

void TadvGoalPlanning::FormToRecord()
{
    // Works on a copy of the current plan, so plan fields without an input on the form keep their
    // values, and the buffer receives the finished record in one call.
    TAdvGoalPlanningTransferClass p = buffer_->Plan;
    // Cuts the fraction towards zero and holds the result within 32 bits, since converting a
    // larger value to an integer is undefined in C++. So 12.9 gives 12, 3000000000 gives
    // 2147483647, and infinity or a value that is not a number gives 0.
    auto whole = [](const TcoNumEdit* e) {
        const long double v = std::trunc(e->NumericValue());
        return static_cast<std::int32_t>(std::isfinite(v) ? std::clamp<long double>(v, -2147483647.0L, 2147483647.0L) : 0);
    };
    // Rates are kept in single precision in the plan; the amounts below are taken over without
    // this narrowing.
    auto single = [](const TcoNumEdit* e) { return static_cast<float>(e->NumericValue()); };
    p.oedAvgDepositIncreaseValue = single(oedAvgDepositIncrease_);
    p.rbAdjustDepositAnnuallyValue = rbAdjustDepositAnnually_->isChecked();
    p.rbAdjustDepositPeriodicallyValue = rbAdjustDepositPeriodically_->isChecked();
    p.oedEstimatedAnnualInflationRateValue = single(oedEstimatedAnnualInflationRate_);
    p.rbAdjustWithdrawalAnnuallyValue = rbAdjustWithdrawalAnnually_->isChecked();
    p.rbAdjustwithdrawalPeriodicallyValue = rbAdjustWithdrawalPeriodically_->isChecked();
    p.oedWithdrawInterestOnlyValue = whole(oedWithdrawInterestOnly_);
    p.oedPeriodicWithdrawalAmtValue = oedPeriodicWithdrawalAmt_->NumericValue();
    p.oedWithdrawalRateofReturnValue = single(oedWithdrawalRateofReturn_);
    p.oedWithdrawalStartDateValue = DayOfDate(oedWithdrawalStartDate_->date());
    p.oedYearsUntilWithdrawalStartsValue = whole(oedYearsUntilWithdrawalStarts_);
    p.chkStartDateValue = chkStartDate_->isChecked();
    p.chkYearsUntilWithdrawalValue = chkYearsUntilWithdrawal_->isChecked();
    p.oedNumberofWithdrawalsValue = whole(oedNumberofWithdrawals_);
    p.oedPVValue = oedPV_->NumericValue();
    p.oedPeriodicDepositAmtValue = oedPeriodicDepositAmt_->NumericValue();
    p.oedSavingRateOfReturnValue = single(oedSavingRateOfReturn_);
    p.oedDepositsStartOnDateValue = DayOfDate(oedDepositsStartOnDate_->date());
    p.oedNumberofDepositsValue = whole(oedNumberofDeposits_);
    for (int i = 0; i < kGoalChoiceCount; ++i) {
        // Both the position and the text of the choice are stored, the text cut to 255 characters.
        // A box with nothing selected gives index -1, which ShowPlan later turns into the first
        // item.
        p.*kChoiceFields[i].index = lists_[i]->currentIndex();
        p.*kChoiceFields[i].text = ShortString(lists_[i]->currentText().toStdString(), 255);
    }
    buffer_->SetTransfer(p);
}

void TadvGoalPlanning::RecordToForm()
{
    calculated_ = false;  // a plan shown from a document, a reset or the defaults is not yet calculated
    // InputEdited ignores changes made during Filling, so the enabled states aren't updated while
    // the values go in. That is why RefreshInputStates runs once afterwards, when all of them are
    // in place.
    Filling([this] { ShowPlan(); });
    RefreshInputStates();
}

// Call it inside Filling, as RecordToForm does. Run on its own, the setters would reach
// InputEdited, which would report the plan as changed while it is half shown.
void TadvGoalPlanning::ShowPlan()
{
    const TAdvGoalPlanningTransferClass& p = buffer_->Plan;
    oedAvgDepositIncrease_->SetNumericValue(p.oedAvgDepositIncreaseValue);
    // The two buttons of a pair are passed together with their flags. Qt doesn't let the checked
    // button of an exclusive group be unchecked on its own, so setting each flag separately would
    // not do.
    ShowExclusiveChoice({{rbAdjustDepositAnnually_, p.rbAdjustDepositAnnuallyValue},
                         {rbAdjustDepositPeriodically_, p.rbAdjustDepositPeriodicallyValue}});
    oedEstimatedAnnualInflationRate_->SetNumericValue(p.oedEstimatedAnnualInflationRateValue);
    ShowExclusiveChoice({{rbAdjustWithdrawalAnnually_, p.rbAdjustWithdrawalAnnuallyValue},
                         {rbAdjustWithdrawalPeriodically_, p.rbAdjustwithdrawalPeriodicallyValue}});
    oedWithdrawInterestOnly_->SetNumericValue(p.oedWithdrawInterestOnlyValue);
    oedPeriodicWithdrawalAmt_->SetNumericValue(p.oedPeriodicWithdrawalAmtValue);
    oedWithdrawalRateofReturn_->SetNumericValue(p.oedWithdrawalRateofReturnValue);
    oedWithdrawalStartDate_->setDate(DateOfDay(p.oedWithdrawalStartDateValue));
    oedYearsUntilWithdrawalStarts_->SetNumericValue(p.oedYearsUntilWithdrawalStartsValue);
    chkStartDate_->setChecked(p.chkStartDateValue);
    chkYearsUntilWithdrawal_->setChecked(p.chkYearsUntilWithdrawalValue);
    oedNumberofWithdrawals_->SetNumericValue(p.oedNumberofWithdrawalsValue);
    oedPV_->SetNumericValue(p.oedPVValue);
    oedPeriodicDepositAmt_->SetNumericValue(p.oedPeriodicDepositAmtValue);
    oedSavingRateOfReturn_->SetNumericValue(p.oedSavingRateOfReturnValue);
    oedDepositsStartOnDate_->setDate(DateOfDay(p.oedDepositsStartOnDateValue));
    oedNumberofDeposits_->SetNumericValue(p.oedNumberofDepositsValue);
    for (int i = 0; i < kGoalChoiceCount; ++i) {
        const int index = p.*kChoiceFields[i].index;
        // A stored index outside the list falls back to the first item, so that -1, or 9 in a list
        // of 5, still leaves a valid choice showing.
        lists_[i]->setCurrentIndex(index >= 0 && index < lists_[i]->count() ? index : 0);
    }
}

// ---- input rules -------------------------------------------------------------------------------------

void TadvGoalPlanning::RefreshInputStates()
{
    // A choice about how to spread an increase means nothing without one, so the pair is available
    // only for a rate above zero. Inflation and the interest-only years follow the same pattern
    // below.
    const bool increase = oedAvgDepositIncrease_->NumericValue() > 0;
    rbAdjustDepositAnnually_->setEnabled(increase);
    rbAdjustDepositPeriodically_->setEnabled(increase);
    const bool inflation = oedEstimatedAnnualInflationRate_->NumericValue() > 0;
    rbAdjustWithdrawalAnnually_->setEnabled(inflation);
    rbAdjustWithdrawalPeriodically_->setEnabled(inflation);
    const bool interestOnly = oedWithdrawInterestOnly_->NumericValue() > 0;
    lists_[gchAfterInterestOnly]->setEnabled(interestOnly);
    captions_[gcAfterInterestOnlyWithdrawals]->setEnabled(interestOnly);
    // The number of deposits is open for entry only when the list shows the translated word for
    // No. The comparison is by text, so the list's item and this word have to come out the same in
    // each language.
    const bool counted = lists_[gchInvestUntil]->currentText() == qtr("No");
    oedNumberofDeposits_->setEnabled(counted);
    captions_[gcNumberofDeposits]->setEnabled(counted);
    // A count left over from before would contradict the closed field, so it is set to zero. Doing
    // it inside Filling stops the change from coming back through InputEdited into this method.
    if (!counted && oedNumberofDeposits_->NumericValue() != 0)
        Filling([this] { oedNumberofDeposits_->SetNumericValue(0); });
    const bool byDate = chkStartDate_->isChecked(), byYears = chkYearsUntilWithdrawal_->isChecked();
    oedWithdrawalStartDate_->setEnabled(byDate);
    captions_[gcWithdrawalStartDate]->setEnabled(byDate);
    oedYearsUntilWithdrawalStarts_->setEnabled(byYears);
    captions_[gcYearsUntilWithdrawalStarts]->setEnabled(byYears);
    // The "or" is greyed only when neither way of setting the start is chosen.
    lOr_->setEnabled(byDate || byYears);
}

void TadvGoalPlanning::InputEdited()
{
    // Values shown by the program arrive here through the same signals as typing and must neither
    // discard the calculated state nor mark the plan as changed.
    if (IsFilling())
        return;
    // From here on Print has to calculate first, because the schedule in the buffer no longer
    // matches the inputs.
    calculated_ = false;
    RefreshInputStates();
    InputChanged();
}

void TadvGoalPlanning::StartDateClicked()
{
    // Choosing the date drops the other way completely, clearing its number of years as well.
    // Unchecking the box changes no values, so both ways may end up off.
    if (chkStartDate_->isChecked()) {
        chkYearsUntilWithdrawal_->setChecked(false);
        oedYearsUntilWithdrawalStarts_->SetNumericValue(0);
    }
    RefreshInputStates();
}

void TadvGoalPlanning::YearsUntilClicked()
{
    // The date stays in its field and is merely disabled with its box, so going back to it brings
    // up the same date. The years field, by contrast, is cleared when the date is chosen.
    if (chkYearsUntilWithdrawal_->isChecked())
        chkStartDate_->setChecked(false);
    RefreshInputStates();
}

// ---- pages and buttons -------------------------------------------------------------------------------

void TadvGoalPlanning::SetNextCaption(const QString& caption)
{
    // Button and menu item stand for the same step and have to read alike, also when Next turns
    // into Calc or More.
    btnNext_->setText(caption);
    mnuNext_->setText(caption);
}

// Covers the commands that act on the plan or move between steps. Help and Close are left out and
// stay usable while the rest is locked.
void TadvGoalPlanning::LockButtons(bool locked)
{
    btnPrint_->setEnabled(!locked);
    for (QPushButton* b : {btnCopy_, btnReset_, btnUndo_, btnPrior_, btnNext_})
        b->setEnabled(!locked);
    mnuPrior_->setEnabled(!locked);
    mnuNext_->setEnabled(!locked);
}

// Undoes what the page being left did to the shared buttons, before PageEntered sets them for the
// new page. Several pages don't set Prior themselves, so without this it would stay disabled after
// the first page or the Options page.
void TadvGoalPlanning::PageLeaving(int page)
{
    switch (page) {
    case pgOptions:
        LockButtons(false);
        SetNextCaption(qtr("Ne&xt"));
        break;
    case pgInitialAssumptions:
        btnPrior_->setEnabled(true);
        mnuPrior_->setEnabled(true);
        SetNextCaption(qtr("Ne&xt"));
        break;
    case pgSetUpTheGoal:
        SetNextCaption(qtr("Ne&xt"));
        break;
    case pgCashFlowSchedule:
        btnNext_->setEnabled(true);
        mnuNext_->setEnabled(true);
        break;
    default:
        break;
    }
}

void TadvGoalPlanning::PageEntered(int page)
{
    // General states by page: Print on the schedule and the charts, Copy on the schedule, Reset
    // and Undo on the other pages. The switch comes afterwards because Options overrides all of
    // this with its lock.
    btnPrint_->setEnabled(page == pgCashFlowSchedule || page == pgCharts);
    btnCopy_->setEnabled(page == pgCashFlowSchedule);
    btnReset_->setEnabled(page != pgCashFlowSchedule && page != pgCharts);
    btnUndo_->setEnabled(page != pgCashFlowSchedule && page != pgCharts);
    auto next = [this](const char* caption, bool enabled) {
        SetNextCaption(qtr(caption));
        btnNext_->setEnabled(enabled);
        mnuNext_->setEnabled(enabled);
    };
    switch (page) {
    case pgOptions:
        LockButtons(true);
        break;
    case pgCreateSavingsPlan:
        // The caption only announces the calculation. It is btnNextClick that decides to
        // calculate, by looking at the current page, so the two have to name the same page.
        next(N_("&Calc"), true);
        oedPV_->setFocus();
        break;
    case pgCashFlowSchedule:
        next(N_("&More"), true);
        break;
    case pgCharts:
        // Next ends here, as the remaining tab is Options and not a step of the plan.
        next(N_("&More"), false);
        // Drawn afresh at each entry, so a plan calculated or opened in the meantime shows without
        // the charts having to be told.
        DrawCharts();
        break;
    case pgInitialAssumptions:
        btnPrior_->setEnabled(false);
        mnuPrior_->setEnabled(false);
        next(N_("Ne&xt"), true);
        oedAvgDepositIncrease_->setFocus();
        break;
    case pgSetUpTheGoal:
        next(N_("Ne&xt"), true);
        oedPeriodicWithdrawalAmt_->setFocus();
        break;
    default:
        break;
    }
}

// Goes through the page control, so that the leaving and arrived handlers set the buttons just as
// they do for a click on a tab.
void TadvGoalPlanning::GoTo(int page) { pages_->setCurrentIndex(page); }

void TadvGoalPlanning::Calculate()
{
    // The inputs go to the buffer, are calculated there, and come back with the solved values
    // filled in. If the calculation throws, the form keeps what was typed and calculated_ is not
    // set.
    FormToRecord();
    buffer_->Calculate();
    RecordToForm();
    // Has to follow RecordToForm, which clears the flag for every plan it shows.
    calculated_ = true;
    Calculated();
}

void TadvGoalPlanning::btnNextClick()
{
    const int page = pages_->currentIndex();
    if (page == pgCreateSavingsPlan) {
        Calculate();  // an error keeps the page
        // The tabs, the row range and the grid are rebuilt in this order, since each step uses
        // what the one before it has set.
        BuildYearTabs();
        ShowAllScheduleRows();
        FillScheduleGrid();
        Documents().MarkModified();
    }
    // The remainder keeps the index within the tabs: from page 2 of six it gives 3, and from page
    // 5 it would give 0.
    GoTo((page + 1) % pages_->count());
}

void TadvGoalPlanning::btnPriorClick()
{
    const int page = pages_->currentIndex();
    // Adding the page count first keeps the sum from going below zero: with six pages, 3 gives 8 %
    // 6 = 2, and 0 would give 5 and not -1.
    GoTo((page + pages_->count() - 1) % pages_->count());
}

// The buffer still holds the plan as FormToRecord last stored it, at a calculation, a save or a
// copy. Showing it again drops whatever was typed since.
void TadvGoalPlanning::btnUndoClick() { RecordToForm(); }

void TadvGoalPlanning::btnCopyClick()
{
    // Brings the buffer's inputs and title up to date before the text is taken from it.
    FormToRecord();
    buffer_->SetTitle(Declaration().title.toStdString());
    QApplication::clipboard()->setText(q(buffer_->ScheduleText()));
}

void TadvGoalPlanning::btnPrintClick()
{
    if (pages_->currentIndex() == pgCharts) {
        // In the order of the chart tabs, because the tab index picks the chart to print.
        platform::chart::Chart* shown[] = {chtSavingsPlan_, chtGoalCashFlow_, chtRunningTotals_};
        const int tab = chartPages_->currentIndex();
        platform::chart::PrintOptions options;
        options.printer = ChosenPrinter();
        // With no valid tab, for which Qt gives -1, the running totals are printed.
        shown[tab >= 0 && tab < 3 ? tab : 2]->print(options);
        return;
    }
    // A second Calc of solved inputs would solve again: the rounded deposit leaves the starting amount,
    // entered as 0, to be found, and the printout would show a plan the screen does not.
    if (!calculated_)
        Calculate();
    // The client's details print only when the dialog was confirmed.
    const bool details = ShowGoalDetailsDialog(this);
    const QString title = Declaration().title;
    buffer_->SetTitle(title.toStdString());
    platform::report::PrintOptions print;
    print.printer = ChosenPrinter();
    // The lambda limits the busy cursor to preparing the report; it is gone before the preview
    // opens and waits for the user. When AppInfo is null the report gets an empty plan text and no
    // alternate colour.
    platform::report::PreparedReport report = [&] {
        platform::ui::BusyCursor busy;
        return buffer_->PrepareReport(TodayDate(), AccountInfo(), details,
                                      AppInfo ? AppInfo->Text("ThisPlanIsForText") : std::string(),
                                      AppInfo && AppInfo->Bool("ShowAlternateColor"));
    }();
    platform::report::previewModal(this, std::move(report), title, title, print);
}

int TadvGoalPlanning::HelpContext() const { return OnOptionsPage() ? Declaration().optionsHelp : Declaration().help; }

// ---- options -----------------------------------------------------------------------------------------

void TadvGoalPlanning::OptionsFromForm()
{
    TadvGoalPlanningOptionsTransferRec o;
    // Starts from the stored options, so that settings without a control on this page aren't wiped
    // when the two defaults are written back.
    buffer_->GetOptions(o);
    // The default withdrawal frequency lives in the field with Cmp in its name. OptionsToForm
    // reads the same field, so the two methods have to stay paired.
    o.DefaultcbxCmpWithdrawalXferIndex = cbxDefaultWithdrawal_->currentIndex();
    o.DefaultcbxDepositXferIndex = cbxDefaultDeposit_->currentIndex();
    buffer_->SetOptions(o);
}

void TadvGoalPlanning::OptionsToForm()
{
    const TadvGoalPlanningOptionsTransferRec& o = buffer_->Options;
    // The index counts on the list filled by ShowCaptionLists. Qt leaves the box without a
    // selection when an index lies outside the list.
    cbxDefaultWithdrawal_->setCurrentIndex(o.DefaultcbxCmpWithdrawalXferIndex);
    cbxDefaultDeposit_->setCurrentIndex(o.DefaultcbxDepositXferIndex);
}

// ---- schedule grid, year tabs and charts -------------------------------------------------------------

void TadvGoalPlanning::BuildYearTabs()
{
    // Without plan years the tabs and the start month are left as they are.
    const std::vector<int> tabs = buffer_->PlanYearTabs();
    if (tabs.empty())
        return;
    // Set before the tabs, because a tab change caused by setYearList calls YearsChange, which
    // works out the plan year from this month.
    startMonth_ = static_cast<int>(DateOfDay(buffer_->Plan.oedDepositsStartOnDateValue).month());
    years_->setYearList(tabs);
}

void TadvGoalPlanning::ShowAllScheduleRows()
{
    buffer_->ResetScheduleRange();
    // One row more than the schedule for the titles; an empty schedule leaves the title row alone.
    sgCF_->setRowCount(buffer_->ScheduleRowCount() + 1);
    sgCF_->refresh();
}

// Writes the rows of the buffer's current range into the grid. The caller first sets both the
// range and the row count, as ShowAllScheduleRows and YearsChange do, because the number of rows
// written is taken from the grid's size.
void TadvGoalPlanning::FillScheduleGrid()
{
    sgCF_->clearBody();
    sgCF_->setRow(0, {qtr("Per/Yr"), qtr("Date"), qtr("Deposit/-Withdrawal"), qtr("Periodic Interest"),
                      qtr("Net Change"), qtr("Balance")});
    const int count = buffer_->ScheduleRowCount();
    if (count > 0) {
        // RangeFirst counts from 0, and the clamp keeps it on an existing row whatever the range
        // was before.
        firstShownRow_ = std::clamp(buffer_->RangeFirst, 0, count - 1);
        const platform::ui::DateTexts dates(DisplayDateFormat());
        // Amounts are stored plain and shown grouped with the currency by the grid's hooks.
        const auto amounts = platform::ui::GridValueText::formatFloat("0.00", platform::text::current());
        // Limited by the grid's body rows and by the rows left in the schedule. With 60 rows and a
        // year starting at index 12 in a grid of 13 rows, it is min(12, 48) = 12.
        const int shown = std::min(sgCF_->rowCount() - 1, count - firstShownRow_);
        sgCF_->setRows(1, shown, [&](int r, platform::ui::GridRowWriter& row) {
            // ScheduleRow counts from 1, as the grid's body rows do, so grid row 1 with a first
            // index of 12 takes schedule row 13.
            const TTransactionClass& t = *buffer_->ScheduleRow(firstShownRow_ + r);
            row.utf8(t.PmtNoYr);
            dates.put(row, DateOfDay(t.Date));
            // Deposit less withdrawal gives one signed column, so a withdrawal of 500 is stored as
            // -500.00. The order of the four amounts has to match the titles in row 0.
            for (long double amount : {t.Advance - t.Payment, t.InterestAccrued, t.NetChange, t.Balance})
                row.value(amount, amounts);
        });
    }
    // Without AppInfo both settings count as off and the grid is shown plain.
    const bool banding = AppInfo && AppInfo->ReadBool("CommonProperties", "ShowAlternatecolorGird", false);
    const bool skinned = AppInfo && AppInfo->ReadBool("CommonProperties", "HasSkinned", false);
    SetGridBanding(*sgCF_, banding, skinned);
}

void TadvGoalPlanning::YearsChange(int index)
{
    // Qt reports index -1 when the tab bar has no current tab, and without a schedule there is no
    // range to set.
    if (buffer_->ScheduleRowCount() == 0 || index < 0)
        return;
    const int year = years_->yearAt(index);
    // Year 0 marks the tab that stands for the whole schedule.
    if (year == 0) {
        ShowAllScheduleRows();
    } else {
        int month = 0, start = 0;
        TbufGoalPlanning::PlanYearOfTab(startMonth_, year, month, start);
        buffer_->SetScheduleRangeForYear(month, start);
        // Last less first plus one gives the rows of the year, and one more is for the titles: 12
        // to 23 makes 13. The lower limit of 1 keeps the title row when the range is empty.
        sgCF_->setRowCount(std::max(buffer_->RangeLast - buffer_->RangeFirst + 2, 1));
    }
    FillScheduleGrid();
}

void TadvGoalPlanning::DrawCharts()
{
    // Cleared before the check for a schedule, so that a plan without one shows empty charts
    // rather than those of the plan before.
    for (platform::chart::Chart* c : {chtSavingsPlan_, chtGoalCashFlow_, chtRunningTotals_})
        c->clearAll();
    if (buffer_->ScheduleRowCount() == 0)
        return;
    // Kept outside the loop over the years, so a year without rows carries on the balance of the
    // year before instead of dropping to zero.
    long double balance = 0;
    // Starts after the first tab, and the check below passes over any other tab without a year of
    // its own.
    for (int tab = 1; tab < years_->count(); ++tab) {
        const int tabYear = years_->yearAt(tab);
        if (tabYear == 0)
            continue;
        int month = 0, year = 0;
        TbufGoalPlanning::PlanYearOfTab(startMonth_, tabYear, month, year);
        // This is the same range the schedule grid is filled from, and it stays on the last year
        // drawn. Code that fills the grid afterwards has to set the range again first.
        buffer_->SetScheduleRangeForYear(month, year);
        long double deposits = 0, payments = 0, interest = 0;
        for (int i = buffer_->RangeFirst; i <= buffer_->RangeLast; ++i) {
            // The range counts from 0 and ScheduleRow from 1, hence the added one.
            const TTransactionClass& t = *buffer_->ScheduleRow(i + 1);
            deposits += t.Advance;
            payments += t.Payment;
            interest += t.InterestAccrued;
            // Overwritten by each row, so the year ends with the balance of its last row, while
            // the three sums add up.
            balance = t.Balance;
        }
        const QString label = QString::number(year);
        const double x = year;
        chtRunningTotals_->addPoint(0, x, static_cast<double>(deposits), label);
        chtRunningTotals_->addPoint(1, x, static_cast<double>(interest), label);
        chtRunningTotals_->addPoint(2, x, static_cast<double>(payments), label);
        chtRunningTotals_->addPoint(3, x, static_cast<double>(balance), label);
        // The savings chart shows just the years in which something was paid in, and the goal
        // chart below those with a withdrawal. A year with both appears in both charts, and a year
        // that only earned interest appears in the running totals alone.
        if (deposits > 0) {
            chtSavingsPlan_->addPoint(0, x, static_cast<double>(deposits), label);
            chtSavingsPlan_->addPoint(1, x, static_cast<double>(interest), label);
            chtSavingsPlan_->addPoint(2, x, static_cast<double>(balance), label);
        }
        if (payments > 0) {
            chtGoalCashFlow_->addPoint(0, x, static_cast<double>(payments), label);
            chtGoalCashFlow_->addPoint(1, x, static_cast<double>(interest), label);
            chtGoalCashFlow_->addPoint(2, x, static_cast<double>(balance), label);
        }
    }
}
