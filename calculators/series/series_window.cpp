/*
 * Runs a calculator window with an inputs page, a schedule grid filtered by year and an options
 * page, over the schedule buffer SeriesBuffer() returns. Calc() moves the form into that buffer,
 * calculates, rebuilds the year choice and the grid, and shows the results in the form. Cell edits
 * go straight into the buffer's lines and set gridEdited_; ReCalc() later sorts the lines if
 * needed and works the schedule out again. calculated_ says whether the schedule belongs to the
 * inputs shown, and inputsEdited_ whether the user changed them since. Build() has to run before
 * the page, grid and command methods, which use the widgets it makes.
 */
#include "calculators/series/series_window.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "shell/dialog_helpers.h"
#include "calculators/series/series_commands.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/document_window.h"
#include "core/common_types.h"
#include "core/common_types_texts.h"
#include "core/date_math.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/window_behaviour.h"
#include "platform/widgets/year_tabs.h"
#include "shell/app_info_xml.h"
#include "shell/common_text_ui.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"
#include "shell/number_edits.h"

using platform::ui::q;
using platform::ui::qtr;
using platform::ui::Box;

namespace {

constexpr int kDefaultWidth = 648, kDefaultHeight = 578;
constexpr int kOptionsHelp = 301;
// More years than this are chosen from a drop-down list: a tab bar lays out every tab again for each tab
// added, so that thousands of tabs take seconds to build.
constexpr int kMostYearTabs = 200;

// The whole day of a day number.
TDateTime Day(TDateTime d) { return std::floor(d); }

// The stored text of a grid amount or rate: the plain digits and point Plain writes, whatever the user's
// format, which only the shown text follows. Empty for a text that is not one.
std::optional<double> StoredNumber(const QString& text)
{
    // The whole text has to be a number: "1250.00" gives 1250, but "1,250.00" stops at the comma
    // and gives nothing. from_chars ignores the locale, which suits texts written by Plain.
    const std::string t = text.trimmed().toStdString();
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    // from_chars also reads "inf" and "nan", so a caller that needs a finite value has to test for
    // it, as validate() does.
    return v;
}

// The drop-down list of a schedule's years. A combo box that fits its contents measures every item's text,
// and a long schedule lists thousands of years whose texts ("All", then two digits) repeat every century:
// its size is asked of a hidden list of the distinct texts alone, which comes to the same size.
class ScheduleYearList : public QComboBox {
public:
    explicit ScheduleYearList(QWidget* parent) : QComboBox(parent)
    {
        // The connections are to the model the box has now, the one clear() and addItems() change.
        // A model set later would not mark the measured size as out of date.
        for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model(), changed, this, [this] { stale_ = true; });
        connect(model(), &QAbstractItemModel::dataChanged, this, [this] { stale_ = true; });
        connect(model(), &QAbstractItemModel::modelReset, this, [this] { stale_ = true; });
    }

    QSize sizeHint() const override { return Distinct().sizeHint(); }
    QSize minimumSizeHint() const override { return Distinct().minimumSizeHint(); }

protected:
    // A new font or style changes the width of the texts, so the measured size is dropped before
    // the base class handles the event and may ask for it.
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            stale_ = true;
        QComboBox::changeEvent(event);
    }

private:
    // Gives the hidden list the size is asked of, built again on demand after a change. A schedule
    // of 250 years has 251 items here, but at most 101 distinct texts: "All" and the hundred
    // two-digit endings. The members are mutable because the size hints are const.
    const QComboBox& Distinct() const
    {
        if (stale_ || !distinct_) {
            QStringList texts;
            QSet<QString> seen;
            for (int i = 0; i < count(); ++i)
                if (QString text = itemText(i); !seen.contains(text)) {
                    seen.insert(text);
                    texts.push_back(std::move(text));
                }
            // Made without a parent, so the unique_ptr is the sole owner and the list is not laid
            // out inside the window.
            distinct_ = std::make_unique<QComboBox>();
            distinct_->setObjectName(objectName());  // a skin's rules for the list apply to it too
            distinct_->setSizeAdjustPolicy(sizeAdjustPolicy());
            distinct_->setFont(font());
            distinct_->addItems(texts);
            // The list is never shown, so it would not get its style by itself; without this call
            // its size could be that of an unstyled box.
            distinct_->ensurePolished();
            stale_ = false;
        }
        return *distinct_;
    }

    mutable std::unique_ptr<QComboBox> distinct_;
    mutable bool stale_ = true;
};

}  // namespace

namespace {
// A long schedule's balances grow past 1e60, where the general double-to-text conversion works digit by
// digit in big numbers; the library's conversion stays fast at any size, ours on everyday amounts. Empty
// where the text does not fit (no double's does).
std::string_view PlainChars(std::array<char, 400>& text, long double v, int decimals)
{
    // The largest double has 309 digits before the point; with a sign, the point and 4 decimals
    // that makes 315 characters, so 400 is enough for the decimals used here.
    const auto [end, ec] = platform::text::fixedText(text.data(), text.data() + text.size(), static_cast<double>(v), decimals);
    return ec == std::errc() ? std::string_view(text.data(), static_cast<std::size_t>(end - text.data())) : std::string_view();
}
}  // namespace

// The text is what StoredNumber reads back, so a cell's value survives the way from number to text
// and back, to the decimals asked for. The conversion's view points into the local array and is
// copied into the QString before the array goes.
QString TSeriesScheduleWindow::Plain(long double v, int decimals)
{
    std::array<char, 400> text;
    const std::string_view plain = PlainChars(text, v, decimals);
    if (plain.empty())
        return QString::number(static_cast<double>(v), 'f', decimals);
    return QString::fromLatin1(plain.data(), static_cast<qsizetype>(plain.size()));
}

