// The classic depreciation windows.
#include "calculators/depreciation_business/straight_line_calc.h"

#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/common_types_texts.h"
#include "core/masks_unit.h"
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
#include "shell/typed_fields.h"

using platform::ui::q;
using platform::ui::qtr;

namespace {

// The texts are only marked for translation here with N_; the constructor translates them with qtr
// and _ when it uses them.
struct TKindTexts {
    const char* title;
    const char* description;  // the documents' type name before its "(*.<ext>)"
    int help;                 // the window's topic
    int calcHelp;             // the Calc button's
    int percentHelp;          // the business use's or the acceleration's, here and among the local defaults
};

TKindTexts TextsOf(TClassicMethod m)
{
    // Has no default label, so a compiler that checks enum switches can point out a method added
    // without its texts. The return after the switch covers a value outside the three cases with
    // empty texts and zero topics.
    switch (m) {
    case TClassicMethod::StraightLine:
        return {N_("Straight Line Depreciation Calculator"), N_("SL Depreciation"), 307, 118, 194};
    case TClassicMethod::SumOfYears:
        return {N_("Sum-of-Years Depreciation Calculator"), N_("Sum of Years"), 352, 118, 194};
    case TClassicMethod::DecliningBalance:
        return {N_("Declining Balance Depreciation Calculator"), N_("Declining Balance"), 237, 21, 264};
    }
    return {"", "", 0, 0, 0};
}

const QSize kDefaultSize(624, 547);

}  // namespace

TcalcClassicDep::TcalcClassicDep(QWidget* owner, TClassicMethod method)
    : TDepreciationWindowOf(owner, DepreciationDeclaration(TbufClassicDep::ClassName(method),
                                                           qtr(TextsOf(method).title), kDefaultSize,
                                                           _(TextsOf(method).description), TextsOf(method).help,
                                                           qtr("Save the active data with a new name")))
{
    // The model depends on the method, so it is created here rather than by default. It must exist
    // before the field table is built, because the labels and the width of the asset field are
    // read from it.
    buffer_ = std::make_unique<TDepreciationDocument<TbufClassicDep>>(method);
    const bool declining = method == TClassicMethod::DecliningBalance;
    // Gives the model its initial inputs, which the RecordToForm at the end of the constructor
    // puts on the form.
    buffer_->InitTransferRec();

    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* calc = new QWidget;
    calc->setObjectName(QStringLiteral("pgCalculator"));
    auto* form = new QFormLayout;
    // The page's commands on one row, Calc, Help and Close on a row of their own: the two fit the window's
    // default width.
    auto* commands = new QHBoxLayout;
    auto* main = new QHBoxLayout;
    // Returns the button it adds, unlike the helper of the same name in the purchasing power
    // window, because Save and Open are needed again further down.
    auto button = [&](QHBoxLayout* box, const char* name, TCommonText caption, TCommonText hint, int help,
                      std::function<void()> fn) { return AddButton(box, name, T(caption), T(hint), help, std::move(fn)); };
    button(commands, "btnPrint", TCommonText::Print, TCommonText::HintPrint, 26, [this] { btnPrintClick(); });
    button(commands, "btnCopy", TCommonText::Copy, TCommonText::HintCopy, 27, [this] { btnCopyClick(); });
    // Save and Open get no handler of their own here; ConnectDocumentButtons attaches them to the
    // document commands once the pages are in place.
    QPushButton* save = button(commands, "btnSave", TCommonText::Save, TCommonText::HintSave, 388, {});
    QPushButton* open = button(commands, "btnOpen", TCommonText::Open, TCommonText::HintLoad, 358, {});
    button(commands, "btnReset", TCommonText::Reset, TCommonText::HintReset, 19, [this] { Reset(); });
    button(commands, "btnUndo", TCommonText::Undo, TCommonText::HintUndo, 28, [this] { btnUndoClick(); });
    main->addStretch(1);
    button(main, "btnCalc", TCommonText::Calc, TCommonText::HintCalc, TextsOf(method).calcHelp, [this] { btnCalcClick(); });
    button(main, "btnHelp", TCommonText::Help, TCommonText::HintHelp, 24, [this] { ShowHelp(); });
    button(main, "btnClose", TCommonText::Close, TCommonText::HintClose, 381, [this] { close(); });

    auto* calcLayout = new QVBoxLayout(calc);
    calcLayout->addLayout(form);
    calcLayout->addWidget(HeadingRow());
    calcLayout->addWidget(ScheduleBox(), 1);
    calcLayout->addLayout(commands);
    calcLayout->addLayout(main);
    pages->addTab(calc, T(TCommonText::OptCalculator));

    // Options: how a new window starts, and the local default percentage.
    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("pgOptions"));
    auto* opt = new QVBoxLayout(options);
    // Has to run before the next line, which lays the local default fields out inside the box it
    // creates.
    BuildChoices();
    auto* localLayout = new QFormLayout(choices_.LocalDefaults);
    const auto prompt = [this](TbufClassicDep::Prompt p) { return q(buffer_->PromptText(p)); };
    using In = TClassicDepInputs;
    // One table serves all three methods; only the percentage row varies, in its name and help
    // topic. It is also the only row with a localDefault, so the Options page gets a single
    // default field. FormToRecord, RecordToForm and the option methods all work from this table.
    fields_.Build({{.name = "oedAsset",
                    .label = prompt(TbufClassicDep::AssetPrompt),
                    .edit = TFieldEdit::Text(static_cast<int>(buffer_->AssetWidth())),
                    .member = &In::Asset,
                    .help = 138},
                   {.name = "oedBookValue",
                    .label = prompt(TbufClassicDep::BookValuePrompt),
                    .edit = TFieldEdit::Money().InCountryFormat(),
                    .member = &In::BookValue,
                    .help = 236},
                   {.name = "oedSalvageValue",
                    .label = prompt(TbufClassicDep::SalvagePrompt),
                    .edit = TFieldEdit::Money().InCountryFormat(),
                    .member = &In::SalvageValue,
                    .help = 238},
                   {.name = "oedRecoveryPeriod",
                    .label = prompt(TbufClassicDep::RecoveryPrompt),
                    .edit = TFieldEdit::Number(3, 1),
                    .member = &In::RecoveryPeriod,
                    .help = 239},
                   {.name = declining ? "oedAccelPct" : "oedBusinessUsePct",
                    .label = prompt(TbufClassicDep::PercentPrompt),
                    .edit = TFieldEdit::Percent(3, 0),
                    .member = &In::Percent,
                    .localDefault = &TClassicDepOptions::DefaultPercent,
                    .help = TextsOf(method).percentHelp},
                   {.name = "oedDateInService",
                    .label = prompt(TbufClassicDep::DatePrompt),
                    .edit = TFieldEdit::Date().InCountryFormat(),
                    .member = &In::DateInService,
                    .help = 245}},
                  form, localLayout, this, [this] { InputChanged(); });
    choices_.AddTo(opt);
    opt->addStretch(1);
    pages->addTab(options, T(TCommonText::OptOptions));
    setCentralWidget(pages);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // The two buttons were created without handlers, so they do nothing until this call.
    ConnectDocumentButtons(save, open);
    FinishWindow(pages, options);
    // The Calc writes a schedule, never an input: a stored input is the window's only where keys type it.
    SetInputsTypedOnly(calc);

    // Must give the same name as the percentage row in the table above, since the name is the key
    // for both lookups, the input and its local default.
    const char* percentName = declining ? "oedAccelPct" : "oedBusinessUsePct";
    TcoNumEdit* percent = fields_.Control<TcoNumEdit>(percentName);
    TcoNumEdit* defaultPercent = fields_.DefaultControl<TcoNumEdit>(percentName);
    CountryPercentFormat(*percent);
    CountryPercentFormat(*defaultPercent);
    // Business use is a share of the whole and cannot pass 100 %. The acceleration of a declining
    // balance can, as in the double declining method at 200 %, so its two fields are left without
    // this limit.
    if (!declining) {
        RefuseBusinessUseAbove100(percent);
        RefuseBusinessUseAbove100(defaultPercent);
    }
    // Comes last, when every control exists and the percentage fields have their format and limit.
    RecordToForm();
}

