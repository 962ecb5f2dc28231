/*
 * Shows the adjustable lines of a cash flow list in a modal grid and writes the edits back when
 * the user presses OK. SetUp copies the lines into buffer_, and both typing in a cell and the copy
 * dialogs change only that buffer; PopulateGrid redraws from it. The caller's list is reached
 * through source_ and is written in btnCloseClick alone, so Cancel leaves it as it was.
 * EditCashFlowAmounts and EditCashFlowRates are the ways in, and differ in the mode they set.
 */
#include "calculators/series/cashflow_adjust_form.h"

#include <cmath>
#include <string>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculators/amortization/copy_amount_form.h"
#include "calculators/amortization/copy_rate_form.h"
#include "core/common_win32.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/window_behaviour.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/app_info_xml.h"
#include "shell/window_utils_widgets.h"

using platform::ui::q;
using platform::ui::qtr;
namespace text = platform::text;

TfrmEditCashFlowRate::TfrmEditCashFlowRate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditCashFlowRate"));
    setWindowTitle(qtr(N_("Rate and Amount Adjust")));
    // The dialog is passed twice, as the parent widget and as the object that answers the grid's
    // questions through editable, align, editor and validate.
    tblAdjust_ = new platform::ui::StringGrid(this, this);
    tblAdjust_->setObjectName(QStringLiteral("tblAdjust"));
    tblAdjust_->setShape(2, 3, 1, 2);
    tblAdjust_->setBodyRowHeight(22);
    platform::ui::GridOptions options;
    options.rangeSelect = true;
    options.tabOutAtEnd = true;
    tblAdjust_->setOptions(options);
    tblAdjust_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tblAdjust_->setColumnFractions({0.34, 0.33, 0.33}, 23);
    auto button = [this](const char* name, int context) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one
        // would then take the Enter key from OK, which is made the default below.
        b->setAutoDefault(false);
        if (context) platform::ui::setHelpContext(b, context);
        return b;
    };
    btnCopy_ = button("btnCopy", 27);
    btnClose_ = button("btnClose", 0);
    btnCancel_ = button("btnCancel", 119);
    btnClose_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCopy_);
    buttons->addStretch();
    buttons->addWidget(btnClose_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tblAdjust_);
    layout->addLayout(buttons);
    // Both handlers run inside guarded, with the dialog as its owner, while Cancel goes straight
    // to reject because it does no work that could fail.
    connect(btnCopy_, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnCopyClick(); }); });
    connect(btnClose_, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnCloseClick(); }); });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    platform::ui::HelpService::installF1(this);
    resize(390, 320);  // wide enough for the full headers and four-digit years
}

// Keeps the pointer as well as copying the lines, so the list must outlive the dialog. A null
// source gives an empty grid, and OK then writes nothing.
void TfrmEditCashFlowRate::SetUp(std::vector<TCashFlowRateClass>* source, int periodsPerYear, bool periodic,
                                 bool ratesMode)
{
    source_ = source;
    buffer_.SetUp(source ? *source : std::vector<TCashFlowRateClass>{}, periodsPerYear, periodic, ratesMode);
    PopulateGrid();
}

// The buttons get their captions here and not in the constructor, so the texts are looked up each
// time the dialog is shown.
void TfrmEditCashFlowRate::showEvent(QShowEvent* event)
{
    setWindowTitle(qtr(N_("Rate and Amount Adjust")));
    btnCopy_->setText(qtr(N_("Copy")));
    btnClose_->setText(qtr(N_("OK")));
    btnCancel_->setText(qtr(N_("&Cancel")));
    PopulateGrid();
    QDialog::showEvent(event);
}

void TfrmEditCashFlowRate::AssignHeaderStrings()
{
    tblAdjust_->setCell(0, 0, qtr(N_("Payment Number")));
    tblAdjust_->setCell(0, 1, qtr(N_("Date")));
    tblAdjust_->setCell(0, 2, buffer_.RatesMode ? qtr(N_("Initial Rate:")) : qtr(N_("Amount")));
}

QString TfrmEditCashFlowRate::ValueText(int index) const
{
    const double v = buffer_.LineValue(index);
    return q(text::formatFloat(buffer_.RatesMode ? "#,##0.0000" : "#,##0.00", v));
}

