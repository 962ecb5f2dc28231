// The wizard's layout on the cash-flow front: the step pages, their texts and their twins of the front's
// rate, compounding and label controls, the frequency box and the simple-interest box.
#include "cashflow/wizard_calc.h"

#include <array>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_front_grid.h"
#include "cashflow/qledger_rules.h"
#include "cashflow/qledger_schedule_report.h"
#include "platform/text_format.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/calculator_registry.h"
#include "shell/ez_num_ed.h"

using namespace qledger_ui;

namespace {

// The bar entry's own spelling of the product name.
QString WizardTitle()
{
    // A negative index means the registry has no entry for this class; the literal title is used
    // then.
    const int entry = CalculatorByClass(QStringLiteral("TcalcWizard"));
    return entry >= 0 ? qtr(CalculatorEntries()[static_cast<std::size_t>(entry)].caption) : qtr(N_("Q-Ledger! Wizard"));
}

// The explanatory lines that differ by side; a null investment text is the debt text.
struct StepText {
    // The object name that setStepTexts looks up, first among labels and then among check boxes.
    // It must match the name given when the control is built, or the row has no effect.
    const char* name;
    const char* debt;
    // Null and empty differ. Null repeats the debt text, as for lblCompounding1; an empty string
    // hides the label, as for Label23, whose sentence is already complete on the investment side.
    const char* investment;
};
// clang-format off
const StepText kStepTexts[] = {
    {"Label29", N_("There are some initial assumptions which need to be made about any loan or debt cash flow. The initial values are set"), N_("There are some initial assumptions which need to be made about any investment cash flow. The initial values are set")},
    {"Label30", N_("here. You will be able to change them, if necessary during the cash flow. Generally we will want to assume that payments"), N_("here. You will be able to change them, if necessary during the cash flow. Generally we will want to assume that")},
    {"Label41", N_("occur at regular intervals. Those intervals are most often monthly, though it is possible that they occur at some other"), N_("deposits or withdrawals occur at regular intervals. Those intervals are most often monthly, though it is possible")},
    {"Label42", N_("interval. We call this interval, the \"Payment Frequency\". Specific dates can be changed later. For now, select"), N_("that they occur at some other interval. We call this interval, the \"Cash Flow Frequency\". Specific dates can be changed")},
    {"Label22", N_("a default payment frequency:"), N_("later. For now, set a default frequency:")},
    {"lblPmtFreq1", N_("Select a &payment frequency:"), N_("Select a cash flow &frequency:")},
    {"Label21", N_("Interest may be compounded. That is, interest may be charged on unpaid interest. Normally this is not an issue"), N_("Interest may be compounded. That is, interest may be earned on prior interest. If you are not sure")},
    {"Label45", N_("with most loans because the payment amount exceeds the periodic interest due. If you are not sure what the"), N_("what the \"Compounding Frequency\" is, set it equal to the \"Cash Flow Frequency\".")},
    {"Label23", N_("\"Compounding Frequency\" is, set it equal to the \"Payment Frequency\"."), ""},
    {"lblCompounding1", N_("Select a compounding frequency:"), nullptr},
    {"cbSimpleInterest", N_("Or select simple interest (no compounding):"), nullptr},
    {"Label49", N_("You may include a custom note or comment on your schedule. Example: \"Proposed Loan For: Mr. Smith\""), N_("If you want any special notes about the investment to be included on the schedule, enter them below.")},
    {"Label11", N_("The first cash flow event is called the origination event or initial cash flow event.  For a loan or debt"), N_("The first cash flow event is called the origination event or initial cash flow event.  For an investment cash")},
    {"Label12", N_("cash flow, usually the money is given to the borrower as the first event. This creates a \"Loan Event\"."), N_("flow, usually the money is invested or deposited as the first event. This creates an \"Invest\" or \"Deposit\" Event.")},
    {"Label17", N_("Every cash flow has an amount associated with it.  For the first cash flow of a debt, the amount is"), N_("Every cash flow has an amount associated with it. For the first cash flow of an investment, the amount is")},
    {"Label10", N_("usually the amount borrowed."), N_("usually the amount invested or deposited.")},
    {"Label27", N_("Enter the &amount for the first event. (Type a \"U\" if this is \"Unknown\".):"), N_("Enter the &amount for this event. (Type a \"U\" if this is \"Unknown\".):")},
    {"Label15", N_("An event may occur one or more times. For loans, the loan event normally occurs once. That is, when the money"), N_("An event may occur one or more times. For investments, the invest or deposit event can occur any number of times.")},
    {"Label51", N_("is received, a single loan event is created and it is rarely repeated."), N_("When the money is invested or deposited, an event is created and it is sometimes repeated.")},
    {"Label16", N_("Enter the number of &times this event occurs. (Type a \"U\" if this is \"Unknown\".):"), nullptr},
    {"Label52", N_("Note: There can only be one unknown type. No calculator would be able to calculate an unknown if the user"), nullptr},
    {"Label53", N_("sets both the loan amount and the term to unknown."), N_("sets both the invested amount and the term to unknown.")},
    {"Label44", N_("A Simple Loan Example: If you want to create an amortization schedule for a simple 30 year fixed mortgage with an"), N_("Some notes about investment cash flows: With this wizard it is possible to have, for example, 120 initial deposit events followed by")},
    {"Label46", N_("unknown payment amount, you would set the above event to \"Loan\", set the date to the date you closed, enter the"), N_("60 withdrawal events. Set the above amount to \"Unknown\" to calculate the amount you can withdraw OR set the deposit amount in Step 3.")},
    {"Label47", N_("amount of the loan and set the number of times to \"1\". Then continue to the next step."), N_("to \"Unknown\" to calculate how much needs to be deposited to allow for the desired withdrawal amount. There are MANY variations of this.")},
    {"Label19", N_("Typically, monies have already been lent to the borrower as the result of the first event. Then the borrower"), N_("Typically, monies have already been invested as the result of the first event. Then the investor starts")},
    {"Label20", N_("starts to pay the funds back starting with the second event. This creates a \"Payment Event\"."), N_("to withdraw the funds starting with the second or later event. This creates a \"Withdrawal\" or \"Return\" Event.")},
    {"Label26", N_("Every cash flow has an amount associated with it.  For the second cash flow of a debt, the amount is usually"), N_("Every cash flow has an amount associated with it.  For the next cash flow of an investment, the amount is usually")},
    {"Label28", N_("regular payment amount."), N_("a one time \"Return\" event or a regular \"Withdrawal\" event.")},
    {"Label54", N_("What is the &amount for the second event?. (Type a \"U\" if this is \"Unknown\".):"), N_("What is the &amount for the next event?. (Type a \"U\" if this is \"Unknown\".):")},
    {"Label55", N_("An event may occur one or more times. For loans, payment events normally occur many times. That is, payments"), N_("An event may occur one or more times. For investments, withdrawal events normally occur many times. That is,")},
    {"Label56", N_("usually occur at regular intervals for an agreed upon number of times."), N_("withdrawals usually occur at regular intervals.")},
    {"Label57", N_("What is the number of &times this event occurs?. (Type a \"U\" if this is \"Unknown\".):"), nullptr},
    {"Label58", N_("Note: There can only be one unknown type. No calculator would be able to calculate an unknown if the user"), nullptr},
    {"Label59", N_("sets both the loan amount and the term to unknown."), N_("sets both the invested amount and the term to unknown.")},
    {"Label34", N_("Continuing the simple example from the prior step, set the above event type to \"Payment\", set the date to"), N_("Some notes about investment cash flows: With this wizard it is possible to have, for example, 120 initial deposit events followed by")},
    {"Label35", N_("when the first payment is due, set \"Unknown\" for the amount and set the number of times the event repeats."), N_("60 withdrawal events. Set the above amount to \"Unknown\" to calculate the amount you can withdraw OR set the deposit amount in Step 3.")},
    {"Label43", N_("to \"360\". (This assumes payment frequency in Step 2 is set to \"Monthly\". 360 months = 30 years.)"), N_("to \"Unknown\" to calculate how much needs to be deposited to allow for the desired withdrawal amount. There are MANY variations of this.")},
};
// clang-format on

// The window's fixed texts: a caption (null: the control keeps its own) and a hint (null: none set) by the
// control's name. The step tabs, the group boxes and the explanatory lines of steps 1, 2 and 5 are here too.
struct FixedText {
    // The object name SetCaption searches for, as an action, then a menu, then another widget.
    const char* name;
    // Null leaves the present text alone, while an empty string would clear it.
    const char* caption;
    // Shown as a status tip for actions and menus and as a tool tip for tabs and other widgets.
    // The empty hint of mniInsertLine clears its tip, where null would keep it.
    const char* hint;
};
// clang-format off
const FixedText kFixedTexts[] = {
    {"mniFile", N_("&File"), N_("Ready")},
    {"mniNew", N_("&New"), nullptr},
    {"mniOpen", N_("&Open..."), nullptr},
    {"mniSave", N_("&Save"), nullptr},
    {"mniSaveAs", N_("Save &As..."), N_("Save the active schedule with a new name")},
    {"mniPrintPreview", N_("Print Preview"), N_("Display full pages")},
    {"mniPrint", N_("&Print..."), nullptr},
    {"mniExportSchedule", N_("Export Schedule..."), N_("Export the amortization schedule to a text file")},
    {"mniExit", N_("E&xit"), nullptr},
    {"mniEdit", N_("&Edit"), nullptr},
    {"mniUndo", N_("&Undo"), N_("Undo the last action")},
    {"mniCut", N_("Cu&t"), N_("Cut the selection and put it on the Clipboard")},
    {"mniCopy", N_("Cop&y"), N_("Copy the selection and put it on the Clipboard")},
    {"mniPaste", N_("&Paste"), N_("Insert Clipboard contents")},
    {"mniInsertLine", N_("&Insert Line"), ""},
    {"mniDeleteline", N_("&Delete Line"), nullptr},
    {"mniExpand", N_("&Expand"), nullptr},
    {"mniSort", N_("Sort"), nullptr},
    {"mniSelectAll", N_("Select &All"), N_("Select all the events")},
    {"mniView", N_("&View"), nullptr},
    {"mniToolbar", N_("&Toolbar"), N_("Show or hide the toolbar")},
    {"mniStatusBar", N_("&Status Bar"), N_("Show or hide the statusbar")},
    {"mniComputeSettings", N_("&Compute Settings"), N_("Show or hide the Amortization settings")},
    {"mniAlternateRowColors", N_("&Alternate Row Colors"), N_("Show or hide the alternate row colors in the cash flow data window")},
    {"mniCompute", N_("&Compute"), N_("Ready")},
    {"mniCalculate", N_("Calculate Unknowns"), nullptr},
    {"mniRestore", N_("Restore Un&knowns"), N_("Restore the previous unknown values")},
    {"mniBalance", N_("&Balance..."), N_("Calculate a balance at any point in the cash flow")},
    {"mniTotals", N_("Totals..."), nullptr},
    {"mniRounding", N_("&Rounding..."), nullptr},
    {"mniCashFlowOrAmort", nullptr, N_("Display Amortization Schedule")},
    {"mniAPRDetail", N_("APR Detail..."), nullptr},
    {"mniPointsMenu", N_("&Points and Fees..."), N_("Display points and fees.")},
    {"mniSeriesMenu", N_("&Special Series..."), N_("Display special series data for the current event")},
    {"mniSetup", N_("&Settings"), nullptr},
    {"mniInputSetup", N_("&Input Setup"), N_("Set input defaults.")},
    {"mniComputeSetup", N_("&Compute Setup"), N_("Set compute defaults.")},
    {"mniReportSetup", N_("&Report Setup"), N_("Set report defaults.")},
    {"mniEventNames", N_("Event Names..."), N_("Set the user event names")},
    {"mnuPreferences", N_("Preferences"), nullptr},
    {"mniHelp", N_("&Help"), nullptr},
    {"mniSaveLast", N_("Automatically Save Last"), N_("Automatically Save Last")},
    {"mniLoadLast", N_("Automatically Load Last"), N_("Automatically Load Last")},
    {"mniPrintChart", N_("Print Chart"), nullptr},
    {"mniAPRDisclosure", N_("APR Disclosure"), nullptr},
    {"mniCharts", N_("Charts"), nullptr},
    {"tbsCashFlowData", N_("Cash Flow &Data"), N_("Input page...")},
    {"tbsAmortSchedule", N_("Cash Flow Schedule"), nullptr},
    {"tbsStepOne", N_("Step 1 - Cash Flow Type"), N_("Cash Flow Type...")},
    {"tbsStepTwo", N_("Step 2 - Initial Values"), N_("Initial Values...")},
    {"tbsStepThree", N_("Step 3 - First Cash Flow"), N_("First Cash Flow...")},
    {"tbsStepFour", N_("Step 4 - Second Cash Flow"), N_("Second Cash Flow..")},
    {"tbsStepFive", N_("Step 5 - Additional Cash Flows"), N_("Additional Cash Flow...")},
    {"gbxCashFlowType", N_(" Introduction "), nullptr},
    {"gbxInitialValue", N_(" Initial Values "), nullptr},
    {"gbxFirstCashFlow", N_(" First Cash Flow "), nullptr},
    {"gbxSecondCashFlow", N_(" Second Cash Flow "), nullptr},
    {"btnSetup", N_("&Setup..."), N_("Report layout options.")},
    {"btnHeader", N_("&Header/Footer..."), N_("Enter custom headers or footers.")},
    {"btnFonts", N_("&Fonts..."), N_("Change fonts...")},
    {"btnTotals", N_("&Totals"), N_("Totals...")},
    {"btnExcel", N_("To &Excel"), N_("Send report to Excel....")},
    {"btnWord", N_("To &Word"), N_("Send report to Word...")},
    {"btnPrintSchedule", N_("&Print"), N_("Report layout options.")},
    {"btnPrevTab", N_("&Previous"), nullptr},
    {"btnNew", N_("&New"), nullptr},
    {"btnOpen", N_("&Open"), nullptr},
    {"btnSave", N_("&Save"), nullptr},
    {"btnPrint", N_("&Print"), nullptr},
    {"btnInsert", N_("Insert"), nullptr},
    {"btnDelete", N_("&Delete"), nullptr},
    {"btnCalculate", N_("Calculate"), nullptr},
    {"btnRounding", N_("Round"), nullptr},
    {"btnSort", N_("Sort"), nullptr},
    {"rbInvestmentCashFlow", N_("Investment Cash Flow:"), nullptr},
    {"rbDebtCashFlow", N_("Loan or Debt Cash Flow:"), nullptr},
    {"lblNominalRate1", N_("Enter the &annual interest rate (Type \"U\" for \"Unknown\".):"), N_("Nominal Annual Rate")},
    {"Label1", N_("Cash can move in either of two directions - in (credit) or out (debit). A series of cash movements over a period of time is"), nullptr},
    {"Label7", N_("called a cash flow. Any single cash movement is known as a \"Cash Event\" and it happens on an \"Event Date\". A cash flow is"), nullptr},
    {"Label2", N_("made up of two or more cash events which occur on different dates. In addition to cash events, a cash flow may also include"), nullptr},
    {"Label3", N_("\"Interest Rate Change Events\" which occurs when the interest rate is set or changed."), nullptr},
    {"Label31", N_("The Q-Ledger! Wizard will help you evaluate any cash flow. At the simplest level you can solve for any unknown be it the"), nullptr},
    {"Label32", N_("amount (payment, loan amount, deposit, withdrawal etc); the term which is the number of periods; or the interest rate."), nullptr},
    {"Label33", N_("Q-Ledger! Wizard will calculate periodic interest, annual interest and total interest paid or received. You will be able"), nullptr},
    {"Label18", N_("to alter the amount of the cash flow, change rates, change the dates of the cash flows and add extra cash events."), nullptr},
    {"Label36", N_("There are many other options. For now though, answer the series of questions. Click [Next] as you complete each step."), nullptr},
    {"Label37", N_("When you have finished answering the required questions, Q-Ledger! Wizard will solve for the unknown value and create"), nullptr},
    {"Label38", N_("a cash flow (or amortization schedule) that you can print, save or export to Word or Excel."), nullptr},
    {"Label5", N_("Q-Ledger! Wizard distinguishes between two basic types of cash flows. There is the \"Investment Cash Flow\" which is"), nullptr},
    {"Label6", N_("a series of deposits and withdrawals. Alternately, there is the \"Loan or Debt Cash Flow\". This cash flow is comprised"), nullptr},
    {"Label4", N_("of one (or more) loan events and a series of payment events."), nullptr},
    {"Label8", N_("What cash flow type would you like to analyze?:"), nullptr},
    {"Label9", N_("Please don't be concerned if some terms in the above text aren't initially clear. Just go with the flow for now! ;-)"), nullptr},
    {"lblLabel2", N_("Note?:"), nullptr},
    {"lblNominalRate2", N_("Initial Annual Interest Rate?:"), nullptr},
    {"lblCompounding2", N_("Initial Compounding Frequency?:"), nullptr},
    {"lblPmtFreq2", N_("Initial Cash Flow Frequency?: "), nullptr},
    {"Label39", N_("Periodic interest is calculated based on an \"Annual Interest Rate\". Enter the annual rate as a percentage."), nullptr},
    {"Label40", N_("Don't enter the percent sign. Example, if the interest rate is 5 1/2% then enter '5.5'."), nullptr},
    {"Label13", N_("What &event type do you want to select for the origination event?:"), nullptr},
    {"Label14", N_("And the &first event occurs on what date?:"), nullptr},
    {"Label24", N_("What &event type do you want to select for the second event?:"), nullptr},
    {"Label25", N_("And the &second event occurs on what date?:"), nullptr},
    {"Label48", N_("Click the \"Calc\" button to solve for the unknown value. See \"Help\" for ways to change interest rates, make extra payments,"), nullptr},
    {"Label63", N_("skip payments etc. You may edit any cash flow, and you may insert new cash flows using the below buttons."), nullptr},
    {"Label64", N_("Also, once you are familiar with the concepts, you may skip steps 1 through 4 and come directly to this step."), nullptr},
    {"lblLabel1", N_("Optionally enter a note or comment here:"), nullptr},
    {"cbCompounding1", nullptr, N_("Compounding or interval frequency")},
    {"btnRate1", nullptr, N_("Click to see rate details.")},
    {"btnRate2", nullptr, N_("Click to see rate details.")},
    {"edtLabel1", nullptr, N_("Label for amortization schedule.")},
    {"tbsChart", N_(" C&harts"), N_("Charts...")},
    {"stbQledger", nullptr, N_("Status bar.")},
};
// clang-format on

const char* const kStepTabs[] = {"tbsStepOne", "tbsStepTwo", "tbsStepThree", "tbsStepFour", "tbsStepFive"};

// The label has no parent yet; the layout it is added to gives it one. The caption is usually left
// empty, because the text tables fill it in later through the object name.
QLabel* Text(const char* name, const QString& caption = {})
{
    auto* l = new QLabel(caption);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// An explanatory line: it wraps where the window is narrower than the line, so that no side's longer
// texts widen the window.
QLabel* Line(const char* name)
{
    QLabel* l = Text(name);
    l->setWordWrap(true);
    return l;
}

// Where a control's caption goes: a tab page's to its tab, a group's to its title, a menu's to its item.
void SetCaption(QWidget* window, const FixedText& t)
{
    // Looks for an action first, then a menu, then a general widget. The order matters for menus:
    // a QMenu is itself a QWidget, and the widget branch below has no case that sets a menu's
    // title.
    const QString name = QString::fromLatin1(t.name);
    // An empty text clears (the catalogue's entry for "" is its header, never a caption).
    const QString caption = t.caption && *t.caption ? qtr(t.caption) : QString();
    const QString hint = t.hint && *t.hint ? qtr(t.hint) : QString();
    if (auto* a = window->findChild<QAction*>(name)) {
        if (t.caption)
            a->setText(caption);
        // Actions and menus get a status tip, which Qt shows in the status bar, instead of a tool
        // tip.
        if (t.hint)
            a->setStatusTip(hint);
        return;
    }
    if (auto* m = window->findChild<QMenu*>(name)) {
        if (t.caption)
            m->setTitle(caption);
        if (t.hint)
            m->menuAction()->setStatusTip(hint);
        return;
    }
    // A name that matches nothing is passed over without an error, so a table row may name a
    // control this window does not have, and a misspelt name goes unnoticed.
    QWidget* w = window->findChild<QWidget*>(name);
    if (!w)
        return;
    // A tab page sits in its tab widget's stack.
    if (auto* tabs = w->parentWidget() ? qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()) : nullptr;
        tabs && tabs->indexOf(w) >= 0) {
        // The page has no title of its own; its tab is addressed by the page's index. An index of
        // -1 was ruled out above, so a widget that merely sits two levels below a tab widget does
        // not come here.
        if (t.caption)
            tabs->setTabText(tabs->indexOf(w), caption);
        if (t.hint)
            tabs->setTabToolTip(tabs->indexOf(w), hint);
        return;
    }
    if (t.caption) {
        // A tool button with a default action takes its text from that action, so the caption goes
        // to the action. Other buttons, labels and group boxes are set directly, and for further
        // widget types the caption is ignored.
        if (auto* tool = qobject_cast<QToolButton*>(w); tool && tool->defaultAction())
            tool->defaultAction()->setText(caption);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(caption);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(caption);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(caption);
    }
    if (t.hint)
        w->setToolTip(hint);
}

// A step's frame, filling its page: the step's controls go into it.
QGroupBox* StepGroup(QWidget* page, const char* name)
{
    // The group comes back without a layout, and the caller installs one on it. The page must not
    // have a layout yet, because the outer layout created here becomes the page's own.
    auto* group = new QGroupBox;
    group->setObjectName(QString::fromLatin1(name));
    auto* outer = new QVBoxLayout(page);
    outer->addWidget(group);
    return group;
}

// Carries over the unknown state as well as the number. When the source shows "Unknown" the
// target's number is not touched; otherwise an empty text is passed to end the unknown state
// before the number is set, so a box that showed "Unknown" goes back to showing its value.
void SameValue(TcoNumEdit* to, const TcoNumEdit* from)
{
    const bool unknown = from->GetFormattedText().contains(QLatin1String("Unknown"));
    to->SetUnKnownValue(unknown ? QStringLiteral("Unknown") : QString());
    if (!unknown)
        to->SetNumericValue(from->NumericValue());
}

}  // namespace