TcalcClassicDep::~TcalcClassicDep() = default;

void TcalcClassicDep::FormToRecord()
{
    // Edits a copy of the model's inputs and hands it back whole, so that any member without a row
    // in the field table keeps its value.
    TClassicDepInputs in = buffer_->Data();
    fields_.FormToRecord(in);
    buffer_->SetData(in);
}

void TcalcClassicDep::RecordToForm()
{
    // Filling marks the changes as the program's own, so that showing the model's values is not
    // taken for typing by the user.
    Filling([this] { fields_.RecordToForm(buffer_->Data()); });
}

void TcalcClassicDep::OptionsToForm() { fields_.OptionsToForm(buffer_->Options()); }

void TcalcClassicDep::OptionsFromForm()
{
    // Starts from the stored options so the start-up switches, which are not in the field table,
    // are not lost when the default percentage is read.
    TClassicDepOptions o = buffer_->Options();
    fields_.OptionsFromForm(o);
    buffer_->SetOptions(o);
}

void TcalcClassicDep::ShowStartPage()
{
    TDepreciationWindowOf::ShowStartPage();
    // Set after the base has shown its page, so that the asset field is where typing begins.
    fields_.Control("oedAsset")->setFocus();
}

void TcalcClassicDep::btnCalcClick()
{
    // The order is fixed: the typed inputs go to the model, the model calculates, then the fields
    // and the schedule are refreshed from it. If Calculate throws, the inputs are already stored,
    // but this method has not touched the schedule and Calculated() is skipped.
    FormToRecord();
    buffer_->Calculate();
    RecordToForm();
    ShowSchedule();
    Calculated();
}

// Goes back to the inputs the model last received, so whatever was typed after the last
// FormToRecord is dropped. The schedule is not redrawn here.
void TcalcClassicDep::btnUndoClick() { RecordToForm(); }
