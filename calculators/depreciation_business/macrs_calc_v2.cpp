// The MACRS window.
#include "calculators/depreciation_business/macrs_calc_v2.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/common_types.h"
#include "core/common_types_texts.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/common_text_ui.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"
#include "shell/field_page.h"
#include "shell/page_printing.h"
#include "shell/typed_fields.h"

using platform::ui::q;
using platform::ui::qtr;

namespace {

const QSize kDefaultSize(624, 547);
// The Help buttons' topics: the calculator and its 179 page.
constexpr int kHelpCalculator = 303, kHelp179 = 6930;


// The items keep the order of the array, and that order is the stored value: FormToRecord and
// OptionsFromForm save currentIndex and nothing of the text. Reordering the names would change the
// meaning of records saved before. The box has no parent here; the layout it is added to gives it
// one.
QComboBox* NamedCombo(const char* name, const TNameArray& items)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    for (const std::string& n : items)
        c->addItem(q(n));
    return c;
}

// The caption arrives as a plain literal that callers mark with N_, and qtr turns it into the
// shown text here. Passing a caption that is already translated would put it through that step
// twice.
QCheckBox* NamedCheck(const char* name, const char* caption)
{
    auto* box = new QCheckBox(qtr(caption));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

// Builds the calculator, 179 and options tabs in that order, hands them to the base class, and
// fills the fields last. RecordToForm and Show179 write through the member pointers and the
// edits179_ list, so every field has to exist before those two calls. The buffer gets its starting
// inputs before any field is made, and the closing calls show whatever it holds by then.
TcalcMACRS_v2::TcalcMACRS_v2(QWidget* owner)
    : TDepreciationWindowOf(owner, DepreciationDeclaration("TcalcMACRS_v2", qtr("MACRS Depreciation Calculator"),
                                                           kDefaultSize, _("MACRS"),
                                                           kHelpCalculator))
{
    setObjectName(QStringLiteral("TcalcMACRS_v2"));
    buffer_->InitTransferRec();

    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* calc = new QWidget;
    calc->setObjectName(QStringLiteral("pgCalculator"));
    auto* form = new QFormLayout;
    // Takes the label's text from the buffer's prompt and ties the label to its field, so that an
    // Alt shortcut in the prompt moves the focus there. The field pointer is used at once, so each
    // member must be assigned before its row is added; the calls below also set the order of the
    // rows.
    auto row = [&](TbufMACRS::Prompt p, const char* label, QWidget* field, int help) {
        auto* l = new QLabel(q(TbufMACRS::PromptText(p)));
        l->setObjectName(QString::fromLatin1(label));
        l->setBuddy(field);
        form->addRow(l, field);
        platform::ui::setHelpContext(field, help);
    };
    oedAsset_ = new QLineEdit;
    oedAsset_->setObjectName(QStringLiteral("oedAsset"));
    // The limit is the buffer's own width for the name. QLineEdit applies it both to typing and to
    // setText, so a longer name shown by RecordToForm is cut to this length as well.
    oedAsset_->setMaxLength(static_cast<int>(TbufMACRS::kAssetWidth));
    // The amounts and the date in the country's formats, the business use in its percent format.
    const TFieldEdit money = TFieldEdit::Money().InCountryFormat();
    // Three digits are needed to enter 100, but they also leave room for 101 to 999; the
    // RefuseBusinessUseAbove100 call near the end of the constructor deals with those.
    oedBusinessUse_ = DocumentNumEdit("oedBusinessUse", 3, 0, false, QStringLiteral("%"));
    CountryPercentFormat(*oedBusinessUse_);
    // FieldControl returns a more general pointer, and static_cast checks nothing at run time. The
    // kind of TFieldEdit passed must therefore fit the type cast to: a money field is a
    // TcoNumEdit, a date field a QDateEdit.
    oedBookValue_ = static_cast<TcoNumEdit*>(FieldControl("oedBookValue", money));
    oedPlacedIntoService_ =
        static_cast<QDateEdit*>(FieldControl("oedPlacedIntoService", TFieldEdit::Date().InCountryFormat()));
    // One decimal lets a period such as 27.5 years be entered; FormToRecord stores it as a float,
    // which holds 27.5 exactly.
    oedRecoveryPeriod_ = DocumentNumEdit("oedRecoveryPeriod", 3, 1, false);
    oedDeduction179_ = static_cast<TcoNumEdit*>(FieldControl("oedDeduction179", money));
    cbxDepreciationMethod_ = NamedCombo("cbxDepreciationMethod", LeaseDepreciationMethodNames);
    cbxIRSConvention_ = NamedCombo("cbxIRSConvention", MacrsConventionNames);
    row(TbufMACRS::AssetPrompt, "lAsset", oedAsset_, 138);
    row(TbufMACRS::BusinessUsePrompt, "lBusinessUse", oedBusinessUse_, 194);
    row(TbufMACRS::BookValuePrompt, "lBookValue", oedBookValue_, 236);
    row(TbufMACRS::DatePrompt, "lPlacedIntoService", oedPlacedIntoService_, 245);
    row(TbufMACRS::RecoveryPrompt, "lRecoveryPeriod", oedRecoveryPeriod_, 239);
    row(TbufMACRS::DeductionPrompt, "lDeduction179", oedDeduction179_, 293);
    row(TbufMACRS::MethodPrompt, "lDepreciationMethod", cbxDepreciationMethod_, 193);
    row(TbufMACRS::ConventionPrompt, "lIRSConvention", cbxIRSConvention_, 253);
    auto* flags = new QGridLayout;
    chkQualified_ = NamedCheck("chkQualified", N_("&Qualified or Liberty Zone Property"));
    chkListed_ = NamedCheck("chkListed", N_("&Listed Property"));
    chkAuto_ = NamedCheck("chkAuto", N_("Passenger Au&tomobile"));
    chkElectricAuto_ = NamedCheck("chkElectricAuto", N_("&Electric Passenger Automobile"));
    flags->addWidget(chkQualified_, 0, 0);
    flags->addWidget(chkListed_, 0, 1);
    flags->addWidget(chkAuto_, 1, 0);
    flags->addWidget(chkElectricAuto_, 1, 1);
    platform::ui::setHelpContext(chkQualified_, 550);
    platform::ui::setHelpContext(chkListed_, 141);
    platform::ui::setHelpContext(chkAuto_, 148);
    platform::ui::setHelpContext(chkElectricAuto_, 148);
    // An electric automobile is an automobile: the second box follows the first.
    connect(chkAuto_, &QCheckBox::toggled, this, [this](bool on) {
        // Switching the automobile off clears the electric box before disabling it. A disabled box
        // still reports its check mark, so without this FormToRecord would store an electric
        // automobile that is no automobile. Switching it on only enables the box and leaves the
        // choice to the user.
        if (!on)
            chkElectricAuto_->setChecked(false);
        chkElectricAuto_->setEnabled(on);
    });
    // Qt sends toggled only when the state changes, so a box that starts unchecked would not run
    // the handler above. The matching state of the electric box is set by hand.
    chkElectricAuto_->setEnabled(false);

    lQualifiedAmount_ = new QLabel;
    lQualifiedAmount_->setObjectName(QStringLiteral("lQualifiedAmount"));
    lQualifiedAmount_->setWordWrap(true);

    // The page's commands on one row and Calc, Help and Close on one of their own, as the classic
    // depreciation windows have them: both rows fit the window's default width.
    auto* buttons = new QHBoxLayout;
    auto* calcButtons = new QHBoxLayout;
    // The row is a parameter because the same helper fills three of them: the two rows of the
    // calculator page and the single row of the 179 page.
    auto button = [&](QHBoxLayout* box, const char* name, TCommonText caption, TCommonText hint, int help,
                      std::function<void()> fn) {
        return AddButton(box, name, T(caption), T(hint), help, std::move(fn));
    };
    button(buttons, "btnPrint", TCommonText::Print, TCommonText::HintPrint, 26, [this] { btnPrintClick(); });
    button(buttons, "btnCopy", TCommonText::Copy, TCommonText::HintCopy, 27, [this] { btnCopyClick(); });
    // Save and Open get an empty action here and are kept in variables; ConnectDocumentButtons
    // attaches their work once the pages are built.
    QPushButton* save = button(buttons, "btnSave", TCommonText::Save, TCommonText::HintSave, 388, {});
    QPushButton* open = button(buttons, "btnOpen", TCommonText::Open, TCommonText::HintLoad, 358, {});
    button(buttons, "btnReset", TCommonText::Reset, TCommonText::HintReset, 19, [this] { Reset(); });
    calcButtons->addStretch(1);
    button(calcButtons, "btnCalc", TCommonText::Calc, TCommonText::HintCalc, 118, [this] { btnCalcClick(); });
    button(calcButtons, "btnHelp", TCommonText::Help, TCommonText::HintHelp, 24, [this] { ShowHelp(); });
    button(calcButtons, "btnClose", TCommonText::Close, TCommonText::HintClose, 381, [this] { close(); });
    auto* calcLayout = new QVBoxLayout(calc);
    calcLayout->addLayout(form);
    calcLayout->addLayout(flags);
    calcLayout->addWidget(HeadingRow());
    // Only the schedule has a stretch factor, so it takes the extra height when the window grows
    // and the inputs and buttons keep theirs.
    calcLayout->addWidget(ScheduleBox(), 1);
    calcLayout->addWidget(lQualifiedAmount_);
    calcLayout->addLayout(buttons);
    calcLayout->addLayout(calcButtons);
    pages->addTab(calc, T(TCommonText::OptCalculator));

    // The 179 page: four inputs, six results.
    auto* page179 = new QWidget;
    page179->setObjectName(QStringLiteral("pg179"));
    platform::ui::setHelpContext(page179, kHelp179);
    auto* form179 = new QFormLayout;
    // The position in this table is the field's index in edits179_, and other code relies on it:
    // Get179 reads 0 to 3 as the inputs, Show179 writes all the values in the same order, and
    // Reset puts the focus on 2. Inserting or moving a row means changing those places too.
    struct Field {
        const char* name;
        const char* prompt;
        int digits, decimals;
        bool money;
        const char* right;
    } fields[] = {{"oedBusinessUse179", "Business Use?:", 3, 0, false, "%"},
                  {"oedTaxBracket", "Federal Tax Bracket:", 3, 0, false, "%"},
                  {"oedAssetCost", "Cost of Asset (Equipment or Software):", 9, 2, true, ""},
                  {"oedRecovery179", "Recovery Period for the Class? (Yrs):", 3, 1, false, ""},
                  {"oedSection179", "Section 179 Deduction:", 9, 2, true, ""},
                  {"oedBonusDep", "50% Bonus Depreciation Deduction:", 9, 2, true, ""},
                  {"oedNormalDep", "Normal 1st Year Depreciation:", 9, 2, true, ""},
                  {"oedTotalDep", "Total 1st Year Depreciation:", 9, 2, true, ""},
                  {"oedSavings", "Cash Savings on Asset Purchase:", 9, 2, true, ""},
                  {"oedCostAfterDep", "Cost After Tax Savings:", 9, 2, true, ""}};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const Field& f = fields[i];
        // The amounts in the country's currency format as the calculator page's; the percentages are whole.
        TcoNumEdit* e = DocumentNumEdit(f.name, f.digits, f.decimals, f.money, QString::fromLatin1(f.right));
        // Indexes 0 to 3 are inputs; from 4 on the fields are results. Those are read-only and
        // take no focus, so Tab passes from the recovery period straight on to the buttons.
        e->ReadOnly = i >= 4;
        e->setFocusPolicy(i >= 4 ? Qt::NoFocus : Qt::StrongFocus);
        form179->addRow(QString::fromLatin1(f.prompt), e);
        edits179_.push_back(e);
    }
    auto* buttons179 = new QHBoxLayout;
    button(buttons179, "btnPrint179", TCommonText::Print, TCommonText::HintPrint, 26, [this] { btnPrint179Click(); });
    button(buttons179, "btnCopy179", TCommonText::Copy, TCommonText::HintCopy, 27, [this] { btnCopy179Click(); });
    // Replaces the whole 179 record with a default one, so the results go along with the inputs.
    // The fields of the calculator page are not refilled.
    button(buttons179, "btnReset179", TCommonText::Reset, TCommonText::HintReset, 19, [this] {
        buffer_->SetData179(TMacrs179{});
        Show179();
        edits179_[2]->setFocus();  // the cost of the asset
    });
    // Shows the buffer's record again, which drops whatever was typed since it was last stored.
    // Calc, Copy and Print each store the inputs through Get179. For example, a cost of 10000
    // calculated and then retyped as 12000 goes back to 10000, but if Copy was pressed in between,
    // 12000 is already stored and stays.
    button(buttons179, "btnUndo179", TCommonText::Undo, TCommonText::HintUndo, 28, [this] { Show179(); });
    buttons179->addStretch(1);
    button(buttons179, "btnCalc179", TCommonText::Calc, TCommonText::HintCalc, 118, [this] { btnCalc179Click(); });
    // Opens the 179 topic directly, where the calculator page's Help button goes through ShowHelp.
    button(buttons179, "btnHelp2", TCommonText::Help, TCommonText::HintHelp, 24,
           [] { platform::ui::HelpService::instance().showContext(kHelp179); });
    button(buttons179, "btnClose2", TCommonText::Close, TCommonText::HintClose, 381, [this] { close(); });
    auto* layout179 = new QVBoxLayout(page179);
    auto* lBenefits = new QLabel(QStringLiteral("179 Deduction Benefits Calculation"));
    lBenefits->setObjectName(QStringLiteral("lBenefits"));
    // font() returns a copy, so making it bold has no effect on the label until setFont hands it
    // back.
    QFont heading = lBenefits->font();
    heading.setBold(true);
    lBenefits->setFont(heading);
    lBenefits->setAlignment(Qt::AlignCenter);
    layout179->addWidget(lBenefits);
    layout179->addLayout(form179);
    layout179->addStretch(1);
    layout179->addLayout(buttons179);
    pages->addTab(page179, qtr("179 Deduction"));

    // Options: how a new window starts, and the local defaults it may start from.
    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("pgOptions"));
    // Has to come before choices_ is used: the next line lays out this window's own defaults
    // inside choices_.LocalDefaults, and AddTo further down places the choices on the page.
    BuildChoices();
    auto* localLayout = new QFormLayout(choices_.LocalDefaults);
    pedDefaultBusinessUsePct_ = DocumentNumEdit("pedDefaultBusinessUsePct", 3, 0, false, QStringLiteral("%"));
    CountryPercentFormat(*pedDefaultBusinessUsePct_);
    // The second argument repeats the object name given to the calculator page's method box. The
    // link is by text, so the compiler will not notice if only one of the two is renamed.
    cbxDefaultDepreciationMthd_ =
        LocalDefaultOf(NamedCombo("cbxDefaultDepreciationMthd", LeaseDepreciationMethodNames), "cbxDepreciationMethod");
    cbxDefaultIRSConvention_ = NamedCombo("cbxDefaultIRSConvention", MacrsConventionNames);
    auto* lDefaultBusinessUsePct = new QLabel(qtr("Bus&iness Use?:"));
    lDefaultBusinessUsePct->setObjectName(QStringLiteral("lDefaultBusinessUsePct"));
    lDefaultBusinessUsePct->setBuddy(pedDefaultBusinessUsePct_);
    localLayout->addRow(lDefaultBusinessUsePct, pedDefaultBusinessUsePct_);
    localLayout->addRow(q(TbufMACRS::PromptText(TbufMACRS::MethodPrompt)), cbxDefaultDepreciationMthd_);
    localLayout->addRow(q(TbufMACRS::PromptText(TbufMACRS::ConventionPrompt)), cbxDefaultIRSConvention_);
    cbDefaultQualified_ = NamedCheck("cbDefaultQualified", N_("Qualified or Liberty Zone Property?:"));
    cbDefaultListed_ = NamedCheck("cbDefaultListed", N_("Listed?:"));
    cbDefaultAuto_ = NamedCheck("cbDefaultAuto", N_("PassengerAutomobile?"));
    cbDefaultElectricAuto_ = NamedCheck("cbDefaultElectricAuto", N_("Electric Passenger Automobile?:"));
    for (QCheckBox* box : {cbDefaultQualified_, cbDefaultListed_, cbDefaultAuto_, cbDefaultElectricAuto_}) {
        localLayout->addRow(box);
        platform::ui::setHelpContext(box, 148);
    }
    platform::ui::setHelpContext(pedDefaultBusinessUsePct_, 194);
    platform::ui::setHelpContext(cbxDefaultDepreciationMthd_, 193);
    platform::ui::setHelpContext(cbxDefaultIRSConvention_, 253);
    RefuseBusinessUseAbove100(pedDefaultBusinessUsePct_);
    auto* optLayout = new QVBoxLayout(options);
    choices_.AddTo(optLayout);
    optLayout->addStretch(1);
    pages->addTab(options, T(TCommonText::OptOptions));
    setCentralWidget(pages);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    ConnectDocumentButtons(save, open);
    FinishWindow(pages, options);
    // The Calc writes a schedule and the 179 page's results, never an input: a stored input is the window's
    // only where keys type it.
    SetInputsTypedOnly(calc);
    SetInputsTypedOnly(page179);

    for (TcoNumEdit* e : {oedBusinessUse_, oedBookValue_, oedRecoveryPeriod_, oedDeduction179_})
        WatchInput(e);
    RefuseBusinessUseAbove100(oedBusinessUse_);
    // The list's type is spelled out because the fields are of different classes, from which a
    // braced list could not deduce a common one. A new input needs adding here or to the numeric
    // list above to be watched.
    for (QWidget* w :
         std::initializer_list<QWidget*>{oedAsset_, oedPlacedIntoService_, cbxDepreciationMethod_, cbxIRSConvention_,
                                         chkQualified_, chkListed_, chkAuto_, chkElectricAuto_})
        WatchInput(w);
    RecordToForm();
    Show179();
}