TcalcWizard::TcalcWizard(QWidget* owner)
    : TQLedgerFront(owner, {WizardTitle(), "QLedgerWMain", "QLedgerWMain", kWizardPreviewTemplate,
                            kWizardScheduleTemplate, {.pasteBeforeCurrentRow = true, .firstTwoLinesKept = true},
                            {250, 175, 125}, &kWizardReportStyle, N_("Error in calculation "),
                            N_("Error in printing the report"), 999, 3})
{
    setObjectName(QStringLiteral("TcalcWizard"));
    // The classic window shares the help context; the wizard's steps and examples have a page of their own.
    platform::ui::HelpService::nameTopic(this, kHelpContext, QStringLiteral("cash_flow_wizard.html"));
    // Both flags are set before NewDocument runs below, because the event names of a new schedule
    // depend on the side. IsDebt agrees with the debt button that buildTypeStep leaves checked.
    document_->WizardMode = true;
    document_->IsDebt = true;
    helpBox_ = false;
    // The schedule page was made by the base class. It gets its name here so that the
    // tbsAmortSchedule row of kFixedTexts can find it.
    pgcInputs_->widget(1)->setObjectName(QStringLiteral("tbsAmortSchedule"));
    buildSteps();
    adjustMenus();
    setupViewOptions();
    // Has to come after buildSteps and adjustMenus, since SetCaption finds controls by object name
    // and skips missing ones. Texts set earlier can be replaced here: mniCharts_ starts as
    // "&Charts" and ends as "Charts". A null caption, as for mniCashFlowOrAmort, keeps the text
    // from adjustMenus.
    for (const FixedText& t : kFixedTexts)
        SetCaption(this, t);
    NewDocument();
    // Setting up the first schedule is not a change by the user, so the window starts out as
    // unmodified.
    modified_ = false;
}

