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
#include "platform/widgets/help_service.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"

namespace {

const QDate kDayZero(1899, 12, 30);

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(TCommonText key) { return Q(CommonText(key)); }

struct TKindTexts {
    const char* title;
    const char* description;
    int help;
};

TKindTexts TextsOf(TClassicMethod m)
{
    switch (m) {
    case TClassicMethod::StraightLine: return {N_("Straight Line Depreciation Calculator"), N_("SL Depreciation (*.sld)"), 307};
    case TClassicMethod::SumOfYears: return {N_("Sum-of-Years Depreciation Calculator"), N_("Sum of Years (*.sum)"), 308};
    case TClassicMethod::DecliningBalance:
        return {N_("Declining Balance Depreciation Calculator"), N_("Declining Balance (*.dec)"), 306};
    }
    return {"", "", 0};
}

// Inputs of the window that calculated last, one per method: a window that opens while another shows a
// calculation starts from its inputs.
const TClassicDepInputs* gLastCalc[3] = {nullptr, nullptr, nullptr};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
TcoNumEdit* DepNumEdit(const char* name, int digits, int decimals, bool money, const QString& right)
{
    auto* e = new TcoNumEdit;
    e->setObjectName(QString::fromLatin1(name));
    for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&e->EditFormat()), static_cast<TEzEditFormat*>(&e->DisplayFormat())}) {
        f->SetDigits(digits);
        f->SetDecimals(decimals);
        f->SetUseThousandSeparator(money);
        if (money)
            f->SetLeftInfo(QString::fromLatin1(kCurrencySymbolMark));
        if (!right.isEmpty())
            f->SetRightInfo(right);
    }
    e->AcceptNegatives = false;
    return e;
}