TcalcMACRS_v2::~TcalcMACRS_v2() = default;

void TcalcMACRS_v2::OptionsToForm()
{
    const TMacrsOptions& o = buffer_->Options();
    pedDefaultBusinessUsePct_->SetNumericValue(o.DefaultBusinessUsePct);
    // The clamp keeps the index on one of the first three entries: a stored 7 shows as 2 and a
    // stored -1 as 0. Given an index it does not have, a combo box would show no choice and
    // OptionsFromForm would read back -1. The clamped value replaces the stored one the next time
    // the options are read from the form.
    cbxDefaultDepreciationMthd_->setCurrentIndex(std::clamp(o.DefaultDepreciationMethod, 0, 2));
    cbxDefaultIRSConvention_->setCurrentIndex(std::clamp(o.DefaultIRSConvention, 0, 2));
    cbDefaultQualified_->setChecked(o.DefaultQualified);
    cbDefaultListed_->setChecked(o.DefaultListed);
    cbDefaultAuto_->setChecked(o.DefaultAuto);
    cbDefaultElectricAuto_->setChecked(o.DefaultElectricAuto);
}

// Starts from a copy of the current options, so members without a field in this method keep their
// values when the record is set back.
void TcalcMACRS_v2::OptionsFromForm()
{
    TMacrsOptions o = buffer_->Options();
    o.DefaultBusinessUsePct = WholePercent(pedDefaultBusinessUsePct_->NumericValue());
    o.DefaultDepreciationMethod = cbxDefaultDepreciationMthd_->currentIndex();
    o.DefaultIRSConvention = cbxDefaultIRSConvention_->currentIndex();
    o.DefaultQualified = cbDefaultQualified_->isChecked();
    o.DefaultListed = cbDefaultListed_->isChecked();
    o.DefaultAuto = cbDefaultAuto_->isChecked();
    o.DefaultElectricAuto = cbDefaultElectricAuto_->isChecked();
    buffer_->SetOptions(o);
}

