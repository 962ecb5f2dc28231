// The MACRS window.
#include "calculators/depreciation_business/macrs_calc_v2.h"

#include <cmath>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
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

#include "calculators/depreciation_business/straight_line_calc.h"
#include "core/common_types.h"
#include "core/common_types_texts.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"

namespace {

const QDate kDayZero(1899, 12, 30);
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(TCommonText key) { return Q(CommonText(key)); }

// The inputs of the MACRS window that calculated last; a window opening meanwhile starts from them.
const TMacrsInputs* gLastMacrs = nullptr;

}  // namespace

TcalcMACRS_v2::TcalcMACRS_v2(QWidget* owner)
    : TCalculatorWindow(owner, QString::fromUtf8(_("MACRS Depreciation Calculator")), QStringLiteral("MACRS"),
                        QStringLiteral("MACRS"), QSize(560, 640)),
      buffer_(std::make_unique<TbufMACRS>())
{
    setObjectName(QStringLiteral("TcalcMACRS_v2"));
    buffer_->InitTransferRec(TodayDate());
    if (AppInfo)
        buffer_->LoadOptions(*AppInfo);

    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* calc = new QWidget;
    calc->setObjectName(QStringLiteral("pgCalculator"));
    auto* form = new QFormLayout;
    auto row = [&](TbufMACRS::Prompt p, const char* label, QWidget* field) {
        auto* l = new QLabel(Q(TbufMACRS::PromptText(p)));
        l->setObjectName(QString::fromLatin1(label));
        l->setBuddy(field);
        form->addRow(l, field);
    };
    oedAsset_ = new QLineEdit;
    oedAsset_->setObjectName(QStringLiteral("oedAsset"));
    oedAsset_->setMaxLength(50);
    oedBusinessUse_ = DepNumEdit("oedBusinessUse", 3, 0, false, QStringLiteral("%"));
    oedBookValue_ = DepNumEdit("oedBookValue", 9, 2, true);
    oedPlacedIntoService_ = new QDateEdit;
    oedPlacedIntoService_->setObjectName(QStringLiteral("oedPlacedIntoService"));
    oedPlacedIntoService_->setCalendarPopup(true);
    oedPlacedIntoService_->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    oedPlacedIntoService_->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    oedRecoveryPeriod_ = DepNumEdit("oedRecoveryPeriod", 3, 1, false);
    oedDeduction179_ = DepNumEdit("oedDeduction179", 9, 2, true);
    cbxDepreciationMethod_ = new QComboBox;
    cbxDepreciationMethod_->setObjectName(QStringLiteral("cbxDepreciationMethod"));
    for (const std::string& n : LeaseDepreciationMethodNames)
        cbxDepreciationMethod_->addItem(Q(n));
    cbxIRSConvention_ = new QComboBox;
    cbxIRSConvention_->setObjectName(QStringLiteral("cbxIRSConvention"));
    for (const std::string& n : MacrsConventionNames)
        cbxIRSConvention_->addItem(Q(n));
    row(TbufMACRS::AssetPrompt, "lAsset", oedAsset_);
    row(TbufMACRS::BusinessUsePrompt, "lBusinessUse", oedBusinessUse_);
    row(TbufMACRS::BookValuePrompt, "lBookValue", oedBookValue_);
    row(TbufMACRS::DatePrompt, "lPlacedIntoService", oedPlacedIntoService_);
    row(TbufMACRS::RecoveryPrompt, "lRecoveryPeriod", oedRecoveryPeriod_);
    row(TbufMACRS::DeductionPrompt, "lDeduction179", oedDeduction179_);
    row(TbufMACRS::MethodPrompt, "lDepreciationMethod", cbxDepreciationMethod_);
    row(TbufMACRS::ConventionPrompt, "lIRSConvention", cbxIRSConvention_);
    auto* flags = new QGridLayout;
    auto check = [&](const char* name, const char* caption, int r, int c) {
        auto* box = new QCheckBox(QString::fromUtf8(_(caption)));
        box->setObjectName(QString::fromLatin1(name));
        flags->addWidget(box, r, c);
        connect(box, &QCheckBox::toggled, this, [this] { InputChanged(); });
        return box;
    };
    chkQualified_ = check("chkQualified", N_("&Qualified or Liberty Zone Property"), 0, 0);
    chkListed_ = check("chkListed", N_("&Listed Property"), 0, 1);
    chkAuto_ = check("chkAuto", N_("Passenger Au&tomobile"), 1, 0);
    chkElectricAuto_ = check("chkElectricAuto", N_("&Electric Passenger Automobile"), 1, 1);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    scroll_->setFrameShape(QFrame::NoFrame);
    rows_ = new QWidget;
    scroll_->setWidget(rows_);
    lQualifiedAmount_ = new QLabel;
    lQualifiedAmount_->setObjectName(QStringLiteral("lQualifiedAmount"));
    lQualifiedAmount_->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    auto button = [&](QHBoxLayout* box, const char* name, const QString& caption, const QString& hint, auto fn) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, [this, fn] { platform::ui::guarded(this, [&] { fn(); }); });
        box->addWidget(b);
    };
    button(buttons, "btnCalc", T(TCommonText::Calc), T(TCommonText::HintCalc), [this] { btnCalcClick(); });
    button(buttons, "btnPrint", T(TCommonText::Print), T(TCommonText::HintPrint), [this] { btnPrintClick(); });
    button(buttons, "btnCopy", T(TCommonText::Copy), T(TCommonText::HintCopy), [this] { btnCopyClick(); });
    button(buttons, "btnSave", T(TCommonText::Save), T(TCommonText::HintSave), [this] {
        GetInputs();
        documents_->SaveCommand();
    });
    button(buttons, "btnOpen", T(TCommonText::Open), T(TCommonText::HintLoad), [this] { documents_->OpenWithDialog(); });
    button(buttons, "btnReset", T(TCommonText::Reset), T(TCommonText::HintReset), [this] { btnResetClick(); });
    button(buttons, "btnClose", T(TCommonText::Close), T(TCommonText::HintClose), [this] { close(); });
    auto* calcLayout = new QVBoxLayout(calc);
    calcLayout->addLayout(form);
    calcLayout->addLayout(flags);
    auto* headings = new QHBoxLayout;
    for (auto [name, text] : {std::pair{"lYear1", N_("Year")}, std::pair{"lAmount1", N_("Depreciation")},
                              std::pair{"lBasis1", N_("Adjusted Basis")}}) {
        auto* l = new QLabel(QString::fromUtf8(_(text)));
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        headings->addWidget(l);
    }
    calcLayout->addLayout(headings);
    calcLayout->addWidget(scroll_, 1);
    calcLayout->addWidget(lQualifiedAmount_);
    calcLayout->addLayout(buttons);
    pages->addTab(calc, T(TCommonText::OptCalculator));

    // The 179 page: four inputs, six results.
    auto* page179 = new QWidget;
    page179->setObjectName(QStringLiteral("pg179"));
    auto* form179 = new QFormLayout;
    struct Field {
        const char* name;
        const char* prompt;
        int digits, decimals;
        bool money;
        const char* right;
    } fields[] = {{"oedBusinessUse179", "Business Use?:", 3, 2, false, "%"},
                  {"oedTaxBracket", "Federal Tax Bracket:", 2, 2, false, "%"},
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
        TcoNumEdit* e = DepNumEdit(f.name, f.digits, f.decimals, f.money, QString::fromLatin1(f.right));
        e->ReadOnly = i >= 4;
        e->setFocusPolicy(i >= 4 ? Qt::NoFocus : Qt::StrongFocus);
        form179->addRow(QString::fromLatin1(f.prompt), e);
        edits179_.push_back(e);
    }
    auto* buttons179 = new QHBoxLayout;
    button(buttons179, "btnCalc179", T(TCommonText::Calc), T(TCommonText::HintCalc), [this] { btnCalc179Click(); });
    button(buttons179, "btnPrint179", T(TCommonText::Print), T(TCommonText::HintPrint), [this] { btnPrint179Click(); });
    button(buttons179, "btnCopy179", T(TCommonText::Copy), T(TCommonText::HintCopy), [this] { btnCopy179Click(); });
    auto* layout179 = new QVBoxLayout(page179);
    layout179->addLayout(form179);
    layout179->addStretch(1);
    layout179->addLayout(buttons179);
    pages->addTab(page179, QString::fromUtf8(_("179 Deduction")));

    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("pgOptions"));
    auto* opens = new QGroupBox(QStringLiteral(" %1 ").arg(T(TCommonText::OptWhenOpens)), options);
    opens->setObjectName(QStringLiteral("gbxOpenUses"));
    auto* opensLayout = new QVBoxLayout(opens);
    rbLastCalc_ = new QRadioButton(T(TCommonText::OptLastCalc));
    rbLastCalc_->setObjectName(QStringLiteral("rbLastCalc"));
    rbDefaults_ = new QRadioButton(T(TCommonText::OptDefaults));
    rbDefaults_->setObjectName(QStringLiteral("rbDefaults"));
    opensLayout->addWidget(rbLastCalc_);
    opensLayout->addWidget(rbDefaults_);
    auto* optLayout = new QVBoxLayout(options);
    optLayout->addWidget(opens);
    optLayout->addStretch(1);
    (buffer_->Options().LastEnteredCalculation ? rbLastCalc_ : rbDefaults_)->setChecked(true);
    pages->addTab(options, T(TCommonText::OptOptions));
    setCentralWidget(pages);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    TDocumentCommands::Hooks hooks;
    hooks.getInputs = [this] { GetInputs(); };
    hooks.save = [this](const std::string& path) { return buffer_->SaveFile(path); };
    hooks.load = [this](const std::string& path) {
        buffer_->LoadFile(path);
        ShowInputs();
        ShowSchedule();
        return true;
    };
    hooks.assetText = [this] { return oedAsset_->text().toStdString(); };
    const std::string folder = AppDataPath.empty() ? std::string(".") : AppDataPath.string();
    documents_ = new TDocumentCommands(this, windowTitle(), {"mac", _("MACRS (*.mac)"), "MACRS"}, std::move(hooks),
                                       folder, AppInfo.get());
    QMenu* file = menuBar()->addMenu(QString::fromUtf8(_("&File")));
    file->setObjectName(QStringLiteral("mnuFile"));
    auto action = [&](const char* name, const QString& caption, QKeySequence key, auto fn) {
        QAction* a = file->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, fn] { platform::ui::guarded(this, fn); });
    };
    action("mnuOpen", T(TCommonText::OpenDialog), QKeySequence::Open, [this] { documents_->OpenWithDialog(); });
    action("mnuSave", T(TCommonText::Save), QKeySequence::Save, [this] {
        GetInputs();
        documents_->SaveCommand();
    });
    action("mniSaveAs", QString::fromUtf8(_("Save &As...")), QKeySequence(), [this] { documents_->SaveAs(); });
    action("mnuPrint", T(TCommonText::PrintDialog), QKeySequence::Print, [this] { btnPrintClick(); });
    documents_->InstallRecentItems(file);
    file->addSeparator();
    action("mnuExit", T(TCommonText::Exit), QKeySequence(), [this] { QWidget::close(); });
    platform::ui::addResetSizeAction(menuBar()->addMenu(QString::fromUtf8(_("Preference&s"))), this, 560, 640);
    documents_->InstallDrop();
    platform::ui::setHelpContext(this, 305);

    for (TcoNumEdit* e : {oedBusinessUse_, oedBookValue_, oedRecoveryPeriod_, oedDeduction179_})
        connect(e, &TEzNumEd::OnChange, this, [this] { InputChanged(); });
    connect(oedAsset_, &QLineEdit::textChanged, this, [this] { InputChanged(); });
    connect(oedPlacedIntoService_, &QDateEdit::dateChanged, this, [this] { InputChanged(); });
    for (QComboBox* c : {cbxDepreciationMethod_, cbxIRSConvention_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { InputChanged(); });
    ShowInputs();
    Show179();
}

