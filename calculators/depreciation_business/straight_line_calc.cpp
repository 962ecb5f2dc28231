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

using platform::ui::q;
using platform::ui::qtr;

namespace {

struct TKindTexts {
    const char* title;
    const char* description;  // the documents' type name before its "(*.<ext>)"
    int help;
    const char* className;  // the registry row, which gives the documents' extension
};

TKindTexts TextsOf(TClassicMethod m)
{
    switch (m) {
    case TClassicMethod::StraightLine:
        return {N_("Straight Line Depreciation Calculator"), N_("SL Depreciation"), 307, "TcalcSLDep"};
    case TClassicMethod::SumOfYears:
        return {N_("Sum-of-Years Depreciation Calculator"), N_("Sum of Years"), 308, "TcalcSumOfYears"};
    case TClassicMethod::DecliningBalance:
        return {N_("Declining Balance Depreciation Calculator"), N_("Declining Balance"), 306, "TcalcDecBal"};
    }
    return {"", "", 0, ""};
}

}  // namespace

TcalcClassicDep::TcalcClassicDep(QWidget* owner, TClassicMethod method)
    : TDepreciationWindowOf(owner, DepreciationDeclaration(qtr(TextsOf(method).title), TbufClassicDep(method).Section(),
                                                           QSize(520, 560),
                                                           RowDocumentKind(TextsOf(method).className,
                                                                           _(TextsOf(method).description),
                                                                           TbufClassicDep(method).Section()),
                                                           TextsOf(method).help,
                                                           qtr("Save the active data with a new name")))
{
    buffer_ = std::make_unique<TDepreciationDocument<TbufClassicDep>>(method);
    const bool declining = method == TClassicMethod::DecliningBalance;
    setObjectName(QString::fromLatin1(TextsOf(method).className));
    buffer_->InitTransferRec();

    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* calc = new QWidget;
    calc->setObjectName(QStringLiteral("pgCalculator"));
    auto* form = new QFormLayout;
    auto prompt = [&](TbufClassicDep::Prompt p, const char* name, QWidget* field) {
        auto* l = new QLabel(q(buffer_->PromptText(p)));
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(field);
        form->addRow(l, field);
    };
    oedAsset_ = new QLineEdit;
    oedAsset_->setObjectName(QStringLiteral("oedAsset"));
    oedAsset_->setMaxLength(static_cast<int>(buffer_->AssetWidth()));
    oedBookValue_ = DocumentNumEdit("oedBookValue", 9, 2, true);
    oedSalvageValue_ = DocumentNumEdit("oedSalvageValue", 9, 2, true);
    oedRecoveryPeriod_ = DocumentNumEdit("oedRecoveryPeriod", 3, 1, false);
    oedPercent_ = DocumentNumEdit(declining ? "oedAccelPct" : "oedBusinessUsePct", 3, 0, false, QStringLiteral("%"));
    oedDateInService_ = new TDateField;
    oedDateInService_->setObjectName(QStringLiteral("oedDateInService"));
    oedDateInService_->setCalendarPopup(true);
    oedDateInService_->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    oedDateInService_->setDisplayFormat(q(NormaliseDateFormat("M/d/yyyy", true)).replace('m', 'M'));
    prompt(TbufClassicDep::AssetPrompt, "lAsset", oedAsset_);
    prompt(TbufClassicDep::BookValuePrompt, "lBookValue", oedBookValue_);
    prompt(TbufClassicDep::SalvagePrompt, "lSalvageValue", oedSalvageValue_);
    prompt(TbufClassicDep::RecoveryPrompt, "lRecoveryPeriod", oedRecoveryPeriod_);
    prompt(TbufClassicDep::PercentPrompt, declining ? "lAccelPct" : "lBusinessUsePct", oedPercent_);
    prompt(TbufClassicDep::DatePrompt, "lDateInService", oedDateInService_);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, TCommonText caption, TCommonText hint, int help, std::function<void()> fn) {
        return AddButton(buttons, name, T(caption), T(hint), help, std::move(fn));
    };
    button("btnCalc", TCommonText::Calc, TCommonText::HintCalc, 118, [this] { btnCalcClick(); });
    button("btnPrint", TCommonText::Print, TCommonText::HintPrint, 26, [this] { btnPrintClick(); });
    button("btnCopy", TCommonText::Copy, TCommonText::HintCopy, 27, [this] { btnCopyClick(); });
    QPushButton* save = button("btnSave", TCommonText::Save, TCommonText::HintSave, 388, {});
    QPushButton* open = button("btnOpen", TCommonText::Open, TCommonText::HintLoad, 358, {});
    button("btnReset", TCommonText::Reset, TCommonText::HintReset, 19, [this] { Reset(); });
    button("btnUndo", TCommonText::Undo, TCommonText::HintUndo, 28, [this] { btnUndoClick(); });
    button("btnHelp", TCommonText::Help, TCommonText::HintHelp, 24, [this] { ShowHelp(); });
    button("btnClose", TCommonText::Close, TCommonText::HintClose, 0, [this] { close(); });

    auto* calcLayout = new QVBoxLayout(calc);
    calcLayout->addLayout(form);
    calcLayout->addWidget(HeadingRow());
    calcLayout->addWidget(ScheduleBox(), 1);
    calcLayout->addLayout(buttons);
    pages->addTab(calc, T(TCommonText::OptCalculator));

    // Options: how a new window starts, and the local default percentage.
    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("pgOptions"));
    auto* opt = new QVBoxLayout(options);
    BuildChoices();
    auto* localLayout = new QFormLayout(choices_.LocalDefaults);
    oedDefaultPercent_ =
        DocumentNumEdit(declining ? "oedDefaultAccelPct" : "oedDefaultBusinessUsePct", 3, 0, false, QStringLiteral("%"));
    localLayout->addRow(q(buffer_->PromptText(TbufClassicDep::PercentPrompt)), oedDefaultPercent_);
    choices_.AddTo(opt);
    opt->addStretch(1);
    pages->addTab(options, T(TCommonText::OptOptions));
    setCentralWidget(pages);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    ConnectDocumentButtons(save, open);
    FinishWindow(pages, options);

    platform::ui::setHelpContext(oedAsset_, 138);
    platform::ui::setHelpContext(oedBookValue_, 236);
    platform::ui::setHelpContext(oedSalvageValue_, 238);
    platform::ui::setHelpContext(oedRecoveryPeriod_, 239);
    platform::ui::setHelpContext(oedPercent_, 194);
    platform::ui::setHelpContext(oedDateInService_, 245);

    for (TcoNumEdit* e : {oedBookValue_, oedSalvageValue_, oedRecoveryPeriod_, oedPercent_})
        WatchInput(e);
    if (!declining) {
        RefuseBusinessUseAbove100(oedPercent_);
        RefuseBusinessUseAbove100(oedDefaultPercent_);
    }
    WatchInput(oedAsset_);
    WatchInput(oedDateInService_);
    RecordToForm();
}