void TcalcWizard::buildSteps()
{
    pgcSteps_ = new QTabWidget;
    pgcSteps_->setObjectName(QStringLiteral("pgcSteps"));
    // The five step tabs stay in view at the design width: a tab narrower than its title shortens it rather
    // than hiding the last steps behind scroll arrows.
    pgcSteps_->setUsesScrollButtons(false);
    pgcSteps_->setElideMode(Qt::ElideRight);
    // The tab order must match both the step constants used with CurrentStep and the order of
    // kStepTabs. The titles are empty for now; the constructor's pass over kFixedTexts sets them.
    pgcSteps_->addTab(buildTypeStep(), QString());
    pgcSteps_->addTab(buildInitialStep(), QString());
    pgcSteps_->addTab(buildEventStep(1), QString());
    pgcSteps_->addTab(buildEventStep(2), QString());
    auto* more = new QWidget;
    buildMoreStep(more);
    pgcSteps_->addTab(more, QString());
    // Names the pages by position, so kStepTabs needs kSteps entries. SetCaption relies on these
    // names to reach the tabs.
    for (int i = 0; i < kSteps; ++i)
        pgcSteps_->widget(i)->setObjectName(QString::fromLatin1(kStepTabs[i]));
    btnPrevTab_ = new QPushButton(qtr(N_("&Previous")));
    btnPrevTab_->setObjectName(QStringLiteral("btnPrevTab"));
    btnNextTab_ = new QPushButton(qtr(N_("&Next")));
    btnNextTab_->setObjectName(QStringLiteral("btnNextTab"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnPrevTab_);
    buttons->addWidget(btnNextTab_);
    auto* layout = new QVBoxLayout(InputPage());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(pgcSteps_, 1);
    layout->addLayout(buttons);

    connect(btnPrevTab_, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { PreviousStep(); }); });
    connect(btnNextTab_, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { NextStep(); }); });
    // Connected after the tabs are in place. Adding the first tab to an empty tab widget already
    // emits currentChanged, and stepChanged would then run before the buttons and the later pages
    // exist.
    connect(pgcSteps_, &QTabWidget::currentChanged, this, [this] { platform::ui::guarded(this, [&] { stepChanged(); }); });
}

