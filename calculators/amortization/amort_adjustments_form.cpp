/*
 * Puts the adjustment entries of TAdjustments into a modal grid and takes the user's edits back.
 * Setup loads the core and shapes the grid, ShowGrid paints the entries, and the grid calls the
 * hooks here to pick an editor and to commit a value. Edits and copies change the core's entries;
 * the schedule lines are written when OK finds the dates in order. The nine columns are three
 * groups of period, date and value, so column / 3 is the group and column % 3 the role, and the
 * hooks depend on that layout. Setup has to run before the dialog is shown.
 */
#include "calculators/amortization/amort_adjustments_form.h"

#include <cmath>

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/dialog_helpers.h"
#include "calculators/amortization/copy_amount_form.h"
#include "calculators/amortization/copy_rate_form.h"
#include "platform/intl.h"
#include "shell/app_info_xml.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/ez_num_ed.h"
#include "shell/window_utils_widgets.h"

using namespace dialog_ui;
using platform::ui::Box;

namespace {

// The adjustments' section of the amortization help page.
constexpr int kHelpTopic = 5890;
// Indexed by kind like kCaptions, so both must keep the order of akRegularPayments to
// akAccrualRates. Setup translates the picked text with qtr.
constexpr const char* kValueHeaders[4] = {N_("Payment"), N_("Extra Pmt"), N_("Rate"), N_("Accrual Rate")};
constexpr const char* kCaptions[4] = {N_("Adjust Regular Payments"), N_("Adjust Extra Payments"),
                                      N_("Adjust Periodic Rates"), N_("Adjust Accrual Rates")};
// The editors of the date and value columns of the three groups.
constexpr const char* kDateEditors[3] = {"dtDate1", "dtDate2", "Date3"};
// Indexed by group, not by kind: the value editor of column 5 is coAmount2, since 5 / 3 is 1.
constexpr const char* kValueEditors[3] = {"coAmount1", "coAmount2", "coAmount3"};

QString ValueText(long double v) { return q(platform::text::formatFloat("#,##0.00", v)); }

}  // namespace

TcbPaymentsDetail::TcbPaymentsDetail() { TransferRec.Info = _("Please use the [Tab] key to move cursor"); }