TcalcClassicDep::~TcalcClassicDep() = default;

void TcalcClassicDep::FormToRecord()
{
    TClassicDepInputs in;
    in.Asset = oedAsset_->text().toStdString();
    in.BookValue = oedBookValue_->NumericValue();
    in.SalvageValue = oedSalvageValue_->NumericValue();
    in.RecoveryPeriod = static_cast<float>(oedRecoveryPeriod_->NumericValue());
    // Whole percent, the fraction dropped.
    in.Percent = WholePercent(oedPercent_->NumericValue());
    in.DateInService = platform::ui::ToDateTime(oedDateInService_->date());
    buffer_->SetData(in);
}

void TcalcClassicDep::RecordToForm()
{
    Filling([this] {
        const TClassicDepInputs& in = buffer_->Data();
        oedAsset_->setText(q(in.Asset));
        oedBookValue_->SetNumericValue(in.BookValue);
        oedSalvageValue_->SetNumericValue(in.SalvageValue);
        oedRecoveryPeriod_->SetNumericValue(in.RecoveryPeriod);
        oedPercent_->SetNumericValue(in.Percent);
        ShowDay(oedDateInService_, in.DateInService);
    });
}

void TcalcClassicDep::OptionsToForm() { oedDefaultPercent_->SetNumericValue(buffer_->Options().DefaultPercent); }

void TcalcClassicDep::OptionsFromForm()
{
    TClassicDepOptions o = buffer_->Options();
    o.DefaultPercent = WholePercent(oedDefaultPercent_->NumericValue());
    buffer_->SetOptions(o);
}

void TcalcClassicDep::ShowStartPage()
{
    TDepreciationWindowOf::ShowStartPage();
    oedAsset_->setFocus();
}

void TcalcClassicDep::btnCalcClick()
{
    FormToRecord();
    buffer_->Calculate();
    RecordToForm();
    ShowSchedule();
    Calculated();
}

void TcalcClassicDep::btnUndoClick() { RecordToForm(); }