QWidget* TcalcWizard::buildTypeStep()
{
    auto* page = new QWidget;
    auto* intro = new QGroupBox;
    intro->setObjectName(QStringLiteral("gbxCashFlowType"));
    auto* introLines = new QVBoxLayout(intro);
    introLines->setSpacing(1);
    // Four paragraphs: what a cash flow is, what the wizard solves, how to go on, the two types.
    const std::initializer_list<const char*> paragraphs[] = {
        {"Label1", "Label7", "Label2", "Label3"},
        {"Label31", "Label32", "Label33", "Label18"},
        {"Label36", "Label37", "Label38"},
        {"Label5", "Label6", "Label4"},
    };
    for (const auto& paragraph : paragraphs) {
        // The gap goes between paragraphs, so the first one, with nothing above it, gets none.
        if (introLines->count() > 0)
            introLines->addSpacing(4);
        for (const char* name : paragraph)
            introLines->addWidget(Line(name));
    }
    rbDebtCashFlow_ = new QRadioButton(qtr(N_("Loan or Debt Cash Flow:")));
    rbDebtCashFlow_->setObjectName(QStringLiteral("rbDebtCashFlow"));
    // Right-to-left direction puts the round mark after the text instead of before it.
    rbDebtCashFlow_->setLayoutDirection(Qt::RightToLeft);
    rbInvestmentCashFlow_ = new QRadioButton(qtr(N_("Investment Cash Flow:")));
    rbInvestmentCashFlow_->setObjectName(QStringLiteral("rbInvestmentCashFlow"));
    rbInvestmentCashFlow_->setLayoutDirection(Qt::RightToLeft);
    // Matches the IsDebt value the constructor sets. FrontChanged later keeps the buttons in step
    // with the document.
    rbDebtCashFlow_->setChecked(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(intro);
    layout->addSpacing(6);
    layout->addWidget(Line("Label8"));
    // Both buttons end up with the page as their parent, and Qt makes radio buttons with the same
    // parent exclusive, so no button group is needed.
    for (QRadioButton* b : {rbDebtCashFlow_, rbInvestmentCashFlow_}) {
        auto* row = new QHBoxLayout;
        row->addSpacing(40);
        row->addWidget(b);
        row->addStretch(1);
        layout->addLayout(row);
    }
    layout->addSpacing(6);
    layout->addWidget(Line("Label9"));
    layout->addStretch(1);
    // A click that is refused (Cancel at the save question) leaves the other button checked.
    connect(rbDebtCashFlow_, &QRadioButton::clicked, this, [this] { platform::ui::guarded(this, [&] { ChooseType(true); }); });
    // Both buttons use clicked, which setChecked does not emit. ChooseType and FrontChanged can
    // therefore set a button without starting another new schedule.
    connect(rbInvestmentCashFlow_, &QRadioButton::clicked, this, [this] { platform::ui::guarded(this, [&] { ChooseType(false); }); });
    return page;
}

QWidget* TcalcWizard::buildInitialStep()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(StepGroup(page, "gbxInitialValue"));
    layout->setSpacing(2);
    auto lines = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            layout->addWidget(Line(n));
    };
    // Puts a label and its fields on one indented line. The label parameter is a plain QWidget so
    // that a row without a label can pass an empty one, as the simple-interest row does.
    auto row = [&](QWidget* label, std::initializer_list<QWidget*> fields) {
        auto* r = new QHBoxLayout;
        r->addSpacing(20);
        r->addWidget(label);
        for (QWidget* f : fields)
            r->addWidget(f);
        r->addStretch(1);
        layout->addLayout(r);
        layout->addSpacing(6);
    };
    lines({"Label29", "Label30", "Label41", "Label42", "Label22"});
    cbPmtFreq1_ = new QComboBox;
    cbPmtFreq1_->setObjectName(QStringLiteral("cbPmtFreq1"));
    auto* lblPmtFreq1 = Text("lblPmtFreq1");
    // The buddy receives the focus when the user presses the label's & key, which the caption
    // tables supply.
    lblPmtFreq1->setBuddy(cbPmtFreq1_);
    row(lblPmtFreq1, {cbPmtFreq1_});

    edtNominalRate1_ = NumEdit("edtNominalRate1", 3, 4, {}, QStringLiteral("%"));
    // Lets the user enter "U" for an unknown rate; SameValue carries that state to the front's
    // box.
    edtNominalRate1_->AllowUnKnown = true;
    edtNominalRate1_->setToolTip(qtr(N_("The quoted interest rate")));
    edtNominalRate1_->setMinimumWidth(110);
    btnRate1_ = new QPushButton(QStringLiteral("%"));
    btnRate1_->setObjectName(QStringLiteral("btnRate1"));
    btnRate1_->setFixedWidth(32);
    lines({"Label39", "Label40"});
    auto* lblRate1 = Text("lblNominalRate1");
    lblRate1->setBuddy(edtNominalRate1_);
    row(lblRate1, {edtNominalRate1_, btnRate1_});

    lines({"Label21", "Label45", "Label23"});
    cbCompounding1_ = new QComboBox;
    cbCompounding1_->setObjectName(QStringLiteral("cbCompounding1"));
    lblCompounding1_ = Text("lblCompounding1");
    lblCompounding1_->setBuddy(cbCompounding1_);
    row(lblCompounding1_, {cbCompounding1_});
    cbSimpleInterest_ = new QCheckBox;
    cbSimpleInterest_->setObjectName(QStringLiteral("cbSimpleInterest"));
    cbSimpleInterest_->setLayoutDirection(Qt::RightToLeft);
    row(new QWidget, {cbSimpleInterest_});

    lines({"Label49"});
    edtLabel1_ = new QLineEdit;
    edtLabel1_->setObjectName(QStringLiteral("edtLabel1"));
    edtLabel1_->setMinimumWidth(360);
    auto* lblLabel1 = Text("lblLabel1");
    lblLabel1->setBuddy(edtLabel1_);
    row(lblLabel1, {edtLabel1_});
    layout->addStretch(1);

    // The step-2 boxes take the font of the front's compounding box, so that the twins on the two
    // steps look alike.
    for (QComboBox* box : {cbPmtFreq1_, cbCompounding1_})
        box->setFont(cbCompounding_->font());
    // activated fires when the user picks an entry and not on setCurrentIndex, so showFrequency
    // can set both boxes without coming back here.
    connect(cbPmtFreq1_, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { platform::ui::guarded(this, [&] { frequencyChosen(i, cbPmtFreq1_); }); });
    // The step-2 twins hand their value to the front's controls, whose handlers hold the rules.
    connect(cbCompounding1_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        // The front's box is set first because compoundingChosen works for that box. If it throws,
        // showTwins copies the front's state back over the step-2 controls, so the two steps agree
        // again, and the error travels on.
        platform::ui::guarded(this, [&] {
            cbCompounding_->setCurrentIndex(i);
            try {
                compoundingChosen(i);
            } catch (...) {
                showTwins();
                throw;
            }
            // Written after compoundingChosen so that the wizard's own frequency is what
            // ApplyFrequencies finds in the document. With ComputeMethod 2 the value stays as it
            // is, since frequencyChosen stores the compounding box's index there in that case.
            document_->DefaultFrequency = static_cast<uint8_t>(document_->ComputeMethod == 2 ? document_->DefaultFrequency : frequencyCode_);
            ApplyFrequencies();
            showTwins();
        });
    });
    connect(edtNominalRate1_, &TEzNumEd::EditChange, this, [this] {
        platform::ui::guarded(this, [&] {
            // The value goes through the front's box, whose rateBoxLeft takes it into the
            // document. When that throws, the step-2 box is set back to what the front's box
            // holds, so the two do not drift apart.
            SameValue(edtNominalRate_, edtNominalRate1_);
            try {
                rateBoxLeft();
            } catch (...) {
                SameValue(edtNominalRate1_, edtNominalRate_);
                throw;
            }
        });
    });
    // The opposite direction: a rate changed in step 5 shows up in step 2.
    connect(edtNominalRate_, &TEzNumEd::EditChange, this, [this] { SameValue(edtNominalRate1_, edtNominalRate_); });
    platform::ui::onLeave(this, edtNominalRate1_, [this] { return LeaveStepField(edtNominalRate1_); });
    platform::ui::onLeave(this, edtNominalRate_, [this] { return LeaveStepField(edtNominalRate_); });
    // The step-2 box refuses at the key what step 5's refuses.
    edtNominalRate1_->installEventFilter(
        new TRateKeys(*this, [this] { return qledger_rules::RateUnknownConflict(*document_); }, edtNominalRate1_));
    connect(btnRate1_, &QPushButton::clicked, this, [this] {
        platform::ui::guarded(this, [&] {
            // The rate dialog works with the front's rate box, so its result has to be copied to
            // step 2 afterwards.
            RateDetailCommand();
            SameValue(edtNominalRate1_, edtNominalRate_);
        });
    });
    // textEdited reports typing and not setText, so the copy back at the end does not run this
    // handler again. labelChanged may leave a different text in the front's box, and the
    // comparison then brings that text back to step 2.
    connect(edtLabel1_, &QLineEdit::textEdited, this, [this](const QString& text) {
        platform::ui::guarded(this, [&] {
            edtLabel_->setText(text);
            // setText moves the cursor to the end of the line, so the user's position is carried
            // over before labelChanged runs.
            edtLabel_->setCursorPosition(edtLabel1_->cursorPosition());
            labelChanged(text);
            if (edtLabel1_->text() != edtLabel_->text())
                edtLabel1_->setText(edtLabel_->text());
        });
    });
    // textChanged also reports changes made by code, such as a label read from a file. While the
    // user types in step 2 the texts are already equal here, so the setText that would move the
    // cursor is skipped.
    connect(edtLabel_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (edtLabel1_->text() != text)
            edtLabel1_->setText(text);
    });
    // Uses clicked because showTwins calls setChecked on this box, which must not count as a
    // choice by the user.
    connect(cbSimpleInterest_, &QCheckBox::clicked, this,
            [this](bool on) { platform::ui::guarded(this, [&] { simpleInterestToggled(on); }); });
    return page;
}