void TSeriesScheduleWindow::PutPlain(platform::ui::GridRowWriter& row, long double v, int decimals)
{
    // The text Plain gives, made by the grid once the cell is read.
    row.fixed(static_cast<double>(v), decimals);
}

// Runs while the base class is still being constructed, so the window pointer is only captured
// here for the menu commands and must not be used before they run.
TDocumentDeclaration TSeriesScheduleWindow::Declare(const Texts& texts, TSeriesScheduleWindow* window)
{
    TFileMenu file;
    file.beforeSave = [window] { window->BeginSave(); };
    file.afterSaveAs = [](QMenu* menu) { menu->addSeparator(); };
    file.print = [window] { window->PrintClick(); };
    // Esc closes through the Close button (closeOnEscape), which lets an open drop-down list take it first.
    file.exitCaption = T(TCommonText::Exit) + QStringLiteral("\tEsc");
    return {.className = texts.className,
            .title = texts.title,
            .designSize = QSize(kDefaultWidth, kDefaultHeight),
            .typeName = texts.description,
            .help = texts.inputsHelp,
            .optionsHelp = kOptionsHelp,
            .fileMenu = std::move(file),
            .preferencesCaption = qtr(N_("Preference&s")),
            .documentTitle = texts.title,
            // The autosave document keeps an untitled schedule; a named one is the user's to save or not.
            .askOnlyForNamedDocument = true,
            .startCaption = TStartCaption::Title,
            .helpOnMenuBar = true};
}

// The base class is initialised before the members, so Declare reads texts while it is still
// whole; the move into texts_ comes afterwards.
TSeriesScheduleWindow::TSeriesScheduleWindow(QWidget* owner, Texts texts)
    : TDocumentCalculatorBase(owner, Declare(texts, this)), texts_(std::move(texts))
{
}

TSeriesScheduleWindow::~TSeriesScheduleWindow() = default;