// The reverse of RecordToForm. It changes a copy of the buffer's inputs and sets it back in one
// step, so a member that has no field here survives. Nothing is calculated, and the schedule on
// screen is not touched.
void TcalcMACRS_v2::FormToRecord()
{
    TMacrsInputs in = buffer_->Data();
    in.Asset = oedAsset_->text().toStdString();
    // The record keeps the business use as a whole percentage, so the field's value goes through
    // WholePercent, as the default does in OptionsFromForm.
    in.BusinessUse = WholePercent(oedBusinessUse_->NumericValue());
    in.BookValue = oedBookValue_->NumericValue();
    in.PlacedIntoService = platform::ui::ToDateTime(oedPlacedIntoService_->date());
    in.RecoveryPeriodYrs = static_cast<float>(oedRecoveryPeriod_->NumericValue());
    in.Deduction179 = oedDeduction179_->NumericValue();
    in.DepreciationMethod = cbxDepreciationMethod_->currentIndex();
    in.IRSConvention = cbxIRSConvention_->currentIndex();
    in.Qualified = chkQualified_->isChecked();
    in.Listed = chkListed_->isChecked();
    in.IsAuto = chkAuto_->isChecked();
    in.IsElectricAuto = chkElectricAuto_->isChecked();
    buffer_->SetData(in);
}