QWidget* TcalcWizard::buildEventStep(int line)
{
    const bool first = line == 1;
    const int i = line - 1;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(StepGroup(page, first ? "gbxFirstCashFlow" : "gbxSecondCashFlow"));
    layout->setSpacing(2);
    auto lines = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            layout->addWidget(Line(n));
    };
    // Here the label is a QLabel, because the field becomes its buddy as part of laying out the
    // row.
    auto row = [&](QLabel* label, QWidget* field) {
        auto* r = new QHBoxLayout;
        r->addSpacing(20);
        r->addWidget(label);
        r->addWidget(field);
        r->addStretch(1);
        label->setBuddy(field);
        layout->addLayout(r);
        layout->addSpacing(6);
    };
    cbEvent_[i] = new QComboBox;
    cbEvent_[i]->setObjectName(QString::fromLatin1(first ? "cbFirstEvent" : "cbSecondEvent"));
    cbEvent_[i]->setMinimumWidth(200);
    edtDate_[i] = new TDateField;
    edtDate_[i]->setObjectName(QString::fromLatin1(first ? "edtFirstDate" : "edt2ndDate"));
    edtDate_[i]->setCalendarPopup(true);
    edtDate_[i]->setDisplayFormat(dateFormatQt());
    edtAmount_[i] = NumEdit(first ? "edtFirstAmount" : "edt2ndAmount", 9, 2, QStringLiteral("$"));
    edtAmount_[i]->AllowUnKnown = true;
    edtAmount_[i]->setMinimumWidth(150);
    edtPeriod_[i] = NumEdit(first ? "edtFirstPeriod" : "edt2ndPeriod", 3, 0);
    edtPeriod_[i]->AllowUnKnown = true;
    // The event can occur an unknown number of times, but not a negative number.
    edtPeriod_[i]->AcceptNegatives = false;
    edtPeriod_[i]->setMinimumWidth(90);

    lines(first ? std::initializer_list<const char*>{"Label11", "Label12"} : std::initializer_list<const char*>{"Label19", "Label20"});
    row(Text(first ? "Label13" : "Label24"), cbEvent_[i]);
    row(Text(first ? "Label14" : "Label25"), edtDate_[i]);
    lines(first ? std::initializer_list<const char*>{"Label17", "Label10"} : std::initializer_list<const char*>{"Label26", "Label28"});
    row(Text(first ? "Label27" : "Label54"), edtAmount_[i]);
    lines(first ? std::initializer_list<const char*>{"Label15", "Label51"} : std::initializer_list<const char*>{"Label55", "Label56"});
    row(Text(first ? "Label16" : "Label57"), edtPeriod_[i]);
    // The closing lines hold the note on unknowns and the example. Their wording depends on the
    // side and comes from setStepTexts, so just the names are needed here.
    lines(first ? std::initializer_list<const char*>{"Label52", "Label53", "Label44", "Label46", "Label47"}
                : std::initializer_list<const char*>{"Label58", "Label59", "Label34", "Label35", "Label43"});
    layout->addStretch(1);

    // The chosen name goes through enterLine like text typed into the grid's event column, so both
    // ways of entering an event follow the same path.
    connect(cbEvent_[i], qOverload<int>(&QComboBox::activated), this, [this, line, i](int index) {
        enterLine(line, colEvent, cbEvent_[i]->itemText(index));
    });
    // editingFinished also fires when the field is left unchanged. Comparing with the line's own
    // text keeps a mere visit from counting as an entry, and a missing line is passed over.
    connect(edtDate_[i], &QDateEdit::editingFinished, this, [this, line, i] {
        const TBufferInputClass* l = document_->GetLine(line);
        const QString text = edtDate_[i]->date().toString(dateFormatQt());
        if (l && q(l->DateText) != text)
            enterLine(line, colDate, text);
    });
    // Amount and count are taken when the field is left, not at each keystroke, so a half-typed
    // number does not reach the line.
    for (QWidget* field : {static_cast<QWidget*>(edtAmount_[i]), static_cast<QWidget*>(edtPeriod_[i])})
        platform::ui::onLeave(this, field, [this, field] { return LeaveStepField(field); });
    return page;
}