TfrmAdjustments::TfrmAdjustments(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAdjustments"));
    sgAdjustments_ = new platform::ui::StringGrid(this, this);
    sgAdjustments_->setObjectName(QStringLiteral("sgAdjustments"));
    sgAdjustments_->setShape(2, 9, 1, 0);
    sgAdjustments_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    platform::ui::GridOptions options;
    options.tabCellToCell = true;
    options.boldCurrent = false;
    sgAdjustments_->setOptions(options);
    // Period, Date and value of each of the three groups, of the width less the scroll bar.
    sgAdjustments_->setColumnFractions({0.07, 0.124, 0.14, 0.07, 0.124, 0.14, 0.07, 0.124, 0.14}, 22);
    // Without AppInfo both banding settings count as off.
    const bool band = AppInfo && AppInfo->ReadBool("CommonProperties", "ShowAlternateColor", false);
    SetGridBanding(*sgAdjustments_, band, AppInfo && AppInfo->ReadBool("CommonProperties", "ShowAlternatecolorGird", false));

    lInfo_ = new QLabel(this);
    lInfo_->setObjectName(QStringLiteral("lInfo"));
    auto* ok = new QPushButton(qtr(N_("OK")), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(qtr(N_("&Cancel")), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* copy = new QPushButton(qtr(N_("Copy")), this);
    copy->setObjectName(QStringLiteral("btnCopy"));
    auto* help = new QPushButton(qtr(N_("&Help")), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    platform::ui::setHelpContext(ok, 381);
    platform::ui::setHelpContext(cancel, 119);
    platform::ui::setHelpContext(copy, 27);
    platform::ui::setHelpContext(help, 24);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lInfo_, 1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(copy);
    buttons->addWidget(help);
    auto* v = new QVBoxLayout(this);
    v->addWidget(sgAdjustments_, 1);
    v->addLayout(buttons);
    resize(860, 440);  // wide enough for labels such as "113/10" and four-digit years

    // fn is copied into the slot because guard's own argument is gone by the time of the click.
    auto guard = [this](auto fn) { return [this, fn] { platform::ui::guarded(this, fn); }; };
    connect(ok, &QPushButton::clicked, this, guard([this] { btnOKClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(copy, &QPushButton::clicked, this, guard([this] { btnCopyClick(); }));
    connect(help, &QPushButton::clicked, this, [] { platform::ui::HelpService::instance().showContext(kHelpTopic); });
    platform::ui::setHelpContext(this, kHelpTopic);
    platform::ui::HelpService::installF1(this);
}

// The core goes first: it supplies the row count and the entries, and when it raises on a missing
// or empty list the form's title and grid stay as they were.
void TfrmAdjustments::Setup(TTransactionsList* lines, std::uint8_t kind, int periodsPerYear, int selectedNumber,
                            bool periodic)
{
    core_.Setup(lines, kind, periodsPerYear, selectedNumber, periodic);
    // The kind indexes two tables of four texts, so a value above 3 falls back to regular
    // payments.
    kind_ = kind < 4 ? kind : static_cast<std::uint8_t>(akRegularPayments);
    periodic_ = periodic;
    ppy_ = std::max(1, periodsPerYear);
    setWindowTitle(qtr(kCaptions[kind_]));
    lInfo_->setText(q(buffer_.TransferRec.Info.substr(0, 255)));
    sgAdjustments_->setShape(core_.RowCount(), 9, 1, 0);
    for (int g = 0; g < 3; ++g) {
        sgAdjustments_->setCell(0, g * 3, qtr(N_("Period")));
        sgAdjustments_->setCell(0, g * 3 + 1, qtr(N_("Date")));
        sgAdjustments_->setCell(0, g * 3 + 2, qtr(kValueHeaders[kind_]));
    }
    ShowGrid();
    // Row 1 is the first data row. The periodic grid of regular payments starts on the date, the
    // others on the first value column.
    sgAdjustments_->setCurrentCell(1, kind_ == akRegularPayments && periodic_ ? 1 : 2);
    sgAdjustments_->setFocus();
}

int TfrmAdjustments::Execute(TTransactionsList* lines, std::uint8_t kind, int periodsPerYear, int selectedNumber,
                             bool periodic)
{
    Setup(lines, kind, periodsPerYear, selectedNumber, periodic);
    return exec();
}

// Entry row r goes to grid row r + 1, below the header. A text's column follows only from its
// place in the list.
void TfrmAdjustments::ShowGrid()
{
    for (std::size_t r = 0; r < core_.Entries.size(); ++r) {
        QStringList texts;
        for (const TAdjustmentEntry& e : core_.Entries[r])
            for (const std::string& t : core_.CellTexts(e))
                texts << q(t);
        sgAdjustments_->setRow(static_cast<int>(r) + 1, texts);
    }
    sgAdjustments_->refresh();
}

// Row 2, column 7 is Entries[1][2]. The header, a cell out of range and an empty position give
// null, and the editing hooks and Copy rely on that null to leave such cells alone. The pointer
// leads into the core's vectors, so it must not be kept across a Setup.
TAdjustmentEntry* TfrmAdjustments::EntryAt(int r, int c)
{
    if (r < 1 || c < 0 || c > 8 || static_cast<std::size_t>(r - 1) >= core_.Entries.size())
        return nullptr;
    TAdjustmentEntry& e = core_.Entries[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c / 3)];
    return e.Period < 0 ? nullptr : &e;
}

bool TfrmAdjustments::fixedCell(int r, int c) { return r == 0 || c % 3 == 0 || (!periodic_ && c % 3 == 1); }

// Beyond what fixedCell rules out, this refuses positions without an entry, such as the unused
// groups of a last row.
bool TfrmAdjustments::editable(int r, int c)
{
    if (!EntryAt(r, c))
        return false;
    return c % 3 == 2 || (c % 3 == 1 && periodic_);
}

Qt::Alignment TfrmAdjustments::align(int r, int c)
{
    if (r == 0 || c % 3 != 2)
        return Qt::AlignCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}

// The lambdas capture the day or the value rather than the entry pointer, and load ignores the
// grid's text: editing starts from the stored value, not from its two-decimal display.
platform::ui::CellEditor TfrmAdjustments::editor(int r, int c)
{
    using platform::ui::CellEditor;
    const TAdjustmentEntry* entry = EntryAt(r, c);
    if (!entry || c % 3 == 0)
        return {};
    CellEditor e(CellEditor::Hosted);
    const int group = c / 3;
    if (c % 3 == 1) {
        const TDateTime day = entry->Date;
        e.make = [group, day](QWidget* parent) -> QWidget* { return NewDatePicker(parent, kDateEditors[group], day); };
        e.load = [day](QWidget* w, const QString&) { static_cast<QDateEdit*>(w)->setDate(ToQDate(day)); };
        // The date travels to validate as a whole day number in text; format 'f' keeps it free of
        // an exponent.
        e.store = [](QWidget* w) { return QString::number(ToDateTime(static_cast<QDateEdit*>(w)->date()), 'f', 0); };
        e.editorKeys = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
        return e;
    }
    const bool rates = kind_ == akPeriodicRates || kind_ == akAccrualRates;
    const long double value = entry->Value;
    e.make = [group, rates](QWidget* parent) -> QWidget* {
        return NewNumEdit(parent, kValueEditors[group], rates ? NumKind::Percent : NumKind::Amount);
    };
    e.load = [value](QWidget* w, const QString&) { static_cast<TcoNumEdit*>(w)->SetNumericValue(value); };
    e.store = [](QWidget* w) {
        // Seventeen significant digits carry a double through text and back exactly, so validate
        // receives the number the input held.
        return QString::number(static_cast<double>(static_cast<TcoNumEdit*>(w)->NumericValue()), 'g', 17);
    };
    return e;
}

platform::ui::Verdict TfrmAdjustments::validate(int r, int c, QString& text)
{
    using platform::ui::Verdict;
    TAdjustmentEntry* entry = EntryAt(r, c);
    if (!entry)
        return Verdict::RefuseQuietly;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e13)
        return Verdict::Refuse;
    if (c % 3 == 1) {
        // Drops any time of day. The order of the dates is not checked here but on OK, so dates
        // may cross while several are being edited.
        entry->Date = std::floor(v);
        text = q(core_.CellTexts(*entry)[1]);
    } else {
        // SetValue must see the entry's old value to find the later entries that showed the same
        // rate, so the value is not assigned beforehand.
        const bool others = core_.SetValue(*entry, v);
        text = ValueText(entry->Value);
        // The cell being committed takes its text from the grid; the entries after it are written here.
        if (others)
            QTimer::singleShot(0, this, [this] { ShowGrid(); });
    }
    return Verdict::Accept;
}

// The range offered runs from the current entry's period, or 1 on an empty position, to the last
// line's number. CopyValue changes nothing when it refuses a range, so the grid is repainted only
// after a success.
void TfrmAdjustments::btnCopyClick()
{
    const int r = sgAdjustments_->currentRowIndex(), c = sgAdjustments_->currentColIndex();
    const TAdjustmentEntry* entry = EntryAt(r, c);
    const int from = entry ? entry->Period : 1;
    int copyFrom = 0, copyTo = 0;
    long double value = 0;
    double increase = 0;
    bool rangeOk = false;
    if (kind_ == akRegularPayments || kind_ == akExtraPayments) {
        TfrmCopyAmount dialog(this);
        dialog.SetValues(from, core_.LineCount() - 1, 0, entry ? static_cast<double>(entry->Value) : 0);
        if (dialog.exec() != QDialog::Accepted)
            return;
        copyFrom = dialog.GetCopyFrom();
        copyTo = dialog.GetCopyTo();
        value = dialog.GetAmount();
        increase = dialog.GetAnnualIncrease();
        rangeOk = core_.CopyValue(copyFrom, copyTo, value, increase);
        if (!rangeOk)
            platform::ui::ask(this, Box::Error, qtr(N_("'Copy From' and/or 'Copy To' are not within the range")));
    } else {
        TfrmCopyRate dialog(this);
        dialog.SetValues(from, core_.LineCount() - 1, 0);
        if (dialog.exec() != QDialog::Accepted)
            return;
        rangeOk = core_.CopyValue(dialog.GetCopyFrom(), dialog.GetCopyTo(), dialog.GetRate(), 0);
        if (!rangeOk)
            platform::ui::ask(this, Box::Error, qtr(N_(" 'Copy From' and/or 'Copy To' are not within the range.")));
    }
    if (rangeOk)
        ShowGrid();
}

// Dates that run backwards keep the dialog open with its entries, and no line is touched. Apply
// precedes accept so that the caller finds the lines written and FirstChangedLine set when exec
// returns.
void TfrmAdjustments::btnOKClick()
{
    const std::string error = core_.CheckDateOrder();
    if (!error.empty()) {
        platform::ui::ask(this, Box::Error, q(error));
        return;
    }
    core_.Apply();
    accept();
}