// The grid is a child widget and is deleted by Qt's base destructor, after the window's own
// overrides are gone. Taking the hooks away first keeps the grid from calling into a window
// already half destroyed. Before Build there is no grid and nothing to do.
void TSeriesScheduleWindow::DetachGrid()
{
    if (sgCF_)
        sgCF_->setHooks(nullptr);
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
    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("pgOptions"));
    // The order of the tabs has to match pgInputs, pgSchedule and pgOptions, since those are
    // compared with currentIndex() throughout.
    pages_->addTab(inputs, qtr(N_("Calculator")));
    pages_->addTab(schedule, qtr(N_("Schedule")));
    pages_->addTab(options, qtr(N_("Options")));
    platform::ui::setHelpContext(inputs, texts_.inputsHelp);
    platform::ui::setHelpContext(schedule, texts_.scheduleHelp);
    platform::ui::setHelpContext(options, kOptionsHelp);
    BuildInputs(inputs);
    BuildOptionsPage(options);

    auto* sv = new QVBoxLayout(schedule);
    sgCF_ = new platform::ui::StringGrid(schedule, this);
    sgCF_->setObjectName(QStringLiteral("sgCF"));
    // Without fractions a title breaks at its first blank, searched from the second character on:
    // "Annual Rate" takes two lines, while a title without a blank stays on one. The title row is
    // then made two lines high.
    QStringList titles = GridTitles();
    const std::vector<double> fractions = ColumnFractions();
    // Columns at their content's width take their titles on two lines, so that the figures set the width.
    if (fractions.empty())
        for (QString& t : titles)
            if (const qsizetype blank = t.indexOf(' ', 1); blank > 0)
                t[blank] = '\n';
    sgCF_->setShape(1, static_cast<int>(titles.size()), 1, 0);
    sgCF_->setRow(0, titles);
    if (fractions.empty())
        sgCF_->setGridRowHeight(0, 2 * sgCF_->horizontalHeader()->fontMetrics().lineSpacing() + 8);
    sgCF_->setColumnFractions(fractions, 22);
    // The columns share the grid's width by their fractions, but never so narrow that a title is cut
    // ("Deposit/-Withdrawal" at the default size): the grid scrolls sideways instead.
    connect(sgCF_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int width) {
        const QHeaderView* header = sgCF_->horizontalHeader();
        int widest = 0;
        for (const QString& line : sgCF_->cell(0, c).split('\n'))
            widest = std::max(widest, header->fontMetrics().horizontalAdvance(line));
        // With a widest line of 60 pixels and a header margin of 4, the column needs 60 + 8 + 4 =
        // 72. Setting that width signals a resize again; the second pass finds the column wide
        // enough and stops.
        const int needed = widest + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
        if (width < needed)
            sgCF_->setColumnWidth(c, needed);
    });
    platform::ui::GridOptions go;
    go.showSelection = false;
    sgCF_->setOptions(go);
    // With this policy Qt sends right presses to the grid itself, where mouse() first selects the
    // row and then opens pmnuAdjust_.
    sgCF_->setContextMenuPolicy(Qt::PreventContextMenu);
    sgCF_->setToolTip(QStringLiteral("   ") + qtr(N_("Double click for details...")) + QStringLiteral("\r\n") +
                      qtr(N_("when 'All' year tab is selected.")));
    sv->addWidget(sgCF_, 1);
    Years_ = new platform::ui::YearTabs(schedule);
    Years_->setObjectName(QStringLiteral("Years"));
    Years_->setToolTip(texts_.yearsHint);
    Years_->installKeys(this);
    connect(Years_, &QTabBar::currentChanged, this, [this](int i) { platform::ui::guarded(this, [&] { SelectYearTab(i); }); });
    sv->addWidget(Years_);
    YearList_ = new ScheduleYearList(schedule);
    YearList_->setObjectName(QStringLiteral("YearList"));
    YearList_->setToolTip(texts_.yearsHint);
    YearList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    YearList_->setVisible(false);
    connect(YearList_, &QComboBox::currentIndexChanged, this,
            [this](int i) { platform::ui::guarded(this, [&] { SelectYearTab(i); }); });
    // Ctrl+PgUp and Ctrl+PgDn step through the list as through the tabs.
    QPointer<QComboBox> list(YearList_);
    // The list is held by a QPointer because key events can still arrive after it is deleted. A
    // press counts only at the focus widget, so a key that is passed on to parent widgets steps
    // the list once.
    platform::ui::WindowFilter::of(this, "yearListKeys", QEvent::KeyPress)->fn = [list](QObject* watched, QEvent* e) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (!list || !list->isVisible() || list->count() == 0 || watched != QApplication::focusWidget() ||
            key->modifiers() != Qt::ControlModifier ||
            (key->key() != Qt::Key_PageUp && key->key() != Qt::Key_PageDown))
            return false;
        const int n = list->count();
        // Adding n keeps the sum from going negative, so the steps wrap round. With 251 items,
        // PgUp on item 0 gives (0 - 1 + 251) % 251 = 250, and PgDn on item 250 gives 502 % 251 =
        // 0.
        list->setCurrentIndex((list->currentIndex() + (key->key() == Qt::Key_PageUp ? -1 : 1) + n) % n);
        return true;
    };
    sv->addWidget(YearList_, 0, Qt::AlignLeft);
    v->addWidget(pages_, 1);
    // LeavingPage decides whether the page may change: its false keeps the user where they are,
    // for instance after a failed calculation.
    pages_->leaving = [this](int from, int to) { return LeavingPage(from, to); };
    pages_->arrived = [this](int) { ShowPageState(); };

    // The ten buttons, each with its hint and help context.
    auto* row = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption, const char* hint, int help, auto fn) {
        auto* b = new QPushButton(qtr(caption), central);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        if (hint)
            b->setToolTip(qtr(hint));
        platform::ui::setHelpContext(b, help);
        connect(b, &QPushButton::clicked, this, [this, fn] { platform::ui::guarded(this, fn); });
        row->addWidget(b);
        return b;
    };
    btnCalc_ = button("btnCalc", N_("&Calc"), N_("Calculate [Alt][C]"), 118, [this] { btnCalcClick(); });
    btnSchedule_ = button("btnSchedule", N_("Schedule"), N_("Change view between schedule and inputs."), 114,
                          [this] { btnScheduleClick(); });
    btnClose_ = button("btnClose", N_("Close"), N_("Close [Esc]"), 381, [this] { close(); });
    button("btnHelp", N_("&Help"), N_("Help [F1]"), 24, [this] { btnHelpClick(); });
    button("btnPrint", N_("&Print"), N_("Print schedule [Ctrl][P]"), 26, [this] { PrintClick(); });
    button("btnCopy", N_("Cop&y"), N_("Copy to clipboard."), 27, [this] { btnCopyClick(); });
    button("btnSave", N_("&Save"), N_("Save data [Alt][S]"), 388, [this] {
        // Has to come before SaveCommand: it brings an open cell edit into the buffer and sets the
        // flags documentCommitted looks at. The File menu gets the same through beforeSave.
        BeginSave();
        Documents().SaveCommand();
    });
    button("btnOpen", N_("&Open"), N_("Load data from disk [Alt][L]"), 358, [this] { Documents().OpenWithDialog(); });
    button("btnReset", N_("R&eset"), N_("Reset - Clear all values."), 19, [this] { btnResetClick(); });
    button("btnUndo", N_("&Undo"), N_("Undo changes since last calculation."), 28, [this] { btnUndoClick(); });
    v->addLayout(row);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    platform::ui::closeOnEscape(this, btnClose_);

    // Save to the open document writes the last calculation; while the inputs differ from it the document
    // stays modified, so the edits are not lost without a question.
    connect(&Documents(), &TDocumentCommands::documentCommitted, this, [this] {
        // savedWithInputs_ is true when FormToRecord ran during this save, so the form's inputs
        // went into the record. Otherwise edited inputs that await a Calc are not in the document,
        // and it is marked modified again. A commit with no BeginSave before it changes nothing
        // here.
        if (savePending_ && !savedWithInputs_ && !calculated_)
            Documents().MarkModified();
        savePending_ = false;
    });
    BuildMenus();
    FinishWindow(pages_, options);
    SeriesBuffer().Section = Declaration().section.toStdString();
    platform::ui::setHintSwitch(sgCF_, platform::ui::HintKind::Buttons);
    platform::ui::setHintSwitch(Years_, platform::ui::HintKind::Buttons);
    platform::ui::setHintSwitch(YearList_, platform::ui::HintKind::Buttons);
    setMinimumSize(560, 480);
    FillGrid();
}