// Step 5 reuses the front's own controls and grid instead of making copies. They are renamed with
// a trailing 2 so that the 2 rows of kFixedTexts find them and their names stay distinct from the
// step-2 twins. Code that looks controls up by name has to use the new names.
void TcalcWizard::buildMoreStep(QWidget* page)
{
    edtNominalRate_->setObjectName(QStringLiteral("edtNominalRate2"));
    btnRate_->setObjectName(QStringLiteral("btnRate2"));
    btnRate_->setText(QStringLiteral("%"));
    cbCompounding_->setObjectName(QStringLiteral("cbCompounding2"));
    lblCompounding_->setObjectName(QStringLiteral("lblCompounding2"));
    edtLabel_->setObjectName(QStringLiteral("edtLabel2"));
    lblLabel_->setObjectName(QStringLiteral("lblLabel2"));
    memLabel_->setObjectName(QStringLiteral("MemLabel2"));
    btnLabel_->setObjectName(QStringLiteral("btnLabel2"));
    lblNominalRate_->setObjectName(QStringLiteral("lblNominalRate2"));
    cbPmtFreq2_ = new QComboBox;
    cbPmtFreq2_->setObjectName(QStringLiteral("cbPmtFreq2"));
    cbPmtFreq2_->setFont(cbCompounding_->font());
    auto* lblPmtFreq2 = Text("lblPmtFreq2");
    lblPmtFreq2->setBuddy(cbPmtFreq2_);
    edtNominalRate_->setMinimumWidth(110);

    auto* top = new QGridLayout;
    top->addWidget(lblNominalRate_, 0, 0);
    top->addWidget(edtNominalRate_, 0, 1);
    top->addWidget(btnRate_, 0, 2);
    top->addWidget(lblPmtFreq2, 0, 3);
    top->addWidget(cbPmtFreq2_, 0, 4);
    top->addWidget(lblCompounding_, 0, 5);
    top->addWidget(cbCompounding_, 0, 6);
    top->addWidget(lblLabel_, 1, 0);
    top->addWidget(edtLabel_, 1, 1, 1, 5);
    top->addWidget(btnLabel_, 1, 6, Qt::AlignLeft);
    // Column 7 holds nothing and takes the spare width, so the fields stay together at the left.
    top->setColumnStretch(7, 1);
    // The label memo and the help memo have no place in this layout. Giving them the page as
    // parent leaves them owned and alive for code that uses them, while hide keeps them from being
    // drawn over the other controls.
    memLabel_->setParent(page);
    memLabel_->hide();
    memHelp_->setParent(page);
    memHelp_->hide();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    for (const char* name : {"Label48", "Label63", "Label64"})
        layout->addWidget(Line(name));
    layout->addSpacing(4);
    layout->addLayout(top);
    // The grid is the one item with a stretch factor, so extra height goes to the event lines.
    layout->addWidget(sgInputs_, 1);

    connect(cbPmtFreq2_, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { platform::ui::guarded(this, [&] { frequencyChosen(i, cbPmtFreq2_); }); });
    // The front's compounding box decides; the frequency the lines take stays the wizard's own.
    connect(cbCompounding_, qOverload<int>(&QComboBox::activated), this, [this] {
        platform::ui::guarded(this, [&] {
            // ComputeMethod 2 keeps its DefaultFrequency. Otherwise the wizard's frequency is put
            // back before ApplyFrequencies passes it to the lines, and showTwins then brings step
            // 2 up to date.
            if (document_->ComputeMethod != 2)
                document_->DefaultFrequency = static_cast<uint8_t>(frequencyCode_);
            ApplyFrequencies();
            showTwins();
        });
    });
}

void TcalcWizard::adjustMenus()
{
    mniHelpBox_->setVisible(false);
    mniAlternateRowColors_->setVisible(false);
    mniCalculate_->setText(qtr(N_("Calculate &Unknowns")));
    mniCalculate_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    mniCashFlowOrAmort_->setText(qtr(N_("Cash Flow Schedule")));
    // The object name set next is needed for the lookup in SetCaption. Page 2 of pgcInputs_, which
    // the action opens, is the page UpdateMenuState tests before enabling it.
    mniCharts_ = mniCompute_->addAction(qtr(N_("&Charts")));
    mniCharts_->setObjectName(QStringLiteral("mniCharts"));
    mniCharts_->setShortcut(QKeySequence(Qt::Key_F3));
    connect(mniCharts_, &QAction::triggered, this, [this] {
        platform::ui::guarded(this, [&] { pgcInputs_->setCurrentIndex(2); });
    });
    // The schedule page comes first from step 5's "Schedule..." or F4.
    connect(pgcInputs_, &QTabWidget::currentChanged, this, [this] { UpdateMenuState(); });
}

void TcalcWizard::InitInstance(const TInstanceArgs& args)
{
    // Schedule files handed over open in the classic window; the wizard always starts from its steps.
    TInstanceArgs own = args;
    // args is const, so the document name is cleared in a copy and the base class starts without a
    // file to open. The other arguments are passed on unchanged.
    own.document.clear();
    TQLedgerFront::InitInstance(own);
    GoToStep(stType);
    stepChanged();
}

int TcalcWizard::FrequencyInForce() const { return frequencyCode_; }

int TcalcWizard::CurrentStep() const { return pgcSteps_->currentIndex(); }

// Returns to the input page first, since the steps live there. Setting a tab index that is already
// current emits no signal, so in that case stepChanged is called directly; otherwise the tab
// widget's currentChanged calls it.
void TcalcWizard::GoToStep(int step)
{
    pgcInputs_->setCurrentIndex(0);
    if (step == CurrentStep())
        stepChanged();
    else
        pgcSteps_->setCurrentIndex(step);
}

void TcalcWizard::NextStep()
{
    // From step 5 there is no further step, so the button, labelled "Schedule..." there, opens
    // page 1, the schedule.
    if (CurrentStep() == stMore)
        pgcInputs_->setCurrentIndex(1);
    else
        GoToStep(CurrentStep() + 1);
}

void TcalcWizard::PreviousStep()
{
    // On step 1 this does nothing, so the index cannot go below the first step.
    if (CurrentStep() > stType)
        GoToStep(CurrentStep() - 1);
}

void TcalcWizard::stepChanged()
{
    TbufQLedger& doc = *document_;
    const int step = CurrentStep();
    // The toolbar shows in step 5, and there just when the user has it switched on in the View
    // menu; the menu's check mark is not changed by moving between steps.
    tlbMainMenu_->setVisible(step == stMore && mniToolbar_->isChecked());
    btnPrevTab_->setEnabled(step != stType);
    btnNextTab_->setText(step == stMore ? qtr(N_("&Schedule...")) : qtr(N_("&Next")));
    if (doc.LineCount() == 0)
        AppendGridLine();
    if (step == stSecond && doc.LineCount() == 1) {
        sgInputs_->setCurrentCell(2, colEvent);  // the row after the last makes the line
        if (doc.LineCount() == 1)
            AppendGridLine();
        setRowCount();
    }
    // Comes before showLine, which searches the event box for the line's name and would find
    // nothing in an empty box.
    fillEventBoxes();
    if (step == stFirst || step == stSecond)
        showLine(step == stFirst ? 1 : 2);
    if (step == stMore)
        RefreshGrid();
    UpdateStepTools();
}