int ShowDepreciationSchedule(QScrollArea& scroll, QWidget& rowsBox, const TDepreciationRows& rows,
                             std::vector<TDisplayLabelRec>& labels)
{
    constexpr int kRowHeight = 18;
    const int width = std::max(200, scroll.viewport()->width());
    const int count = static_cast<int>(rows.size());
    // Two columns when one would need to scroll and the window is wide enough for two.
    const bool two = count * (kRowHeight + 3) + 3 > scroll.viewport()->height() && width >= 440;
    int columns = two ? 2 : 1;
    rowsBox.resize(width, (count + columns - 1) / columns * (kRowHeight + 3) + 3);
    const int columnWidth = std::min(width - 8, two ? width / 2 - 8 : 400);
    const int first = 44, second = (columnWidth - first) / 2, third = columnWidth - first - second - 4;
    BuildDisplayLabelGrid(rowsBox, count, kRowHeight, columns, &labels, columnWidth, third, second, first);
    for (std::size_t i = 0; i < labels.size() && i < rows.size(); ++i) {
        labels[i].caption->setText(QString::fromStdString(rows[i].YearText));
        labels[i].value->setText(QString::fromStdString(platform::text::format("%.2m", {rows[i].Depreciation})));
        labels[i].value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels[i].note->setText(QString::fromStdString(platform::text::format("%.2m", {rows[i].Basis})));
        labels[i].note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return columns;
}

void ClearDepreciationSchedule(QWidget& rowsBox, std::vector<TDisplayLabelRec>& labels)
{
    labels.clear();
    for (QWidget* child : rowsBox.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    rowsBox.update();
}

TDepPrintSettings DepPrintSettingsOfStore(const platform::print::TextMetrics& metrics)
{
    TDepPrintSettings ps;
    ps.Metrics = &metrics;
    if (AppInfo) {
        ps.FontName = AppInfo->ReadString("Printer", "PrinterFontName", ps.FontName);
        ps.FontSize = std::clamp(AppInfo->ReadInteger("Printer", "PrinterFontSize", ps.FontSize), 4, 72);
    }
    return ps;
}

void PrintDepPages(QWidget* owner, const platform::print::PageDocument& doc)
{
    platform::print::printDocument(owner, doc,
                                   AppInfo ? Q(AppInfo->ReadString("Printer", "DefaultPrinter", "")) : QString());
}

TcalcClassicDep::TcalcClassicDep(QWidget* owner, TClassicMethod method)
    : TCalculatorWindow(owner, QString::fromUtf8(_(TextsOf(method).title)),
                        Q(TbufClassicDep(method).Section()), Q(TbufClassicDep(method).Section()), QSize(520, 560)),
      buffer_(std::make_unique<TbufClassicDep>(method))
{
    const TKindTexts texts = TextsOf(method);
    const bool declining = method == TClassicMethod::DecliningBalance;
    setObjectName(method == TClassicMethod::StraightLine ? QStringLiteral("TcalcSLDep")
                  : declining                            ? QStringLiteral("TcalcDecBal")
                                                         : QStringLiteral("TcalcSumOfYears"));
    buffer_->InitTransferRec(TodayDate());
    if (AppInfo)
        buffer_->LoadOptions(*AppInfo);

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    auto* calc = new QWidget;
    calc->setObjectName(QStringLiteral("pgCalculator"));
    auto* form = new QFormLayout;
    auto prompt = [&](TbufClassicDep::Prompt p, const char* name, QWidget* field) {
        auto* l = new QLabel(Q(buffer_->PromptText(p)));
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(field);
        form->addRow(l, field);
    };
    oedAsset_ = new QLineEdit;
    oedAsset_->setObjectName(QStringLiteral("oedAsset"));
    oedAsset_->setMaxLength(static_cast<int>(buffer_->AssetWidth()));
    oedBookValue_ = DepNumEdit("oedBookValue", 9, 2, true);
    oedSalvageValue_ = DepNumEdit("oedSalvageValue", 9, 2, true);
    oedRecoveryPeriod_ = DepNumEdit("oedRecoveryPeriod", 3, 1, false);
    oedPercent_ = DepNumEdit(declining ? "oedAccelPct" : "oedBusinessUsePct", 3, 0, false, QStringLiteral("%"));
    oedDateInService_ = new QDateEdit;
    oedDateInService_->setObjectName(QStringLiteral("oedDateInService"));
    oedDateInService_->setCalendarPopup(true);
    oedDateInService_->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    oedDateInService_->setDisplayFormat(Q(NormaliseDateFormat("M/d/yyyy", true)).replace('m', 'M'));
    prompt(TbufClassicDep::AssetPrompt, "lAsset", oedAsset_);
    prompt(TbufClassicDep::BookValuePrompt, "lBookValue", oedBookValue_);
    prompt(TbufClassicDep::SalvagePrompt, "lSalvageValue", oedSalvageValue_);
    prompt(TbufClassicDep::RecoveryPrompt, "lRecoveryPeriod", oedRecoveryPeriod_);
    prompt(TbufClassicDep::PercentPrompt, declining ? "lAccelPct" : "lBusinessUsePct", oedPercent_);
    prompt(TbufClassicDep::DatePrompt, "lDateInService", oedDateInService_);

    auto* headings = new QHBoxLayout;
    for (int g = 1; g <= 2; ++g)
        for (const char* h : {"Year", "Depreciation", "Adjusted Basis"}) {
            auto* l = new QLabel(QString::fromUtf8(_(h)));
            l->setObjectName(QStringLiteral("l%1%2")
                                 .arg(QString::fromLatin1(h[0] == 'Y' ? "Year" : h[0] == 'D' ? "Amount" : "Basis"))
                                 .arg(g));
            l->setAlignment(h[0] == 'Y' ? Qt::AlignLeft : Qt::AlignRight);
            headings->addWidget(l);
        }
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    scroll_->setFrameShape(QFrame::NoFrame);
    rows_ = new QWidget;
    rows_->setObjectName(QStringLiteral("ScheduleRows"));
    scroll_->setWidget(rows_);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption, const QString& hint, int help, auto slot) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        platform::ui::setHelpContext(b, help);
        connect(b, &QPushButton::clicked, this, [this, slot] { platform::ui::guarded(this, [&] { (this->*slot)(); }); });
        buttons->addWidget(b);
        return b;
    };
    button("btnCalc", T(TCommonText::Calc), T(TCommonText::HintCalc), 118, &TcalcClassicDep::btnCalcClick);
    button("btnPrint", T(TCommonText::Print), T(TCommonText::HintPrint), 26, &TcalcClassicDep::btnPrintClick);
    button("btnCopy", T(TCommonText::Copy), T(TCommonText::HintCopy), 27, &TcalcClassicDep::btnCopyClick);
    QPushButton* save = button("btnSave", T(TCommonText::Save), T(TCommonText::HintSave), 388, &TcalcClassicDep::btnUndoClick);
    QPushButton* open = button("btnOpen", T(TCommonText::Open), T(TCommonText::HintLoad), 358, &TcalcClassicDep::btnUndoClick);
    button("btnReset", T(TCommonText::Reset), T(TCommonText::HintReset), 19, &TcalcClassicDep::btnResetClick);
    button("btnUndo", T(TCommonText::Undo), T(TCommonText::HintUndo), 28, &TcalcClassicDep::btnUndoClick);
    auto* btnClose = new QPushButton(T(TCommonText::Close));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setToolTip(T(TCommonText::HintClose));
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(btnClose);
    save->disconnect();
    open->disconnect();

    auto* calcLayout = new QVBoxLayout(calc);
    calcLayout->addLayout(form);
    calcLayout->addLayout(headings);
    calcLayout->addWidget(scroll_, 1);
    calcLayout->addLayout(buttons);
    pages_->addTab(calc, T(TCommonText::OptCalculator));

    // Options: how a new window starts, and the local default percentage.
    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("pgOptions"));
    auto* opt = new QVBoxLayout(options);
    auto* opens = new QGroupBox(QStringLiteral(" %1 ").arg(T(TCommonText::OptWhenOpens)));
    opens->setObjectName(QStringLiteral("gbxOpenUses"));
    auto* opensLayout = new QVBoxLayout(opens);
    rbLastCalc_ = new QRadioButton(T(TCommonText::OptLastCalc));
    rbLastCalc_->setObjectName(QStringLiteral("rbLastCalc"));
    rbDefaults_ = new QRadioButton(T(TCommonText::OptDefaults));
    rbDefaults_->setObjectName(QStringLiteral("rbDefaults"));
    opensLayout->addWidget(rbLastCalc_);
    opensLayout->addWidget(rbDefaults_);
    auto* defaults = new QGroupBox(QStringLiteral(" %1 ").arg(T(TCommonText::OptDefaultsAre)));
    defaults->setObjectName(QStringLiteral("gbxDefaults"));
    auto* defaultsLayout = new QVBoxLayout(defaults);
    rbLocal_ = new QRadioButton(T(TCommonText::OptLocal));
    rbLocal_->setObjectName(QStringLiteral("rbLocal"));
    rbGlobal_ = new QRadioButton(T(TCommonText::OptGlobal));
    rbGlobal_->setObjectName(QStringLiteral("rbGlobal"));
    rbPublisher_ = new QRadioButton(T(TCommonText::OptPublishers));
    rbPublisher_->setObjectName(QStringLiteral("rbPublisher"));
    for (QRadioButton* rb : {rbLocal_, rbGlobal_, rbPublisher_})
        defaultsLayout->addWidget(rb);
    auto* local = new QGroupBox(QStringLiteral(" %1 ").arg(T(TCommonText::OptLocalDefaults)));
    local->setObjectName(QStringLiteral("gbxLocalDefaults"));
    auto* localLayout = new QFormLayout(local);
    oedDefaultPercent_ = DepNumEdit(declining ? "oedDefaultAccelPct" : "oedDefaultBusinessUsePct", 3, 0, false,
                                 QStringLiteral("%"));
    localLayout->addRow(Q(buffer_->PromptText(TbufClassicDep::PercentPrompt)), oedDefaultPercent_);
    opt->addWidget(opens);
    opt->addWidget(defaults);
    opt->addWidget(local);
    opt->addStretch(1);
    pages_->addTab(options, T(TCommonText::OptOptions));
    const TClassicDepOptions& o = buffer_->Options();
    (o.LastEnteredCalculation ? rbLastCalc_ : rbDefaults_)->setChecked(true);
    (o.Local ? rbLocal_ : o.Global ? rbGlobal_ : rbPublisher_)->setChecked(true);
    oedDefaultPercent_->SetNumericValue(o.DefaultPercent);
    setCentralWidget(pages_);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    // The document commands and the File menu.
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
    documents_ = new TDocumentCommands(this, windowTitle(), {buffer_->Extension(), _(texts.description), buffer_->Section()},
                                       std::move(hooks), folder, AppInfo.get());
    QMenu* file = menuBar()->addMenu(QString::fromUtf8(_("&File")));
    file->setObjectName(QStringLiteral("mnuFile"));
    auto action = [&](QMenu* menu, const char* name, const QString& caption, QKeySequence key, auto fn) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, fn] { platform::ui::guarded(this, fn); });
        return a;
    };
    action(file, "mnuOpen", T(TCommonText::OpenDialog), QKeySequence::Open, [this] { documents_->OpenWithDialog(); });
    action(file, "mnuSave", T(TCommonText::Save), QKeySequence::Save, [this] {
        GetInputs();
        documents_->SaveCommand();
    });
    action(file, "mniSaveAs", QString::fromUtf8(_("Save &As...")), QKeySequence(), [this] { documents_->SaveAs(); });
    action(file, "mnuPrint", T(TCommonText::PrintDialog), QKeySequence::Print, [this] { btnPrintClick(); });
    documents_->InstallRecentItems(file);
    file->addSeparator();
    action(file, "mnuExit", T(TCommonText::Exit), QKeySequence(), [this] { QWidget::close(); });
    QMenu* prefs = menuBar()->addMenu(QString::fromUtf8(_("Preference&s")));
    platform::ui::addResetSizeAction(prefs, this, 520, 560);
    documents_->InstallDrop();
    connect(save, &QPushButton::clicked, this, [this] {
        platform::ui::guarded(this, [this] {
            GetInputs();
            documents_->SaveCommand();
        });
    });
    connect(open, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { documents_->OpenWithDialog(); }); });

    platform::ui::setHelpContext(this, texts.help);
    platform::ui::setHelpContext(oedAsset_, 138);
    platform::ui::setHelpContext(oedBookValue_, 236);
    platform::ui::setHelpContext(oedSalvageValue_, 238);
    platform::ui::setHelpContext(oedRecoveryPeriod_, 239);
    platform::ui::setHelpContext(oedPercent_, 194);
    platform::ui::setHelpContext(oedDateInService_, 245);

    for (TcoNumEdit* e : {oedBookValue_, oedSalvageValue_, oedRecoveryPeriod_, oedPercent_})
        connect(e, &TEzNumEd::OnChange, this, [this] { InputChanged(); });
    connect(oedAsset_, &QLineEdit::textChanged, this, [this] { InputChanged(); });
    connect(oedDateInService_, &QDateEdit::dateChanged, this, [this] { InputChanged(); });
    ShowInputs();
}