void TcalcMACRS_v2::RecordToForm()
{
    // These setters send Qt's change signals much as a user's edit does, so they are kept together
    // inside one Filling call. A field added to the record belongs inside it too.
    Filling([this] {
        const TMacrsInputs& in = buffer_->Data();
        oedAsset_->setText(q(in.Asset));
        oedBusinessUse_->SetNumericValue(in.BusinessUse);
        oedBookValue_->SetNumericValue(in.BookValue);
        ShowDay(oedPlacedIntoService_, in.PlacedIntoService);
        oedRecoveryPeriod_->SetNumericValue(in.RecoveryPeriodYrs);
        oedDeduction179_->SetNumericValue(in.Deduction179);
        cbxDepreciationMethod_->setCurrentIndex(std::clamp(in.DepreciationMethod, 0, 2));
        cbxIRSConvention_->setCurrentIndex(std::clamp(in.IRSConvention, 0, 2));
        chkQualified_->setChecked(in.Qualified);
        chkListed_->setChecked(in.Listed);
        chkAuto_->setChecked(in.IsAuto);
        // The automobile flag is tested here because the handler on chkAuto_ cannot be relied on.
        // With a record that says electric but not automobile, and chkAuto_ already clear,
        // setChecked(false) changes nothing, no signal is sent, and the electric box would end up
        // checked while disabled.
        chkElectricAuto_->setChecked(in.IsAuto && in.IsElectricAuto);
    });
}

