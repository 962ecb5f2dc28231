#include "calculators/series/series_window.h"

#include <algorithm>
#include <stdexcept>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "calculators/amortization/amort_ui_helpers.h"
#include "core/common_types.h"
#include "core/date_math.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/window_behaviour.h"
#include "platform/widgets/year_tabs.h"
#include "shell/app_info_xml.h"
#include "shell/document_commands.h"

using amort_ui::q;
using amort_ui::qtr;

namespace {
constexpr int kDefaultWidth = 648, kDefaultHeight = 578;
}  // namespace

TSeriesScheduleWindow::TSeriesScheduleWindow(QWidget* owner, const QString& title, const char* section,
                                             const char* ext, const char* description)
    : TCalculatorWindow(owner, title, QString::fromLatin1(section), QString::fromLatin1(section),
                        QSize(kDefaultWidth, kDefaultHeight)),
      title_(title),
      section_(section),
      ext_(ext),
      description_(description)
{
}

TSeriesScheduleWindow::~TSeriesScheduleWindow() = default;

void TSeriesScheduleWindow::InitInstance(const TInstanceArgs& args)
{
    TCalculatorWindow::InitInstance(args);
    SeriesBuffer().SetTitle(amort_ui::S(windowTitle()));
}

void TSeriesScheduleWindow::Build()
{
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    pages_ = new platform::ui::PageControl(central);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    auto* inputs = new QWidget;
    inputs->setObjectName(QStringLiteral("pgInputs"));
    auto* schedule = new QWidget;
    schedule->setObjectName(QStringLiteral("pgSchedule"));
    pages_->addTab(inputs, qtr(N_("Calculator")));
    pages_->addTab(schedule, qtr(N_("Schedule")));
    BuildInputs(inputs);

    auto* sv = new QVBoxLayout(schedule);
    sgCF_ = new platform::ui::StringGrid(schedule, this);
    sgCF_->setObjectName(QStringLiteral("sgCF"));
    const QStringList titles = GridTitles();
    sgCF_->setShape(1, static_cast<int>(titles.size()), 1, 0);
    sgCF_->setRow(0, titles);
    sgCF_->setColumnFractions(ColumnFractions(), 22);
    sv->addWidget(sgCF_, 1);
    Years_ = new platform::ui::YearTabs(schedule);
    Years_->setObjectName(QStringLiteral("Years"));
    Years_->installKeys(this);
    connect(Years_, &QTabBar::currentChanged, this, [this](int i) { platform::ui::guarded(this, [&] { SelectYearTab(i); }); });
    sv->addWidget(Years_);
    v->addWidget(pages_, 1);
    pages_->arrived = [this](int index) { btnSchedule_->setEnabled(index == 0); };

    // The ten buttons.
    auto* row = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption, auto fn) {
        auto* b = new QPushButton(qtr(caption), central);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, fn] { platform::ui::guarded(this, fn); });
        row->addWidget(b);
        return b;
    };
    btnCalc_ = button("btnCalc", N_("&Calc"), [this] { btnCalcClick(); });
    btnSchedule_ = button("btnSchedule", N_("Schedule"), [this] { btnScheduleClick(); });
    button("btnClose", N_("Close"), [this] { close(); });
    button("btnHelp", N_("&Help"), [] { platform::ui::HelpService::instance().showContext(301); });
    button("btnPrint", N_("&Print"), [] {});
    button("btnCopy", N_("Cop&y"), [this] { btnCopyClick(); });
    button("btnSave", N_("&Save"), [this] { documents_->SaveCommand(); });
    button("btnOpen", N_("&Open"), [this] { documents_->OpenWithDialog(); });
    button("btnReset", N_("R&eset"), [this] {
        SeriesBuffer().ClearLines();
        FillGrid();
        SetCalculated(false);
    });
    button("btnUndo", N_("&Undo"), [this] { btnUndoClick(); });
    findChild<QPushButton*>(QStringLiteral("btnPrint"))->setEnabled(false);  // reports come with the printing
    v->addLayout(row);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    TDocumentCommands::Hooks hooks;
    hooks.getInputs = [this] { FormToRec(); };
    hooks.save = [this](const std::string& path) {
        SeriesBuffer().SaveFile(path);
        return true;
    };
    hooks.load = [this](const std::string& path) {
        // The buffer changes only when the whole file was read.
        if (!SeriesBuffer().LoadFile(path))
            return false;
        RecToForm();
        BuildYearTabs();
        SetCalculated(SeriesBuffer().HasLines());
        return true;
    };
    const std::string folder = !DocumentsFolder.empty() ? DocumentsFolder.string()
                               : AppDataPath.empty()     ? std::string(".")
                                                         : AppDataPath.string();
    documents_ = new TDocumentCommands(this, title_, {ext_, description_, section_}, std::move(hooks), folder,
                                       AppInfo.get());
    documents_->InstallDrop();
    SeriesBuffer().Section = section_;
    if (AppInfo)
        AppInfo->WriteInteger(section_, "RunTimes", AppInfo->ReadInteger(section_, "RunTimes", 0) + 1);
    platform::ui::HelpService::installF1(this);
    setMinimumSize(560, 480);
}