void TcalcWizard::fillEventBoxes()
{
    TbufQLedger& doc = *document_;
    // Signals are blocked because clearing and refilling change the box's index. Afterwards the
    // first name is selected, not the line's own event; showLine restores the right one.
    auto fill = [](QComboBox* box, const std::vector<std::string>& names) {
        box->blockSignals(true);
        box->clear();
        for (const std::string& n : names)
            box->addItem(q(n));
        box->blockSignals(false);
    };
    if (doc.LineCount() > 1) {
        fill(cbEvent_[0], doc.GetKindEventNames());
        fill(cbEvent_[1], doc.GetLaterEventNames());
    } else {
        fill(cbEvent_[0], doc.GetEventNames());
    }
}

// Copies a line into the controls of its step, from the document to the screen. line must be 1 or
// 2. If the line does not exist, the controls keep what they show.
void TcalcWizard::showLine(int line)
{
    const TBufferInputClass* l = document_->GetLine(line);
    if (!l)
        return;
    const int i = line - 1;
    // The name is read from the grid cell, since the box lists names and not codes. A name missing
    // from the box leaves the selection as it was.
    if (const int at = cbEvent_[i]->findText(sgInputs_->cell(line, colEvent)); at >= 0)
        cbEvent_[i]->setCurrentIndex(at);
    // Blocked so that showing the line's date is not reported as a change. An unreadable date text
    // gives an invalid QDate, which QDateEdit ignores, leaving the previous date on display.
    edtDate_[i]->blockSignals(true);
    edtDate_[i]->setDate(QDate::fromString(q(l->DateText), dateFormatQt()));
    edtDate_[i]->blockSignals(false);
    const bool rateChange = document_->IsRateChangeLine(line);
    TcoNumEdit* amount = edtAmount_[i];
    // The format is set before the value, because on a rate change line the amount box holds a
    // rate and not money.
    applyAmountFormat(amount, rateChange);
    const QString amountText = q(l->AmountText);
    // These two texts stand in place of a number, so they are shown as they are and the box's
    // number is not set.
    if (amountText.contains(QLatin1String("Unknown")) || amountText == QLatin1String("Interest Only")) {
        amount->SetUnKnownValue(amountText);
    } else {
        amount->SetUnKnownValue(QString());
        // The line's amount is its text's value, taken when the text was typed, read or worked out (a text
        // read from a file is in the fixed form, a typed one in the user's).
        amount->SetNumericValue(l->Amount);
    }
    TcoNumEdit* count = edtPeriod_[i];
    const QString countText = q(l->CountText);
    // Sets or clears the unknown state first; the number follows just when the count is known.
    count->SetUnKnownValue(countText.contains(QLatin1String("Unknown")) ? QStringLiteral("Unknown") : QString());
    if (!countText.contains(QLatin1String("Unknown")))
        count->SetNumericValue(l->Count);
    // A rate change happens once, so its count cannot be edited.
    count->setEnabled(!rateChange);
    amount->update();
    count->update();
}

// Returns true in one case, a refused count, and false otherwise. The field is matched by its
// pointer, so one function serves both event steps and the two rate boxes.
bool TcalcWizard::LeaveStepField(QWidget* field)
{
    for (int i = 0; i < 2; ++i) {
        const int line = i + 1;
        if (field == edtAmount_[i]) {
            // Takes the formatted text, not the number, so "Unknown" reaches the line as well.
            enterLine(line, colAmount, edtAmount_[i]->GetFormattedText());
            return false;
        }
        if (field == edtPeriod_[i]) {
            const QString text = edtPeriod_[i]->GetFormattedText().trimmed();
            // The line is set to 1 before the message appears, so document and field already agree
            // on a valid count while the user reads it.
            if (text.isEmpty() || text == QStringLiteral("0")) {
                // An empty count stands for one occurrence, said so.
                enterLine(line, colPeriods, QStringLiteral("1"));
                platform::ui::showErrorText(this, qtr(N_("Invalid value for #Periods.")));
                return true;
            }
            enterLine(line, colPeriods, text);
            return false;
        }
    }
    if (field == edtNominalRate1_ || field == edtNominalRate_) {
        // Left, a box shows the rate taken: one beyond the wizard's bound became 0.
        if (!document_->RateUnknown)
            edtNominalRate_->SetNumericValue(AnnualRateValue());
        // Reached from either rate box. The front's box is the source, so both show the same rate
        // after either one is left.
        SameValue(edtNominalRate1_, edtNominalRate_);
    }
    return false;
}

// The common way from the step controls into the document: EnterCell applies the text to the line
// as the grid would, and showLine reads back what the line holds, so text that was reformatted or
// not accepted does not linger in the field.
void TcalcWizard::enterLine(int line, int column, const QString& text)
{
    const int step = CurrentStep();
    EnterCell(line, column, text);
    // The event chosen on one of the first two lines can change which names are on offer.
    // Refilling loses the selection, which showLine restores just below.
    if (column == colEvent && document_->LineCount() <= 2)
        fillEventBoxes();
    // The step is compared with the one before EnterCell, so nothing is redrawn if the entry led
    // to another step.
    if (CurrentStep() == step && (step == stFirst || step == stSecond))
        showLine(line);
}

void TcalcWizard::frequencyChosen(int index, QComboBox* box)
{
    TbufQLedger& doc = *document_;
    // No selection counts as entry 5, which gives code 6, the value FrontChanged also sets for a
    // new schedule. Codes are one higher than box positions.
    if (index < 0)
        index = 5;
    const int code = index + 1;
    // Checks the lines before anything is changed, so a refusal leaves the document untouched.
    // Lines that occur once have no interval to compare and pass, as do lines with KindCode 4.
    for (const auto& l : doc.Rows.Items) {
        if (l->Count > 1 && l->KindCode != 4 && !qledger_rules::FrequencyFitsCompounding(doc.Compounding, code)) {
            // frequencyCode_ still holds the old choice, so this turns both boxes back before the
            // error is raised.
            showFrequency();
            TbufQLedger::RaiseError(_("That compound period cannot be used with the current cash flow periods."));
        }
    }
    frequencyCode_ = code;
    // With ComputeMethod 2 the document compounds on CanadianBasis and DefaultFrequency takes the
    // compounding box's position. The payment frequency itself is then kept in frequencyCode_,
    // which FrequencyInForce returns.
    if (doc.ComputeMethod == 2) {
        doc.Compounding = doc.CanadianBasis;
        doc.DefaultFrequency = static_cast<uint8_t>(cbCompounding_->currentIndex());
    } else {
        doc.DefaultFrequency = static_cast<uint8_t>(code);
    }
    Q_UNUSED(box);
    showFrequency();
    // Runs after the document's fields are set, because it hands the new frequency to the lines;
    // RefreshGrid then shows the result.
    ApplyFrequencies();
    setModified();
    RefreshGrid();
}

void TcalcWizard::simpleInterestToggled(bool on)
{
    TbufQLedger& doc = *document_;
    // Checking the box selects method 1. Clearing it goes back to 0 just from method 1, so another
    // method, such as 2, is not lost.
    if (on)
        doc.ComputeMethod = 1;
    else if (doc.ComputeMethod == 1)
        doc.ComputeMethod = 0;
    // Updates the step-2 controls at once: the compounding box and its label are disabled while
    // method 1 is in force.
    showTwins();
    ShowComputeSettings();
    setModified();
}

void TcalcWizard::ChooseType(bool debt)
{
    TbufQLedger& doc = *document_;
    // Asks to save when there are at least two lines and unsaved changes. A single line is the one
    // the wizard made itself, so it is replaced without asking.
    if (doc.LineCount() >= 2 && modified_ && !askToSave(false)) {
        // The schedule and its type stay.
        (doc.IsDebt ? rbDebtCashFlow_ : rbInvestmentCashFlow_)->setChecked(true);
        return;
    }
    // Set before NewDocument, since the new schedule's event names and texts are chosen from this
    // flag.
    doc.IsDebt = debt;
    NewDocument();
}