// Grid row 0 is the header, so line j of the buffer stands in row j + 1; validate and btnCopyClick
// take the 1 off again. A date that is not finite leaves its cell empty.
void TfrmEditCashFlowRate::PopulateGrid()
{
    tblAdjust_->setRowCount(buffer_.LineCount() + 1);
    tblAdjust_->clearBody();
    AssignHeaderStrings();
    for (int j = 0; j < buffer_.LineCount(); ++j) {
        const TCashFlowRateRec& line = *buffer_.GetLine(j);
        QString day;
        if (std::isfinite(line.Date)) day = q(text::formatDateTime(Masks().DateFormat(true), std::floor(line.Date)));
        tblAdjust_->setRow(j + 1, {q(line.Label), day, ValueText(j)});
    }
    SetGridBanding(*tblAdjust_, AppInfo && AppInfo->ReadBool("CommonProperties", "ShowAlternatecolorGird", false),
                   AppInfo && AppInfo->ReadBool("CommonProperties", "HasSkinned", false));
}

// Only the value column of a listed line can be edited, and only while its cell holds text.
bool TfrmEditCashFlowRate::editable(int r, int c)
{
    return c == 2 && r >= 1 && r <= buffer_.LineCount() && !tblAdjust_->cell(r, c).isEmpty();
}

Qt::Alignment TfrmEditCashFlowRate::align(int r, int c)
{
    if (r == 0 || c < 2) return Qt::AlignCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}

platform::ui::CellEditor TfrmEditCashFlowRate::editor(int, int) { return platform::ui::CellEditor(platform::ui::CellEditor::Text, 20); }

platform::ui::Verdict TfrmEditCashFlowRate::validate(int r, int c, QString& typed)
{
    if (c != 2 || r < 1 || r > buffer_.LineCount()) return platform::ui::Verdict::RefuseQuietly;
    const std::string plain = typed.trimmed().toStdString();
    if (plain.empty()) return platform::ui::Verdict::RefuseQuietly;
    // Read as the cells are written, in the user's format; not a number there (letters, "7.25" where the
    // decimal separator is a comma): the user is told so and the line keeps its value.
    const double v = ParseDisplayedNumber(plain, text::current());
    // The size limit applies to both signs: 999,999,999,999 is taken, while 1,000,000,000,000 is
    // refused.
    if (!std::isfinite(v) || std::fabs(v) >= 1e12) return platform::ui::Verdict::Refuse;
    buffer_.SetLineValue(r - 1, v);
    // The accepted text is replaced by the buffer's own formatting, so a typed 7.5 becomes 7.5000
    // in rates mode and 7.50 for amounts, with the user's separators.
    typed = ValueText(r - 1);
    return platform::ui::Verdict::Accept;
}

void TfrmEditCashFlowRate::btnCopyClick()
{
    const int row = tblAdjust_->currentRowIndex();
    // With the header or no row current, the first line supplies the starting value, and LineValue
    // gives 0 when there are no lines.
    const double value = buffer_.LineValue(row >= 1 ? row - 1 : 0);
    if (buffer_.RatesMode) {
        TfrmCopyRate dialog(this);
        // The range offered is in schedule line numbers, not grid rows. With one line a year the
        // last number can be far larger than the count of rows shown.
        dialog.SetValues(buffer_.CopyStart, buffer_.LastLineNumber(), value);
        if (dialog.exec() == QDialog::Accepted)
            buffer_.CopyRateRange(dialog.GetCopyFrom(), dialog.GetCopyTo(), dialog.GetRate());
    } else {
        TfrmCopyAmount dialog(this);
        dialog.SetValues(buffer_.CopyStart, buffer_.LastLineNumber(), 0, value);
        if (dialog.exec() == QDialog::Accepted)
            buffer_.CopyAmountRange(dialog.GetCopyFrom(), dialog.GetCopyTo(), dialog.GetAnnualIncrease(),
                                    dialog.GetAmount());
    }
    // Redrawn after a cancelled copy too, which is harmless because the buffer has not changed.
    PopulateGrid();
}

void TfrmEditCashFlowRate::btnCloseClick()
{
    // Written before accept, so the caller's list is already up to date when exec returns.
    if (source_) buffer_.ApplyToSource(*source_);
    accept();
}

namespace {

// Blocks until the dialog is closed. True means that OK was pressed, not that a value differs.
bool Edit(QWidget* owner, std::vector<TCashFlowRateClass>& list, int periodsPerYear, bool periodic, bool rates)
{
    TfrmEditCashFlowRate dialog(owner);
    dialog.SetUp(&list, rates ? 0 : periodsPerYear, periodic, rates);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

bool EditCashFlowAmounts(QWidget* owner, std::vector<TCashFlowRateClass>& list, int periodsPerYear, bool periodic)
{
    return Edit(owner, list, periodsPerYear, periodic, false);
}

bool EditCashFlowRates(QWidget* owner, std::vector<TCashFlowRateClass>& list, bool periodic)
{
    return Edit(owner, list, 0, periodic, true);
}