TcalcMACRS_v2::~TcalcMACRS_v2()
{
    if (gLastMacrs == &buffer_->Data())
        gLastMacrs = nullptr;
}

void TcalcMACRS_v2::InitInstance(const TInstanceArgs& args)
{
    if (gLastMacrs) {
        buffer_->SetData(*gLastMacrs);
    } else if (buffer_->Options().LastEnteredCalculation && AppInfo) {
        buffer_->LoadLastCalc(*AppInfo);
        documents_->State().LoadRecent();
        documents_->RefreshRecentItems();
    }
    ShowInputs();
    TCalculatorWindow::InitInstance(args);
    documents_->State().SetModified(false);
}

void TcalcMACRS_v2::OpenDocument(const QString& path) { documents_->OpenNamedFile(path); }

void TcalcMACRS_v2::GetInputs()
{
    TMacrsInputs in = buffer_->Data();
    in.Asset = oedAsset_->text().toStdString();
    in.BusinessUse = static_cast<int16_t>(std::clamp(std::trunc(oedBusinessUse_->NumericValue()), -32768.0L, 32767.0L));
    in.BookValue = oedBookValue_->NumericValue();
    in.PlacedIntoService = kDayZero.daysTo(oedPlacedIntoService_->date());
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

void TcalcMACRS_v2::ShowInputs()
{
    showing_ = true;
    const TMacrsInputs& in = buffer_->Data();
    oedAsset_->setText(Q(in.Asset));
    oedBusinessUse_->SetNumericValue(in.BusinessUse);
    oedBookValue_->SetNumericValue(in.BookValue);
    if (std::isfinite(in.PlacedIntoService) && std::fabs(in.PlacedIntoService) < 3e6)
        oedPlacedIntoService_->setDate(kDayZero.addDays(static_cast<qint64>(std::floor(in.PlacedIntoService))));
    oedRecoveryPeriod_->SetNumericValue(in.RecoveryPeriodYrs);
    oedDeduction179_->SetNumericValue(in.Deduction179);
    cbxDepreciationMethod_->setCurrentIndex(std::clamp(in.DepreciationMethod, 0, 2));
    cbxIRSConvention_->setCurrentIndex(std::clamp(in.IRSConvention, 0, 2));
    chkQualified_->setChecked(in.Qualified);
    chkListed_->setChecked(in.Listed);
    chkAuto_->setChecked(in.IsAuto);
    chkElectricAuto_->setChecked(in.IsElectricAuto);
    showing_ = false;
}

void TcalcMACRS_v2::ClearSchedule()
{
    ClearDepreciationSchedule(*rows_, labels_);
    lQualifiedAmount_->clear();
}

void TcalcMACRS_v2::ShowSchedule()
{
    ClearSchedule();
    if (!buffer_->Calculated())
        return;
    ShowDepreciationSchedule(*scroll_, *rows_, buffer_->Schedule(), labels_);
    lQualifiedAmount_->setText(Q(buffer_->QualifiedAmountText()));
    // The section 179 deduction the phase-out leaves, when it cut the request.
    if (buffer_->Section179Reduction() != 0)
        statusBar()->showMessage(Q(platform::text::format(_("Allowed section 179 deduction: %m"),
                                                          {buffer_->AllowedSection179()})));
    else
        statusBar()->clearMessage();
}

void TcalcMACRS_v2::InputChanged()
{
    if (showing_)
        return;
    if (oedBusinessUse_->NumericValue() > 100)
        oedBusinessUse_->SetNumericValue(100);
    ClearSchedule();
    documents_->MarkModified();
}

void TcalcMACRS_v2::btnCalcClick()
{
    GetInputs();
    buffer_->Calculate();
    ShowInputs();
    ShowSchedule();
    gLastMacrs = &buffer_->Data();
}

void TcalcMACRS_v2::btnCopyClick()
{
    GetInputs();
    buffer_->SetTitle(windowTitle().toStdString());
    platform::ui::Clipboard::setText(buffer_->ClipboardText());
}

void TcalcMACRS_v2::btnPrintClick()
{
    GetInputs();
    buffer_->SetTitle(windowTitle().toStdString());
    platform::print::QtTextMetrics metrics;
    PrintDepPages(this, buffer_->PrintPages(DepPrintSettingsOfStore(metrics)));
}

void TcalcMACRS_v2::btnResetClick()
{
    buffer_->InitTransferRec(TodayDate());
    ShowInputs();
    ClearSchedule();
    documents_->State().Reset();
}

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
    for (std::size_t i = 0; i < edits179_.size(); ++i)
        edits179_[i]->SetNumericValue(values[i]);
}