void TSeriesScheduleWindow::BuildMenus()
{
    auto action = [this](QWidget* menu, const char* name, const QString& caption, const QKeySequence& keys, auto fn) {
        return platform::ui::addGuardedAction(menu, this, name, caption, keys, fn);
    };
    if (QAction* exit = Documents().FileMenuItems().exit)
        exit->setShortcutVisibleInContextMenu(true);

    // The schedule's own menus follow Preferences; Help comes last.
    mnuAdjust_ = AddOwnMenu(qtr(N_("&Adjust")), "mnuAdjust", TMenuPlace::AfterPreferences);
    pmnuAdjust_ = new QMenu(this);
    pmnuAdjust_->setObjectName(QStringLiteral("pmnuAdjust"));
    // Each item goes both into the menu bar's Adjust menu and into the grid's right-click menu,
    // with Delete Row and Insert Row set off by a separator at the end.
    std::vector<AdjustItem> items = AdjustItems();
    items.push_back({"mnuDeleteRow", qtr(N_("&Delete Row")), [this] { DeleteRow(); }});
    items.push_back({"mnuInsertRow", qtr(N_("&Insert Row")), [this] { InsertRow(); }});
    for (const AdjustItem& item : items) {
        if (std::string_view(item.name) == "mnuDeleteRow") {
            mnuAdjust_->addSeparator();
            pmnuAdjust_->addSeparator();
        }
        // An item without a command yet is shown disabled.
        auto run = item.run ? item.run : std::function<void()>([] {});
        action(mnuAdjust_, item.name, item.caption, QKeySequence(), run)->setEnabled(bool(item.run));
        // The "p" keeps the object names of the two menus apart. The joined string lives until the
        // end of this statement, so its pointer is good for this call alone.
        action(pmnuAdjust_, ("p" + std::string(item.name)).c_str(), item.caption, QKeySequence(), run)
            ->setEnabled(bool(item.run));
    }

    mnuNavigate_ = AddOwnMenu(qtr(N_("&Navigate")), "mnuNavigate", TMenuPlace::AfterPreferences);
    // Clamping lets the commands pass an index past the ends: First asks for 1, which becomes 0
    // when "All" is the sole entry. With no entries nothing is selected.
    auto select = [this](int index) {
        if (YearCount() > 0)
            SelectYear(std::clamp(index, 0, YearCount() - 1));
    };
    action(mnuNavigate_, "mnuAll", qtr(N_("All")), QKeySequence(), [select] { select(0); });
    action(mnuNavigate_, "mnuFirst", qtr(N_("&First")), QKeySequence(), [select] { select(1); });
    // Prior and Next go round in a circle through "All": Prior from "All" reaches the last year,
    // and Next from the last year reaches "All".
    action(mnuNavigate_, "mnuPrior", qtr(N_("&Prior")), QKeySequence(), [this, select] {
        select(YearIndex() <= 0 ? YearCount() - 1 : YearIndex() - 1);
    });
    action(mnuNavigate_, "mnuNext", qtr(N_("&Next")), QKeySequence(), [this, select] {
        select(YearIndex() >= YearCount() - 1 ? 0 : YearIndex() + 1);
    });
    action(mnuNavigate_, "mnuLast", qtr(N_("&Last")), QKeySequence(), [this, select] { select(YearCount() - 1); });
    // Both menus act on the grid, so they stay disabled until ShowPageState finds the schedule
    // page in front.
    mnuAdjust_->setEnabled(false);
    mnuNavigate_->setEnabled(false);
}

void TSeriesScheduleWindow::BuildOptionsPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    // Has to run first: it makes the choices and the LocalDefaults group box that the lines below
    // lay out.
    BuildChoices();
    auto* top = new QHBoxLayout;
    choices_.AddTo(top, false);
    layout->addLayout(top);
    QGroupBox* local = choices_.LocalDefaults;
    auto* grid = new QGridLayout(local);
    BuildLocalDefaults(local, grid);
    layout->addWidget(local);
    layout->addStretch(1);
}

void TSeriesScheduleWindow::DocumentRead()
{
    // DocumentShown turns this into the calculated state. A save still marked as pending is
    // forgotten, so that a later commit is not taken for its end.
    documentRead_ = true;
    savePending_ = false;
}

void TSeriesScheduleWindow::DocumentShown()
{
    // Rebuilds the years and the grid from the buffer, then clears the edit flags. After a
    // document was read the schedule counts as calculated; after Reset, which clears
    // documentRead_, the Calc button is enabled and the status bar asks for a Calc.
    BuildYearTabs();
    gridEdited_ = false;
    // A document's results are its schedule's; the start values and Reset's wait for a Calc.
    SetCalculated(documentRead_);
    inputsEdited_ = false;
    ShowPageState();
}

void TSeriesScheduleWindow::ShowStartPage()
{
    inputsEdited_ = false;
    pages_->selectQuietly(pgInputs);
    ShowPageState();
    if (QWidget* first = FirstInput())
        first->setFocus();
}

// The other callers of FormToRec do not set this flag, so it tells the documentCommitted handler
// that the record written during a save held the form's inputs.
void TSeriesScheduleWindow::FormToRecord()
{
    FormToRec();
    savedWithInputs_ = true;
}

QString TSeriesScheduleWindow::Money(long double v) { return q(platform::text::format("%.2m", {v})); }

// The value is already in percent and is not multiplied: 5.25 gives "5.2500%" where the decimal
// sign is a point.
QString TSeriesScheduleWindow::Rate(long double percent)
{
    return q(platform::text::format("%.4n", {percent})) + QStringLiteral("%");
}

QString TSeriesScheduleWindow::DateText(TDateTime day)
{
    return dialog_ui::ToQDate(day).toString(dialog_ui::DisplayDateFormat());
}

// Needs the date writer FillGrid puts into rowDates_ before it writes the rows, so this may be
// called only while a row is being filled or later.
void TSeriesScheduleWindow::PutRowDate(platform::ui::GridRowWriter& row, TDateTime day) const
{
    rowDates_->put(row, dialog_ui::ToQDate(day));
}

// Both fields take the same amount, so they agree afterwards. Cell edits and ResetAmounts change
// amounts through here.
void TSeriesScheduleWindow::SetLineAmount(TTransactionClass& line, long double amount) const
{
    line.Advance = amount;
    line.Payment = amount;
}

// ---- state ----

void TSeriesScheduleWindow::SetCalculated(bool on)
{
    // The button is disabled only on the inputs page: on the other pages the same button leads
    // back to the inputs and has to stay enabled. The tests for null allow a call before Build has
    // made the widgets.
    calculated_ = on;
    if (pages_ && pages_->currentIndex() == pgInputs && btnCalc_)
        btnCalc_->setEnabled(!on);
    if (!on)
        statusBar()->showMessage(qtr(N_("Press Calc to calculate the schedule.")));
    else
        statusBar()->clearMessage();
}