TcalcClassicDep::~TcalcClassicDep()
{
    const int m = static_cast<int>(buffer_->Method());
    if (gLastCalc[m] == &buffer_->Data())
        gLastCalc[m] = nullptr;
}

void TcalcClassicDep::InitInstance(const TInstanceArgs& args)
{
    ApplyStartValues();
    TCalculatorWindow::InitInstance(args);
    documents_->State().SetModified(false);
}

void TcalcClassicDep::ApplyStartValues()
{
    const int m = static_cast<int>(buffer_->Method());
    const TClassicDepOptions& o = buffer_->Options();
    if (gLastCalc[m]) {
        buffer_->SetData(*gLastCalc[m]);
    } else if (o.LastEnteredCalculation && AppInfo) {
        buffer_->LoadLastCalc(*AppInfo);
        documents_->State().LoadRecent();
        documents_->RefreshRecentItems();
    } else if (o.Defaults && o.Local) {
        buffer_->LocalDefaults();
    } else if (o.Defaults && o.Global && AppInfo) {
        const bool db = buffer_->Method() == TClassicMethod::DecliningBalance;
        const int v = AppInfo->ReadInteger("CommonProperties", db ? "AccelPctText" : "MACRSBusinessUsePctText",
                                           buffer_->Data().Percent);
        buffer_->GlobalDefaults(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
    }
    ShowInputs();
}

void TcalcClassicDep::OpenDocument(const QString& path) { documents_->OpenNamedFile(path); }

void TcalcClassicDep::GetInputs()
{
    TClassicDepInputs in;
    in.Asset = oedAsset_->text().toStdString();
    in.BookValue = oedBookValue_->NumericValue();
    in.SalvageValue = oedSalvageValue_->NumericValue();
    in.RecoveryPeriod = static_cast<float>(oedRecoveryPeriod_->NumericValue());
    // Whole percent, the fraction dropped.
    in.Percent = static_cast<int16_t>(std::clamp(std::trunc(oedPercent_->NumericValue()), -32768.0L, 32767.0L));
    in.DateInService = kDayZero.daysTo(oedDateInService_->date());
    buffer_->SetData(in);
}

void TcalcClassicDep::ShowInputs()
{
    showing_ = true;
    const TClassicDepInputs& in = buffer_->Data();
    oedAsset_->setText(Q(in.Asset));
    oedBookValue_->SetNumericValue(in.BookValue);
    oedSalvageValue_->SetNumericValue(in.SalvageValue);
    oedRecoveryPeriod_->SetNumericValue(in.RecoveryPeriod);
    oedPercent_->SetNumericValue(in.Percent);
    if (std::isfinite(in.DateInService) && std::fabs(in.DateInService) < 3e6)
        oedDateInService_->setDate(kDayZero.addDays(static_cast<qint64>(std::floor(in.DateInService))));
    showing_ = false;
}

void TcalcClassicDep::ClearSchedule() { ClearDepreciationSchedule(*rows_, labels_); }

void TcalcClassicDep::ShowSchedule()
{
    ClearSchedule();
    if (!buffer_->Calculated())
        return;
    const int columns = ShowDepreciationSchedule(*scroll_, *rows_, buffer_->Schedule(), labels_);
    for (int g = 1; g <= 2; ++g)
        for (const char* n : {"lYear%1", "lAmount%1", "lBasis%1"})
            if (auto* l = findChild<QLabel*>(QString::fromLatin1(n).arg(g)))
                l->setVisible(g == 1 || columns == 2);
}

void TcalcClassicDep::InputChanged()
{
    if (showing_)
        return;
    // Business use is a share of the asset's use: never more than all of it.
    if (buffer_->Method() != TClassicMethod::DecliningBalance && oedPercent_->NumericValue() > 100) {
        oedPercent_->SetNumericValue(100);
        statusBar()->showMessage(QString::fromUtf8(_("Business use is at most 100%.")), 4000);
    }
    ClearSchedule();
    documents_->MarkModified();
}

void TcalcClassicDep::btnCalcClick()
{
    GetInputs();
    buffer_->Calculate();
    ShowInputs();
    ShowSchedule();
    gLastCalc[static_cast<int>(buffer_->Method())] = &buffer_->Data();
}

void TcalcClassicDep::btnCopyClick()
{
    GetInputs();
    buffer_->SetTitle(windowTitle().toStdString());
    platform::ui::Clipboard::setText(buffer_->ClipboardText());
}

void TcalcClassicDep::btnPrintClick()
{
    GetInputs();
    buffer_->SetTitle(windowTitle().toStdString());
    platform::print::QtTextMetrics metrics;
    PrintDepPages(this, buffer_->PrintPages(DepPrintSettingsOfStore(metrics)));
}

void TcalcClassicDep::btnResetClick()
{
    buffer_->InitTransferRec(TodayDate());
    ShowInputs();
    ClearSchedule();
    documents_->State().Reset();
    setWindowTitle(windowTitle());
}

void TcalcClassicDep::btnUndoClick() { ShowInputs(); }

void TcalcClassicDep::resizeEvent(QResizeEvent* event)
{
    TCalculatorWindow::resizeEvent(event);
    platform::ui::guarded(this, [this] { ShowSchedule(); });
}

void TcalcClassicDep::closeEvent(QCloseEvent* event)
{
    bool close = true;
    platform::ui::guarded(this, [&] {
        close = documents_->QueryClose();
        if (!close)
            return;
        TClassicDepOptions o = buffer_->Options();
        o.LastEnteredCalculation = rbLastCalc_->isChecked();
        o.Defaults = rbDefaults_->isChecked();
        o.Local = rbLocal_->isChecked();
        o.Global = rbGlobal_->isChecked();
        o.Publishers = rbPublisher_->isChecked();
        o.DefaultPercent = static_cast<int16_t>(std::clamp(std::trunc(oedDefaultPercent_->NumericValue()), -32768.0L, 32767.0L));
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