void TcalcMACRS_v2::ShowStartPage()
{
    TDepreciationWindowOf::ShowStartPage();
    // The focus is set after the base class has done its part, so it ends on the asset's name.
    oedAsset_->setFocus();
}

void TcalcMACRS_v2::ClearSchedule()
{
    TDepreciationWindowOf::ClearSchedule();
    // The test lets a clear that comes before the constructor has made the label pass without
    // harm, which depends on the member starting as null.
    if (lQualifiedAmount_)
        lQualifiedAmount_->clear();
}

// Returns the base class's column count and adds this window's own output: the text below the
// schedule and a note in the status bar. With a count of 0 it returns early and leaves both as
// they are.
int TcalcMACRS_v2::ShowSchedule()
{
    const int columns = TDepreciationWindowOf::ShowSchedule();
    if (columns == 0)
        return 0;
    lQualifiedAmount_->setText(q(buffer_->QualifiedAmountText()));
    // The section 179 deduction the phase-out leaves, when it cut the request.
    if (buffer_->Section179Reduction() != 0)
        statusBar()->showMessage(
            q(platform::text::format(_("NOTE: The allowable Section 179 deduction is limited to %m"),
                                     {std::fabs(buffer_->AllowedSection179())})));
    else
        statusBar()->clearMessage();
    return columns;
}