void TSeriesScheduleWindow::InputChanged()
{
    // RecToForm changes the controls under Filling. Without this test, showing the results of a
    // calculation would at once mark them as out of date.
    if (IsFilling())
        return;
    SetCalculated(false);
    // Kept apart from calculated_: fresh start values are not calculated, yet there is no edit to
    // lose, so LeavingPage lets the user go to the options without a question.
    inputsEdited_ = true;
    TDocumentCalculatorBase::InputChanged();
}

void TSeriesScheduleWindow::ShowPageState()
{
    const int page = pages_->currentIndex();
    if (page == pgInputs) {
        btnCalc_->setText(qtr(N_("&Calc")));
        btnCalc_->setEnabled(!calculated_);
    } else {
        btnCalc_->setText(qtr(N_("&Inputs...")));
        btnCalc_->setEnabled(true);
    }
    btnSchedule_->setEnabled(page == pgInputs);
    mnuAdjust_->setEnabled(page == pgSchedule);
    mnuNavigate_->setEnabled(page == pgSchedule);
}

// ---- pages ----

bool TSeriesScheduleWindow::LeavingPage(int from, int to)
{
    // The schedule needs a calculation; the Options page only when there is a change to lose.
    if (from == pgInputs && !calculated_ && (to != pgOptions || inputsEdited_)) {
        // Untouched start values bring the question on the way to the schedule but not to the
        // options. No lets the page change without calculating, so the grid keeps its former lines
        // and calculated_ stays false.
        const auto answer = platform::ui::ask(this, Box::Warning, qtr(N_("You have modified the inputs. ReCalculate now?")),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Yes && !Calc())
            return false;  // the error is shown on the inputs page, which stays
    }
    // Lines edited in the grid are worked out before another page shows results that depend on
    // them.
    if (from == pgSchedule && gridEdited_)
        ReCalc();
    return true;
}

// ---- commands ----

bool TSeriesScheduleWindow::Calc()
{
    // A failed calculation leaves the record as the last calculation left it: a second window, Save and
    // Undo go on from that, never from inputs that did not calculate.
    const std::function<void()> restore = KeepRecord();
    try {
        FormToRec();
    } catch (const std::exception& e) {
        ShowCalcError(QString::fromUtf8(e.what()));
        return false;
    }
    if (!ReadyToCalculate()) {
        // FormToRec has already written the form's inputs into the record, so a refusal at this
        // point has to put the former record back too.
        restore();
        return false;
    }
    try {
        CalculateBuffer();
    } catch (const std::exception& e) {
        // The lines, the results, the calculated state and the record other windows start from stay.
        restore();
        ShowCalcError(*e.what() ? QString::fromUtf8(e.what()) : qtr(N_("An unknown error has occurred...")));
        SetCalculated(false);
        return false;
    } catch (...) {
        restore();
        ShowCalcError(qtr(N_("An unknown error has occurred...")));
        SetCalculated(false);
        return false;
    }
    gridEdited_ = false;
    BuildYearTabs();
    // Under Filling, InputChanged returns at once, so the results put into the form are not taken
    // for edits that call for another Calc.
    Filling([this] { RecToForm(); });
    TDocumentCalculatorBase::Calculated();
    SetCalculated(true);
    inputsEdited_ = false;
    ShowPageState();
    return true;
}

void TSeriesScheduleWindow::ShowCalcError(const QString& text)
{
    // LeavingPage can lead here through Calc or ReCalc, in the middle of a page change, so the
    // page is set with selectQuietly rather than setCurrentIndex. The focus moves to the first
    // input after the message.
    pages_->selectQuietly(pgInputs);
    ShowPageState();
    platform::ui::showErrorText(this, text);
    if (QWidget* first = FirstInput())
        first->setFocus();
}

void TSeriesScheduleWindow::btnCalcClick()
{
    if (pages_->currentIndex() == pgInputs) {
        Calc();
        return;
    }
    // Away from the inputs page the button returns to it; leaving the page keeps the options and
    // recalculates edited lines.
    pages_->setCurrentIndex(pgInputs);
    if (pages_->currentIndex() == pgInputs && calculated_)
        SetCalculated(true);
}

void TSeriesScheduleWindow::btnScheduleClick() { pages_->setCurrentIndex(pgSchedule); }

void TSeriesScheduleWindow::btnCopyClick()
{
    const int page = pages_->currentIndex();
    if (page == pgOptions)
        return;
    // The open cell edit and the form's present inputs go into the buffer before the text is made,
    // so the copy matches what the user sees.
    CommitOpenEdit();
    FormToRec();
    platform::ui::Clipboard::setText(page == pgSchedule ? ScheduleText() : InputsText());
}

void TSeriesScheduleWindow::btnUndoClick()
{
    Filling([this] { RecToForm(); });
    // Nothing is calculated here: lines still in the buffer are enough to count as calculated, and
    // without them the window goes on waiting for a Calc.
    SetCalculated(SeriesBuffer().HasLines());
    inputsEdited_ = false;
}

void TSeriesScheduleWindow::btnResetClick()
{
    // Reset shows the built-in (or default) inputs, which wait for a Calc.
    documentRead_ = false;
    Reset();
}

void TSeriesScheduleWindow::btnHelpClick() { ShowHelp(); }

// ---- grid ----