// Brings the wizard in line after the front has made or read a schedule. The name lists are
// refilled first, then the new-schedule or file-read part sets frequency, side and step, and at
// the end the buttons, boxes and menus are set from the result.
void TcalcWizard::FrontChanged(FrontChange change)
{
    // Open begins again at step 1 also when no file was chosen.
    if (change == FrontChange::OpenDialogClosed) {
        // Returns early because no schedule was replaced by the closing of the dialog itself, so
        // lists, frequency and side stay as they are.
        GoToStep(stType);
        return;
    }
    TbufQLedger& doc = *document_;
    auto fillNames = [](QComboBox* box, const std::vector<std::string>& names) {
        box->blockSignals(true);
        box->clear();
        for (const std::string& n : names)
            box->addItem(q(n));
        // Makes the drop-down tall enough to show its entries without scrolling.
        box->setMaxVisibleItems(box->count());
        box->blockSignals(false);
    };
    if (change == FrontChange::NewSchedule || change == FrontChange::FileRead) {
        fillNames(cbCompounding1_, doc.GetCompoundingNames());
        fillNames(cbPmtFreq1_, doc.GetFrequencyNames());
        fillNames(cbPmtFreq2_, doc.GetFrequencyNames());
    }
    if (change == FrontChange::NewSchedule) {
        // Code 6 is box position 5, the same default that frequencyChosen uses for an empty
        // selection.
        frequencyCode_ = 6;
        doc.DefaultFrequency = 6;
        // Line 1 takes an event of the chosen side.
        if (TBufferInputClass* first = doc.GetLine(1)) {
            // The two sides can have lists of different length. If the index is past the end, say
            // 4 in a list of 4 names, the line falls back to the first name; UpdateLineEventCode
            // then derives the code for that name.
            if (first->EventNameIndex >= static_cast<int>(doc.GetEventNames().size()))
                first->EventNameIndex = 0;
            doc.UpdateLineEventCode(1);
        }
        ApplyFrequencies();
        RefreshGrid();
        // Cleared after the steps above, so preparing the new schedule does not lead to a save
        // question.
        modified_ = false;
        setStepTexts();
        // Setting the tab has no effect when step 1 is already open, so stepChanged is called as
        // well.
        pgcSteps_->setCurrentIndex(stType);
        stepChanged();
    }
    if (change == FrontChange::FileRead) {
        // Codes 1 to 11 are taken from the file; another value, such as 0, becomes 6, so
        // showFrequency gets a code it can turn into a box position.
        frequencyCode_ = doc.DefaultFrequency >= 1 && doc.DefaultFrequency <= 11 ? doc.DefaultFrequency : 6;
        doc.UpdateCashFlowKind();
        // The side is worked out from the lines just read. Kinds 0, 1 and 3 count as debt and
        // other kinds as investment, and this must be settled before setStepTexts picks its
        // wording.
        doc.IsDebt = doc.CashFlowKind == 1 || doc.CashFlowKind == 3 || doc.CashFlowKind == 0;
        setStepTexts();
        fillEventBoxes();
        // A file opened by any route (Open, a recent file, a drop) is shown from step 1; one that could not
        // be read leaves the user where the work was.
        GoToStep(stType);
    }
    (doc.IsDebt ? rbDebtCashFlow_ : rbInvestmentCashFlow_)->setChecked(true);
    // Last, because the boxes are set from frequencyCode_ and the front's controls, and the lists
    // they select from were refilled above.
    showFrequency();
    showTwins();
    UpdateMenuState();
}

// Sets the boxes of steps 2 and 5 from the one stored code, where code 6 is position 5.
// frequencyChosen also uses it to undo a refused choice.
void TcalcWizard::showFrequency()
{
    for (QComboBox* box : {cbPmtFreq1_, cbPmtFreq2_})
        box->setCurrentIndex(frequencyCode_ - 1);
}

// Copies from the front's controls to the step-2 twins and not the other way. A step-2 handler has
// to pass its value to the front first, or this call replaces it.
void TcalcWizard::showTwins()
{
    SameValue(edtNominalRate1_, edtNominalRate_);
    cbCompounding1_->setCurrentIndex(cbCompounding_->currentIndex());
    if (edtLabel1_->text() != edtLabel_->text())
        edtLabel1_->setText(edtLabel_->text());
    // Under method 1 there is no compounding to choose, so the box and its label are greyed out
    // but keep showing the front's selection.
    const bool usRule = document_->ComputeMethod == 1;
    cbSimpleInterest_->setChecked(usRule);
    cbCompounding1_->setEnabled(!usRule);
    lblCompounding1_->setEnabled(!usRule);
}

// Has to run again whenever IsDebt changes; FrontChanged calls it for a new schedule and for a
// file.
void TcalcWizard::setStepTexts()
{
    const bool debt = document_->IsDebt;
    for (const StepText& t : kStepTexts) {
        const char* source = debt || !t.investment ? t.debt : t.investment;
        // An empty text is a line the side does without (its sentence ends on the line before).
        const QString text = *source ? qtr(source) : QString();
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(t.name))) {
            label->setText(text);
            // Hidden when the text is empty, so the unused line leaves no gap in the step, and
            // shown again when the other side needs it.
            label->setVisible(*source);
        } else if (auto* box = findChild<QCheckBox*>(QString::fromLatin1(t.name))) {
            box->setText(text);
        }
    }
}

// Called on a change of step. The grid's line commands work on step 5's grid, so outside that step
// they are switched off, shortcuts included.
void TcalcWizard::UpdateStepTools()
{
    const bool more = CurrentStep() == stMore;
    const bool twoLines = document_->LineCount() > 1;
    // Two actions have a further condition: Undo needs something to undo, and Restore needs a
    // calculation to go back from.
    for (QAction* a : {mniUndo_.data(), mniCut_.data(), mniCopy_.data(), mniPaste_.data(), mniInsertLine_.data(),
                       mniDeleteLine_.data(), mniExpand_.data(), mniSort_.data(), mniSelectAll_.data(), mniCalculate_.data(),
                       mniRestore_.data(), mniRounding_.data()})
        if (a)
            a->setEnabled(more && (a != mniUndo_ || lineCommands_.CanUndo()) && (a != mniRestore_ || calculated_));
    // These two menus concern the current line of the grid. In step 5 EnableLineMenus decides on
    // them from that line.
    if (!more) {
        mniPointsMenu_->setEnabled(false);
        mniSeriesMenu_->setEnabled(false);
    } else {
        EnableLineMenus();
    }
    // Balance, totals, schedule and charts need at least two lines, but they work from whichever
    // step is open.
    for (QAction* a : {mniBalance_.data(), mniTotals_.data(), mniCashFlowOrAmort_.data(), mniCharts_.data()})
        if (a)
            a->setEnabled(twoLines);
    updatePageMenus();
}

// Runs when the page changes, where UpdateStepTools runs when the step changes. On the input page
// these actions need step 5; on the schedule and chart pages one line is enough, whatever step
// lies behind.
void TcalcWizard::UpdateMenuState()
{
    const int lines = document_->LineCount();
    const int page = pgcInputs_->currentIndex();
    for (QAction* a : {mniDeleteLine_.data(), mniExpand_.data(), mniSort_.data(), mniCalculate_.data(), mniRestore_.data(),
                       mniBalance_.data(), mniTotals_.data(), mniRounding_.data()})
        if (a)
            a->setEnabled(lines >= 1 && (page != 0 || CurrentStep() == stMore));
    // Switched off on page 1, the schedule it would open; the charts action below does the same
    // for page 2.
    mniCashFlowOrAmort_->setEnabled(lines > 1 && page != 1);
    mniCharts_->setEnabled(lines >= 1 && page != 2);
    updatePageMenus();
}
