// The depreciation windows' shared half.
#include "calculators/depreciation_business/depreciation_window.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/common_types_texts.h"
#include "core/masks_unit.h"
#include "documents/document_frame.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/common_text_ui.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"
#include "shell/page_printing.h"

using platform::ui::q;
using platform::ui::qtr;

// Lays one caption, value and note triple per row into rowsBox, sized from the scroll area's
// viewport, and returns the number of columns used. With a pool whose hidden triples have exactly
// this layout, those labels get new texts; otherwise the grid is built anew. Passing null for pool
// rebuilds each time.
int ShowDepreciationSchedule(QScrollArea& scroll, QWidget& rowsBox, const TDepreciationRows& rows,
                             std::vector<TDisplayLabelRec>& labels, TDepreciationLabelPool* pool)
{
    constexpr int kRowHeight = 18;
    const int width = std::max(200, scroll.viewport()->width());
    const int count = static_cast<int>(rows.size());
    // Two columns when one would need to scroll and the window is wide enough for two.
    const bool two = count * (kRowHeight + 3) + 3 > scroll.viewport()->height() && width >= 440;
    int columns = two ? 2 : 1;
    // Rows are rounded up to full lines of 21 pixels plus 3. Example: 11 rows in one column need
    // 234 pixels, so a viewport 500 wide and 200 high gets two columns, 6 lines and a height of
    // 129.
    const int height = (count + columns - 1) / columns * (kRowHeight + 3) + 3;
    rowsBox.resize(width, height);
    const int columnWidth = std::min(width - 8, two ? width / 2 - 8 : 400);
    // The year takes 44 pixels and the two amounts share the rest. In the 500 wide example
    // columnWidth is 242, which gives second 99 and third 95; the 4 pixels taken off third keep
    // the triple inside its column.
    const int first = 44, second = (columnWidth - first) / 2, third = columnWidth - first - second - 4;
    // Everything the placing of the triples depends on.
    const std::array<int, 9> layout = {count, columns, rowsBox.width(), rowsBox.height(), kRowHeight,
                                       columnWidth, third, second, first};
    // The count of labels is compared as well as the layout, and an empty pool never counts as a
    // match, so a schedule without rows goes through the build.
    const bool reuse = pool && pool->layout == layout && pool->labels.size() == static_cast<std::size_t>(count) &&
                       !pool->labels.empty();
    if (reuse) {
        labels = std::move(pool->labels);
        columns = pool->columns;
    } else {
        if (pool)
            pool->labels.clear();  // the children are rebuilt below
        BuildDisplayLabelGrid(rowsBox, count, kRowHeight, columns, &labels, columnWidth, third, second, first);
    }
    if (pool) {
        // A vector that was moved from has no guaranteed content, so it is emptied explicitly. The
        // layout stored here describes the triples now in labels; it is still right when
        // ClearDepreciationSchedule hands them back to the pool.
        pool->labels.clear();
        pool->layout = layout;
        pool->columns = columns;
    }
    for (std::size_t i = 0; i < labels.size() && i < rows.size(); ++i) {
        labels[i].caption->setText(QString::fromStdString(rows[i].YearText));
        labels[i].value->setText(QString::fromStdString(platform::text::format("%.2m", {rows[i].Depreciation})));
        labels[i].value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels[i].note->setText(QString::fromStdString(platform::text::format("%.2m", {rows[i].Basis})));
        labels[i].note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Pooled labels were hidden explicitly, and Qt keeps such a widget hidden until show() is
    // called on it.
    if (reuse)
        for (const TDisplayLabelRec& t : labels)
            for (QLabel* l : {t.caption, t.value, t.note})
                l->show();
    return columns;
}

// Takes the schedule off the screen. With a pool the labels are hidden and kept for the next
// showing; without one the children of rowsBox are deleted.
void ClearDepreciationSchedule(QWidget& rowsBox, std::vector<TDisplayLabelRec>& labels, TDepreciationLabelPool* pool)
{
    if (pool) {
        // Nothing shown is left as it is: the triples a pool holds are already hidden.
        if (labels.empty())
            return;
        for (const TDisplayLabelRec& t : labels)
            for (QLabel* l : {t.caption, t.value, t.note})
                l->hide();
        // The early return above matters here: a second clear in a row would otherwise overwrite
        // the pooled triples with an empty list, and the hidden labels would stay in rowsBox with
        // nothing pointing to them.
        pool->labels = std::move(labels);
        labels.clear();
        return;
    }
    // The records point to children of rowsBox, so they go before the widgets do. The loop deletes
    // from a list findChildren has already returned, so removing children does not disturb it.
    labels.clear();
    for (QWidget* child : rowsBox.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    rowsBox.update();
}

// The result keeps a pointer to metrics, so the caller's object must live until the pages are
// built. The structure's own default font is what the settings lookup starts from, and the paper
// width keeps its default.
TDepPrintSettings DepPrintSettingsOfStore(const platform::print::TextMetrics& metrics)
{
    TDepPrintSettings ps;
    ps.Metrics = &metrics;
    const TPrinterFont font = PrinterFontOfSettings({ps.FontName, ps.FontSize});
    ps.FontName = font.name;
    ps.FontSize = font.size;
    return ps;
}

// A day that is infinite, not a number, or 3,000,000 days or more from zero leaves the field
// showing what it had.
void ShowDay(QDateEdit* field, TDateTime day)
{
    if (std::isfinite(day) && std::fabs(day) < 3e6)
        field->setDate(platform::ui::ToQDate(day));
}

// Cuts toward zero, so 65.9 gives 65. The clamp comes before the cast because converting a
// floating value outside the target's range is undefined; 40000 gives 32767.
int16_t WholePercent(long double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int16_t>(std::clamp(std::trunc(value), -32768.0L, 32767.0L));
}

void CountryPercentFormat(TcoNumEdit& edit)
{
    if (Masks().IsUnitedStates())
        return;
    // A local copy, so the shared mask keeps its own digits and decimals.
    TNumberFormatRec percent = Masks().PercentFormat;
    percent.Digits = 3;
    // The calculation takes the whole percent: decimals shown beside it would be a figure it never uses, and
    // a field without them takes "65.5" and "65,5" alike as 65, as it does in the United States.
    percent.Decimals = 0;
    CopyNumberFormat(edit, percent);
}

// Gathers what the depreciation windows declare alike. The hooks that need a live window (asset
// text, the check before saving, autosave) are added by the TDepreciationWindow constructor.
TDocumentDeclaration DepreciationDeclaration(const char* className, const QString& title, QSize designSize,
                                             std::string typeName, int help, QString saveAsHint)
{
    return {.className = className,
            .title = title,
            .designSize = designSize,
            .typeName = std::move(typeName),
            .help = help,
            .fileMenu = {.caption = qtr("File"),
                         .openName = "mnuOpen",
                         .saveAsHint = std::move(saveAsHint),
                         .separatorName = QStringLiteral("mniLine9"),
                         .afterSaveAs = [](QMenu* file) { file->addSeparator(); }},
            .preferencesCaption = qtr("Preference&s"),
            // A document's caption is the title and its name, without the window's number.
            .documentTitle = title,
            .sayUnreadableLastCalc = false,
            .startCaption = TStartCaption::Title};
}

// Without a settings store the buffer keeps its values. Stored numbers are clamped before they are
// narrowed: a business use of 70000 becomes 100, where a bare cast to 16 bits would give 4464.
void ApplyDepreciationGlobals(TbufMACRS& buffer)
{
    if (!AppInfo)
        return;
    const int method = AppInfo->ReadInteger("CommonProperties", "MACRSDeprecionMthdText", 1);
    const int use = AppInfo->ReadInteger("CommonProperties", "MACRSBusinessUsePctText", 0);
    const int convention = AppInfo->ReadInteger("CommonProperties", "MACRSIRSConventionText", 0);
    buffer.GlobalDefaults(std::clamp(method, 0, 2), static_cast<int16_t>(std::clamp(use, 0, 100)),
                          std::clamp(convention, 0, 2));
}

void ApplyDepreciationGlobals(TbufClassicDep& buffer)
{
    if (!AppInfo)
        return;
    const bool db = buffer.Method() == TClassicMethod::DecliningBalance;
    // Declining balance reads the acceleration; the other methods read the same business use
    // setting as MACRS. The buffer's present percentage is the default, so a missing setting does
    // not replace it with zero.
    const int v = AppInfo->ReadInteger("CommonProperties", db ? "AccelPctText" : "MACRSBusinessUsePctText",
                                       buffer.Data().Percent);
    buffer.GlobalDefaults(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
}

// Runs load and returns true when it succeeds. False means the load was refused and RefusalReason
// has a text for this file; a refusal without one is thrown on unchanged, as is any other kind of
// exception.
bool LoadDepreciationDocument(const std::string& path, const std::function<void()>& load)
{
    try {
        load();
    } catch (const EDepreciation&) {
        // Where the file says more than "another kind", the commands say that instead.
        if (!docframe::RefusalReason(path).empty())
            return false;
        throw;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
TDepreciationWindow::TDepreciationWindow(QWidget* owner, TDocumentDeclaration declaration)
    : TDocumentCalculatorBase(owner, [&] {
          // This lambda runs before the base class is constructed, so the hooks only store the
          // window's pointer and must not be called until it is built. The asset field is
          // therefore looked up by name at each call, with an empty text when there is none.
          declaration.assetText = [this] {
              const auto* asset = findChild<QLineEdit*>(QStringLiteral("oedAsset"));
              return asset ? asset->text().toStdString() : std::string();
          };
          // Only a calculated schedule is a document.
          declaration.fileMenu.beforeSave = [this] {
              // The form is read first so that the check judges the inputs on the screen, not
              // those of the last reading. Raising 303 stops the save.
              FormToRecord();
              if (!ScheduleCalculated())
                  RaiseDepreciationError(303);
          };
          declaration.autosaveNow = [this] { return ScheduleCalculated(); };
          declaration.documentIsCalculated = true;
          return std::move(declaration);
      }())
{
}

TDepreciationWindow::~TDepreciationWindow() = default;

// Created on the first call and without a parent: the caller has to place it in the window.
// setWidget gives rows_ to the scroll area, and rows_ stays null until then, which ClearSchedule
// and ShowSchedule check.
QScrollArea* TDepreciationWindow::ScheduleBox()
{
    if (!scroll_) {
        scroll_ = new QScrollArea;
        scroll_->setObjectName(QStringLiteral("ScrollBox1"));
        scroll_->setFrameShape(QFrame::NoFrame);
        rows_ = new QWidget;
        rows_->setObjectName(QStringLiteral("ScheduleRows"));
        scroll_->setWidget(rows_);
    }
    return scroll_;
}

// Builds two sets of headings, lYear1 to lBasis2, one for each possible column. They start hidden
// and have no layout; PlaceHeadings finds them by these names and positions them.
QWidget* TDepreciationWindow::HeadingRow()
{
    if (!headings_) {
        headings_ = new QWidget;
        headings_->setObjectName(QStringLiteral("ScheduleHeadings"));
        for (int g = 1; g <= 2; ++g)
            for (auto [stem, text] : {std::pair{"lYear", N_("Year")}, std::pair{"lAmount", N_("Depreciation")},
                                      std::pair{"lBasis", N_("Adjusted Basis")}}) {
                auto* l = new QLabel(qtr(text), headings_);
                l->setObjectName(QString::fromLatin1(stem) + QString::number(g));
                l->setAlignment((stem[1] == 'Y' ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
                l->hide();
            }
        headings_->setFixedHeight(headings_->fontMetrics().height() + 4);
    }
    return headings_;
}

void TDepreciationWindow::PlaceHeadings(int columns)
{
    if (!headings_ || labels_.empty())
        return;
    // Each set sits over the labels of the first triple of its column: the rows fill a line of columns from
    // left to right, so triple g heads column g.
    for (int g = 0; g < 2; ++g) {
        // With one column the second set is hidden; so it is when there is no second triple to
        // stand over.
        const bool shown = g < columns && static_cast<std::size_t>(g) < labels_.size();
        const TDisplayLabelRec* triple = shown ? &labels_[static_cast<std::size_t>(g)] : nullptr;
        const QLabel* over[] = {triple ? triple->caption : nullptr, triple ? triple->value : nullptr,
                                triple ? triple->note : nullptr};
        const char* stems[] = {"lYear", "lAmount", "lBasis"};
        for (int k = 0; k < 3; ++k) {
            auto* h = headings_->findChild<QLabel*>(QString::fromLatin1(stems[k]) + QString::number(g + 1));
            if (!h)
                continue;
            if (!shown) {
                h->hide();
                continue;
            }
            // Headings and rows have different parents, so the position is converted through the
            // window. Both must already be inside it, as mapTo needs an ancestor. Only the
            // horizontal position is used.
            const QPoint at = headings_->mapFrom(this, over[k]->mapTo(this, QPoint(0, 0)));
            h->setGeometry(at.x(), 0, over[k]->width(), headings_->height());
            h->show();
        }
    }
}

QPushButton* TDepreciationWindow::AddButton(QBoxLayout* box, const char* name, const QString& caption,
                                            const QString& hint, int help, std::function<void()> command)
{
    return AddCommandButton(box, this, name, caption, hint, help, std::move(command));
}

// The buttons trigger the menu's own actions, so saving passes the same check for a calculated
// schedule. The actions are looked up once, here: a button whose action does not exist yet stays
// unconnected.
void TDepreciationWindow::ConnectDocumentButtons(QPushButton* save, QPushButton* open)
{
    const TDocumentCommands::FileItems& items = Documents().FileMenuItems();
    for (auto [button, action] : {std::pair{save, items.save.data()}, std::pair{open, items.open.data()}}) {
        if (button && action)
            connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }
}

void TDepreciationWindow::WatchInput(TcoNumEdit* edit)
{
    connect(edit, &TEzNumEd::OnChange, this, [this] { InputChanged(); });
}

void TDepreciationWindow::RefuseBusinessUseAbove100(TcoNumEdit* edit)
{
    platform::ui::onLeave(this, edit, [this, edit] {
        if (!(edit->NumericValue() > 100))
            return false;
        platform::ui::ask(this, platform::ui::Box::Warning, qtr("'Business Use' must be between 1% and 100% inclusive."));
        edit->SetNumericValue(100);
        return true;
    });
}

// Picks the change signal by the field's actual type; a widget of another kind is left unwatched.
// Switching between two watched radio buttons reports twice, and the second clear finds nothing
// left to hide.
void TDepreciationWindow::WatchInput(QWidget* field)
{
    if (auto* e = qobject_cast<QLineEdit*>(field))
        connect(e, &QLineEdit::textChanged, this, [this] { InputChanged(); });
    else if (auto* d = qobject_cast<QDateEdit*>(field))
        connect(d, &QDateEdit::dateChanged, this, [this] { InputChanged(); });
    else if (auto* c = qobject_cast<QComboBox*>(field))
        connect(c, &QComboBox::currentIndexChanged, this, [this] { InputChanged(); });
    else if (auto* b = qobject_cast<QAbstractButton*>(field))
        connect(b, &QAbstractButton::toggled, this, [this] { InputChanged(); });
}

void TDepreciationWindow::InputChanged()
{
    // Filling the fields from the record also sends change signals, which must not wipe the
    // schedule.
    if (IsFilling())
        return;
    ClearSchedule();
    TDocumentCalculatorBase::InputChanged();
}

// Clears only the display, leaving the hidden triples in pool_; the calculated rows are not
// touched.
void TDepreciationWindow::ClearSchedule()
{
    if (rows_)
        ClearDepreciationSchedule(*rows_, labels_, &pool_);
}

// Returns the columns shown, or 0 when there is no schedule box or no current schedule.
int TDepreciationWindow::ShowSchedule()
{
    if (!rows_)
        return 0;
    // Clearing first moves the labels on display into the pool, where ShowDepreciationSchedule can
    // pick them up again.
    ClearSchedule();
    if (!ScheduleCalculated())
        return 0;
    const int columns = ShowDepreciationSchedule(*scroll_, *rows_, ScheduleRows(), labels_, &pool_);
    PlaceHeadings(columns);
    return columns;
}

// Reads the form before asking for the text, so that what is copied answers to the inputs on the
// screen.
void TDepreciationWindow::btnCopyClick()
{
    FormToRecord();
    platform::ui::Clipboard::setText(CopyText(windowTitle().toStdString()));
}

void TDepreciationWindow::btnPrintClick()
{
    FormToRecord();
    // Declared before the pages are made because the print settings point to it.
    platform::print::QtTextMetrics metrics;
    PrintPages(this, PrintedPages(windowTitle().toStdString(), DepPrintSettingsOfStore(metrics)));
}

void TDepreciationWindow::resizeEvent(QResizeEvent* event)
{
    TDocumentCalculatorBase::resizeEvent(event);
    // The column count and widths depend on the viewport, so the schedule is laid out again. A
    // change of height alone that keeps the column count gives the same layout, and the labels are
    // reused.
    platform::ui::guarded(this, [this] { ShowSchedule(); });
}