// The buffer calculates from its own record, so the form is read first. Afterwards the record is
// written back, which shows the inputs as they were stored, such as the business use as a whole
// percentage. If Calculate throws, the record already holds the typed inputs, but the steps after
// it do not run and the old schedule is not redrawn.
void TcalcMACRS_v2::btnCalcClick()
{
    FormToRecord();
    buffer_->Calculate();
    RecordToForm();
    ShowSchedule();
    Calculated();
}

// Stores the four inputs only. The results in the copied record keep their last values until
// Calculate179 or Reset replaces them.
void TcalcMACRS_v2::Get179()
{
    TMacrs179 r = buffer_->Data179();
    r.BusinessUse = static_cast<double>(edits179_[0]->NumericValue());
    r.TaxBracket = static_cast<double>(edits179_[1]->NumericValue());
    r.AssetCost = static_cast<double>(edits179_[2]->NumericValue());
    r.Recovery = static_cast<double>(edits179_[3]->NumericValue());
    buffer_->SetData179(r);
}

void TcalcMACRS_v2::Show179()
{
    const TMacrs179& r = buffer_->Data179();
    const double values[] = {r.BusinessUse, r.TaxBracket, r.AssetCost, r.Recovery, r.Section179,
                             r.BonusDep,    r.NormalDep,  r.TotalDep,  r.Savings,  r.CostAfterDep};
    // The loop runs over the fields, not over the array, so values needs an entry for each row of
    // the constructor's table, in the same order. A row added there without a value here would
    // read past the end of the array.
    for (std::size_t i = 0; i < edits179_.size(); ++i)
        edits179_[i]->SetNumericValue(values[i]);
}

// Works on the 179 record alone and leaves the calculator page's fields and schedule as they are.
// If Calculate179 throws, Show179 is skipped: the inputs are stored, and the result fields keep
// showing the earlier figures.
void TcalcMACRS_v2::btnCalc179Click()
{
    Get179();
    buffer_->Calculate179();
    Show179();
}

// The text is made from the buffer and not from the fields, so the inputs are stored first;
// otherwise a figure typed after the last Calc would be missing from it.
void TcalcMACRS_v2::btnCopy179Click()
{
    Get179();
    platform::ui::Clipboard::setText(buffer_->ClipboardText179());
}

void TcalcMACRS_v2::btnPrint179Click()
{
    Get179();
    // A named local, because the print settings are built from it and are in use until
    // PrintPages179 has returned.
    platform::print::QtTextMetrics metrics;
    PrintPages(this, buffer_->PrintPages179(DepPrintSettingsOfStore(metrics)));
}