void TcalcMACRS_v2::btnCalc179Click()
{
    Get179();
    buffer_->Calculate179();
    Show179();
}

void TcalcMACRS_v2::btnCopy179Click()
{
    Get179();
    platform::ui::Clipboard::setText(buffer_->ClipboardText179());
}

void TcalcMACRS_v2::btnPrint179Click()
{
    Get179();
    platform::print::QtTextMetrics metrics;
    PrintDepPages(this, buffer_->PrintPages179(DepPrintSettingsOfStore(metrics)));
}

void TcalcMACRS_v2::resizeEvent(QResizeEvent* event)
{
    TCalculatorWindow::resizeEvent(event);
    platform::ui::guarded(this, [this] { ShowSchedule(); });
}

void TcalcMACRS_v2::closeEvent(QCloseEvent* event)
{
    bool close = true;
    platform::ui::guarded(this, [&] {
        close = documents_->QueryClose();
        if (!close)
            return;
        TMacrsOptions o = buffer_->Options();
        o.LastEnteredCalculation = rbLastCalc_->isChecked();
        o.Defaults = rbDefaults_->isChecked();
        buffer_->SetOptions(o);
        if (AppInfo) {
            buffer_->SaveOptions(*AppInfo);
            if (o.LastEnteredCalculation)
                buffer_->SaveLastCalc(*AppInfo);
        }
    });
    if (!close) {
        event->ignore();
        return;
    }
    TCalculatorWindow::closeEvent(event);
}