void TSeriesScheduleWindow::FillGrid()
{
    // "All" shows every line; a year tab the lines dated in that calendar year, which lie together.
    const int year = Years_ ? YearAt(YearIndex()) : 0;
    const TSeriesScheduleBuffer& b = SeriesBuffer();
    PrepareRows();
    int first = 1, last = b.LineCount();
    if (year != 0) {
        // Starts past the end and moves back to the first line of the year. With lines dated 2023,
        // 2024, 2024 and 2025 and the year 2024, first goes from 5 to 2, count is 2 and last
        // becomes 3. A year without lines leaves first at 5 and last at 4, so no rows are shown.
        first = last + 1;
        int count = 0;
        for (int i = 1; i <= b.LineCount(); ++i)
            if (date_math::Decode(b.LineAt(i)->Date).Year == year) {
                first = std::min(first, i);
                ++count;
            }
        last = first + count - 1;
    }
    viewOffset_ = first - 1;
    const int shown = std::max(0, last - first + 1);
    // Made anew for each fill, so that the dates follow the present display format.
    rowDates_.emplace(dialog_ui::DisplayDateFormat());
    sgCF_->setUpdatesEnabled(false);
    sgCF_->setRowCount(shown + 1);
    sgCF_->setRows(1, shown, [&](int r, platform::ui::GridRowWriter& row) { GridRow(*b.LineAt(first + r - 1), row); });
    sgCF_->setUpdatesEnabled(true);
    sgCF_->refresh();
    // A grid of more columns than a page is wide takes them at their content's width and scrolls.
    if (!sgCF_->hasColumnFractions())
        sgCF_->fitColumnsToContents();
}