QString TSeriesScheduleWindow::Money(long double v) { return q(platform::text::format("%.2m", {v})); }

QString TSeriesScheduleWindow::Rate(long double percent)
{
    return q(platform::text::format("%.4n", {percent})) + QStringLiteral("%");
}

QString TSeriesScheduleWindow::DateText(TDateTime day)
{
    return amort_ui::ToQDate(day).toString(amort_ui::DisplayDateFormat());
}

void TSeriesScheduleWindow::SetCalculated(bool on)
{
    calculated_ = on;
    if (!on)
        statusBar()->showMessage(qtr(N_("Press Calc to calculate the schedule.")));
    else
        statusBar()->clearMessage();
}

void TSeriesScheduleWindow::InputChanged()
{
    if (calculated_)
        SetCalculated(false);
    if (documents_)
        documents_->MarkModified();
}

void TSeriesScheduleWindow::btnCalcClick()
{
    if (pages_->currentIndex() != 0) {
        pages_->setCurrentIndex(0);
        return;
    }
    FormToRec();
    // A failed calculation leaves the lines, the results and the calculated state as they were.
    CalculateBuffer();
    RecToForm();
    BuildYearTabs();
    SetCalculated(true);
}

void TSeriesScheduleWindow::btnScheduleClick() { pages_->setCurrentIndex(1); }

void TSeriesScheduleWindow::btnCopyClick()
{
    FormToRec();
    platform::ui::Clipboard::setText(pages_->currentIndex() == 1 ? ScheduleText() : InputsText());
}

void TSeriesScheduleWindow::FillGrid()
{
    // "All" shows every line; a year tab the lines dated in that calendar year.
    const int year = Years_ ? Years_->yearAt(Years_->currentIndex()) : 0;
    const TSeriesScheduleBuffer& b = SeriesBuffer();
    PrepareRows();
    std::vector<const TTransactionClass*> shown;
    for (int i = 1; i <= b.LineCount(); ++i) {
        const TTransactionClass* line = b.LineAt(i);
        if (year == 0 || date_math::Decode(line->Date).Year == year)
            shown.push_back(line);
    }
    sgCF_->setRowCount(static_cast<int>(shown.size()) + 1);
    sgCF_->clearBody();
    for (std::size_t k = 0; k < shown.size(); ++k)
        sgCF_->setRow(static_cast<int>(k) + 1, GridRow(*shown[k]));
}

void TSeriesScheduleWindow::BuildYearTabs()
{
    const TSeriesScheduleBuffer& b = SeriesBuffer();
    {
        const QSignalBlocker block(Years_);
        if (b.HasLines())
            Years_->setYears(date_math::Decode(b.LineAt(1)->Date).Year,
                             date_math::Decode(b.LineAt(b.LineCount())->Date).Year);
        else
            Years_->setYears(1, 0);
        Years_->setCurrentIndex(0);
        Years_->setVisible(b.HasLines());
        // Built empty, the bar's layout height stays none until it is told its tabs' height.
        Years_->setMinimumHeight(Years_->sizeHint().height());
    }
    FillGrid();
}

void TSeriesScheduleWindow::SelectYearTab(int) { FillGrid(); }

void TSeriesScheduleWindow::OpenDocument(const QString& path) { documents_->OpenNamedFile(path); }

void TSeriesScheduleWindow::closeEvent(QCloseEvent* event)
{
    if (documents_ && documents_->State().FileKnown() &&
        !documents_->State().IsAutosave(documents_->State().CurrentFile()) && !documents_->QueryClose()) {
        event->ignore();
        return;
    }
    TCalculatorWindow::closeEvent(event);
}

bool TSeriesScheduleWindow::editable(int, int) { return false; }

Qt::Alignment TSeriesScheduleWindow::align(int r, int c)
{
    if (r == 0 || c <= 1)
        return Qt::AlignCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}