void TSeriesScheduleWindow::BuildYearTabs()
{
    const TSeriesScheduleBuffer& b = SeriesBuffer();
    // Takes the range from the first and last line, so the lines have to be in date order, which
    // ReCalc sees to after edits. Without lines the range runs from 1 to 0, which counts as no
    // years.
    firstYear_ = b.HasLines() ? date_math::Decode(b.LineAt(1)->Date).Year : 1;
    const int lastYear = b.HasLines() ? date_math::Decode(b.LineAt(b.LineCount())->Date).Year : 0;
    // A schedule from 2000 to 2199 has 200 years and keeps the tabs; one more year brings the
    // list.
    const bool many = lastYear - firstYear_ + 1 > kMostYearTabs;
    {
        // Setting the years and the current tab would otherwise fill the grid from a half-built
        // choice; the one fill comes at the end.
        const QSignalBlocker block(Years_);
        // A shown tab bar lays out all its tabs again for every tab added or removed: rebuilt hidden, it
        // is laid out once when shown.
        Years_->setVisible(false);
        if (many)
            Years_->setYears(1, 0);
        else
            Years_->setYears(firstYear_, lastYear);
        Years_->setCurrentIndex(0);
        Years_->setVisible(b.HasLines() && !many);
        // Built empty, the bar's layout height stays none until it is told its tabs' height.
        Years_->setMinimumHeight(Years_->sizeHint().height());
    }
    {
        const QSignalBlocker block(YearList_);
        // Emptied even when the tabs are used, because YearListShown() goes by the number of items
        // to tell which control is in charge.
        YearList_->clear();
        if (many) {
            // The list shows what the tabs would: "All", then each year's last two digits.
            QStringList items{Years_->tabText(0)};
            // One entry for each year and one for "All": 2000 to 2200 gives 202.
            items.reserve(lastYear - firstYear_ + 2);
            // The remainder is brought into 0 to 99 and padded: 2005 gives "05". Adding 100 before
            // the second remainder keeps a negative year from giving a negative text.
            for (int year = firstYear_; year <= lastYear; ++year)
                items.push_back(QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0')));
            YearList_->addItems(items);
            YearList_->setCurrentIndex(0);
        }
        YearList_->setVisible(many);
    }
    FillGrid();
}

// The index is not needed: FillGrid asks YearIndex() itself, which serves the tabs and the list
// alike.
void TSeriesScheduleWindow::SelectYearTab(int) { FillGrid(); }

// An index of -1, no entry selected, counts as "All" too.
bool TSeriesScheduleWindow::AllTabSelected() const { return YearIndex() <= 0; }

// Goes by the items and not by isVisible(), which is false whenever another page hides the list.
bool TSeriesScheduleWindow::YearListShown() const { return YearList_ && YearList_->count() > 0; }

int TSeriesScheduleWindow::YearIndex() const
{
    return YearListShown() ? YearList_->currentIndex() : Years_->currentIndex();
}

int TSeriesScheduleWindow::YearCount() const { return YearListShown() ? YearList_->count() : Years_->count(); }

// A change of index signals, and the handler fills the grid; selecting the present entry again
// does not.
void TSeriesScheduleWindow::SelectYear(int index)
{
    if (YearListShown())
        YearList_->setCurrentIndex(index);
    else
        Years_->setCurrentIndex(index);
}

// Entry 0 is "All" and entry 1 the first year: with firstYear_ 2000, entry 3 is 2002. "All" and an
// index outside the list give 0, which FillGrid takes as no filter.
int TSeriesScheduleWindow::YearAt(int index) const
{
    if (!YearListShown())
        return Years_->yearAt(index);
    return index <= 0 || index >= YearList_->count() ? 0 : firstYear_ + index - 1;
}

bool TSeriesScheduleWindow::RefuseInYearView()
{
    // Row commands use the grid row as the line number, which holds only while "All" is selected
    // and viewOffset_ is 0. A true result means the user has been told and the caller has to stop.
    if (AllTabSelected())
        return false;
    platform::ui::ask(this, Box::Information, qtr(N_("The 'All' year tab must be selected.")) + QStringLiteral("\r"));
    return true;
}

void TSeriesScheduleWindow::ReCalc()
{
    // Cleared first, so that a call queued by rowChanging, which may run while an error message is
    // open, does not start a second calculation.
    gridEdited_ = false;
    FormToRec();
    TSeriesScheduleBuffer& b = SeriesBuffer();
    // Compares whole days, so two lines of one day count as in order whatever their times. One
    // line dated before its predecessor is enough to sort them all.
    for (int i = 1; i < b.LineCount(); ++i)
        if (Day(b.LineAt(i + 1)->Date) < Day(b.LineAt(i)->Date)) {
            b.SortLines();
            break;
        }
    try {
        b.Recalculate();
    } catch (const std::exception& e) {
        ShowCalcError(*e.what() ? QString::fromUtf8(e.what()) : qtr(N_("An unknown error has occurred...")));
    }
    BuildYearTabs();
    Filling([this] { RecToForm(); });
    TDocumentCalculatorBase::Calculated();
}

void TSeriesScheduleWindow::InsertRow()
{
    TSeriesScheduleBuffer& b = SeriesBuffer();
    if (!b.HasLines() || RefuseInYearView())
        return;
    const int current = std::max(1, sgCF_->currentRowIndex());
    b.InsertLine(current + 1, b.LineAt(current));
    FillGrid();
    sgCF_->setCurrentCell(current + 1, std::max(0, sgCF_->currentColIndex()));
}

void TSeriesScheduleWindow::DeleteRow()
{
    TSeriesScheduleBuffer& b = SeriesBuffer();
    if (!b.HasLines() || RefuseInYearView())
        return;
    const int current = sgCF_->currentRowIndex();
    if (platform::ui::ask(this, Box::Confirmation, qtr(N_("Do you want to delete the selected Cash Flow Line?")),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    if (current <= 1 || current > b.LineCount())
        return;  // the opening line stays
    b.DeleteLine(current);
    Documents().MarkModified();
    // ReCalc refills the grid itself; with the opening line alone left, the grid is filled without
    // a calculation.
    if (b.LineCount() > 1)
        ReCalc();
    else
        FillGrid();
}

void TSeriesScheduleWindow::ResetAmounts()
{
    // Besides the opening line, lines of kind ckRateChange keep their amounts.
    if (!SeriesBuffer().HasLines())
        return;
    TSeriesScheduleBuffer& b = SeriesBuffer();
    // Every line but the opening balance takes the regular amount.
    for (int i = 2; i <= b.LineCount(); ++i)
        if (TTransactionClass* line = b.LineAt(i); line->Kind != ckRateChange)
            SetLineAmount(*line, RegularAmount());
    Documents().MarkModified();
    ReCalc();
}

void TSeriesScheduleWindow::SetFixedRate()
{
    if (!SeriesBuffer().HasLines())
        return;
    SeriesBuffer().SetAllRates(static_cast<double>(RegularRate()));
    Documents().MarkModified();
    ReCalc();
}

QString TSeriesScheduleWindow::shown(int r, int c, const QString& stored)
{
    // The cell keeps the plain text and only its display is formatted: a stored "5.2500" in the
    // rate column shows as "5.2500%". Titles, the columns before the amount and texts that are not
    // numbers are shown as they are.
    if (r < 1 || c < kAmountColumn || stored.isEmpty())
        return stored;
    const std::optional<double> v = StoredNumber(stored);
    if (!v)
        return stored;
    return c == RateColumn() ? Rate(*v) : Money(*v);
}

platform::ui::CellLook TSeriesScheduleWindow::look(int r, int c)
{
    platform::ui::CellLook l;
    // Tests the stored text, where a negative number begins with a minus sign, so the colour does
    // not depend on how the user's currency format writes negatives.
    if (r >= 1 && c >= kAmountColumn && c != RateColumn() && sgCF_->cell(r, c).startsWith('-'))
        l.text = QColor(Qt::red);
    return l;
}

QString TSeriesScheduleWindow::hint(int r, int c)
{
    if (r < 1)
        return {};
    return QStringLiteral("   ") +
           (c == 0 ? qtr(N_("Double click for details...")) : qtr(N_("Right click for menu..."))) +
           QStringLiteral("\r\n") + qtr(N_("when 'All' year tab is selected."));
}

bool TSeriesScheduleWindow::editable(int r, int c)
{
    // The test c >= 0 keeps a negative RateColumn() from matching a cell index of -1. Row r can
    // stand for line r here because "All" has to be selected.
    return AllTabSelected() && r >= 1 && r <= SeriesBuffer().LineCount() &&
           (c == kDateColumn || c == kAmountColumn || (c == RateColumn() && c >= 0));
}

platform::ui::CellEditor TSeriesScheduleWindow::editor(int, int c)
{
    using platform::ui::CellEditor;
    if (c == kDateColumn) {
        CellEditor e(CellEditor::Date);
        e.dateFormat = dialog_ui::DisplayDateFormat();
        return e;
    }
    const bool rate = c == RateColumn();
    CellEditor e(CellEditor::Hosted);
    // The functions capture rate by value because they run after this method has returned.
    e.make = [rate](QWidget* parent) {
        auto* ed = NewNumEdit(parent, rate ? "coRateEdit" : "coAmountEdit",
                                        rate ? NumKind::Percent : NumKind::Amount);
        return static_cast<QWidget*>(ed);
    };
    // A cell that is empty or holds no number opens the editor at 0.
    e.load = [](QWidget* w, const QString& text) {
        static_cast<TcoNumEdit*>(w)->SetNumericValue(StoredNumber(text).value_or(0));
    };
    // The number of decimals matters: validate() compares texts, so an untouched value counts as
    // unchanged only if it comes back exactly as the cell held it.
    e.store = [rate](QWidget* w) {
        return Plain(static_cast<TcoNumEdit*>(w)->NumericValue(), rate ? 4 : 2);
    };
    return e;
}

// Remembers the date the line had, for validate() to put back when a date before the opening line
// is refused.
void TSeriesScheduleWindow::editStarting(int r, int c)
{
    if (c == kDateColumn)
        if (const TTransactionClass* line = SeriesBuffer().LineAt(viewOffset_ + r))
            editStartDate_ = line->Date;
}

platform::ui::Verdict TSeriesScheduleWindow::validate(int r, int c, QString& text)
{
    using platform::ui::Verdict;
    TTransactionClass* line = SeriesBuffer().LineAt(viewOffset_ + r);
    if (!line || !editable(r, c))
        return Verdict::RefuseQuietly;
    // A cell accepted as it was is no edit: the schedule is not worked out again.
    const QString before = sgCF_->cell(r, c);
    if (text == before)
        return Verdict::Accept;
    Documents().MarkModified();
    if (c == kDateColumn) {
        const QDate d = QDate::fromString(text, dialog_ui::DisplayDateFormat());
        if (!d.isValid())
            return Verdict::Refuse;
        const TDateTime day = dialog_ui::ToDateTime(d);
        // The opening line may move to another date, but a later line may not come before its day.
        // With the opening line on 15 March, 15 March is accepted and 14 March refused.
        if (viewOffset_ + r >= 2 && day < Day(SeriesBuffer().LineAt(1)->Date)) {
            platform::ui::ask(this, Box::Warning,
                              qtr(N_("Payment date is less than the Loan date,")) + QStringLiteral("\r\n") +
                                  qtr(N_("Please correct!")));
            line->Date = editStartDate_;
            // The user has just seen the reason, so the grid is told to refuse without a further
            // message.
            return Verdict::RefuseQuietly;
        }
        line->Date = day;
        gridEdited_ = true;
        return Verdict::Accept;
    }
    const std::optional<double> v = StoredNumber(text);
    // Amounts may be negative, up to 1e13 either way; a rate has to lie from 0 to 1000, both
    // included. The test for a finite value is needed because the parser accepts "inf" and "nan".
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e13 || (c == RateColumn() && (*v < 0 || *v > 1000)))
        return Verdict::Refuse;
    if (c == RateColumn())
        line->AnnualRate = *v;
    else
        SetLineAmount(*line, *v);
    // The line is changed but the results are not: they wait until the row changes, the page is
    // left or CommitOpenEdit runs.
    gridEdited_ = true;
    return Verdict::Accept;
}

// The flag is tested again when the queued call runs, because leaving the page or CommitOpenEdit
// may have worked the schedule out in the meantime; two quick row changes also lead to one
// calculation.
void TSeriesScheduleWindow::rowChanging(int, int)
{
    // The grid is still moving its current cell: the schedule is worked out again once it has.
    if (gridEdited_)
        QMetaObject::invokeMethod(
            this, [this] { platform::ui::guarded(this, [&] { if (gridEdited_) ReCalc(); }); }, Qt::QueuedConnection);
}

bool TSeriesScheduleWindow::key(QKeyEvent& event)
{
    if (!SeriesBuffer().HasLines())
        return false;
    // In a year view a key pressed without Ctrl brings the message instead of acting, while Ctrl
    // combinations pass through so that Ctrl+PgUp and Ctrl+PgDn still change the year.
    if (!AllTabSelected()) {
        if (event.modifiers() & Qt::ControlModifier)
            return false;  // the year keys
        RefuseInYearView();
        return true;
    }
    if (event.key() == Qt::Key_Insert) {
        InsertRow();
        return true;
    }
    if (event.key() == Qt::Key_Delete) {
        DeleteRow();
        return true;
    }
    return false;
}

bool TSeriesScheduleWindow::mouse(QMouseEvent& event, int r, int)
{
    if (!SeriesBuffer().HasLines() || event.type() != QEvent::MouseButtonPress)
        return false;
    if (RefuseInYearView())
        return true;
    if (event.button() == Qt::RightButton) {
        if (r >= 1 && r <= SeriesBuffer().LineCount()) {
            // The row is made current before the menu opens, because the menu's Insert Row and
            // Delete Row act on the current row; the column stays as it was.
            sgCF_->setCurrentCell(r, std::max(0, sgCF_->currentColIndex()));
            pmnuAdjust_->popup(event.globalPosition().toPoint());
        }
        return true;
    }
    return false;
}

// The inputs page prints the summary page, every other page the schedule report.
void TSeriesScheduleWindow::PrintClick()
{
    // An edit still open in a cell is stored and worked out first, so that the print includes it.
    CommitOpenEdit();
    FormToRec();
    PrintSeries(this, SeriesBuffer(), pages_->currentIndex() != 0);
}

void TSeriesScheduleWindow::LineDetail(int position)
{
    if (ShowLineDetails(this, SeriesBuffer(), position - 1)) ReCalc();
}

void TSeriesScheduleWindow::doubleClicked(int r, int c)
{
    if (!SeriesBuffer().HasLines() || RefuseInYearView())
        return;
    if (c == 0 && r >= 1 && r <= SeriesBuffer().LineCount())
        LineDetail(r);
}

Qt::Alignment TSeriesScheduleWindow::align(int r, int c)
{
    if (r == 0 || c == kDateColumn)
        return Qt::AlignCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}

// ---- documents and closing ----

void TSeriesScheduleWindow::CommitOpenEdit()
{
    if (sgCF_ && sgCF_->editing()) {
        // Storing the cell runs validate(), which may set gridEdited_. The schedule is then worked
        // out at once rather than on the next row change, since the callers go on to save, print,
        // copy or close.
        sgCF_->commitEdit();
        if (gridEdited_)
            platform::ui::guarded(this, [&] { ReCalc(); });
    }
}

void TSeriesScheduleWindow::BeginSave()
{
    // The edit is stored before the flags are set. savedWithInputs_ starts as false and turns true
    // if FormToRecord runs during the save; the documentCommitted handler then reads both flags.
    CommitOpenEdit();
    savedWithInputs_ = false;
    savePending_ = true;
}

// A cell edit still open becomes part of the schedule before the window goes, instead of being
// lost with the editor.
void TSeriesScheduleWindow::Closing() { CommitOpenEdit(); }
