/*
 * Moves report fonts between the document's record and Qt, and builds the widgets the layout
 * windows share. The frame fills a window's controls on showEvent and reads them back in
 * btnOKClick before it accepts, so EditLayout copies values out only after TakeValues has run.
 * ChooseReportFont converts the record with ToQFont for the dialog and returns through ToFontRec,
 * with the starting record as the base for what QFont does not carry.
 */
#include "cashflow/qledger_layout_support.h"

#include <algorithm>
#include <cmath>

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QTextOption>

#include "cashflow/qledger_calc_support.h"
#include "core/globals_qledger.h"
#include "core/masks_unit.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/help_service.h"

namespace qledger_ui {

namespace {

// Returned by reference so that SetFontChooser replaces the one shared instance. It is built on
// first use and starts empty.
std::function<std::optional<TReportFontRec>(const TReportFontRec&)>& chooser()
{
    static std::function<std::optional<TReportFontRec>(const TReportFontRec&)> answer;
    return answer;
}

Qt::Alignment AlignmentOf(int code)
{
    return code == 1 ? Qt::AlignRight : code == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace

TLayoutDialogFrame::TLayoutDialogFrame(QWidget* parent, int helpContext) : QDialog(parent), helpContext_(helpContext) {}

void TLayoutDialogFrame::showEvent(QShowEvent* event)
{
    ShowValues();
    QDialog::showEvent(event);
}

void TLayoutDialogFrame::AddButtonRow(QBoxLayout* layout)
{
    QDialogButtonBox* buttons = OkCancelHelpButtons();
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { btnOKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { platform::ui::HelpService::instance().showContext(helpContext_); });
    layout->addWidget(buttons);
}

void TLayoutDialogFrame::btnOKClick()
{
    // The controls must be read before accept, because accept ends exec and the caller then copies
    // the values out.
    TakeValues();
    accept();
}

QFont ToQFont(const TReportFontRec& font)
{
    QFont f(q(font.Name));
    // Qt takes only point sizes above zero, so a record with size 0 or less is shown at 1 point.
    f.setPointSize(std::max(1, font.Size));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    return f;
}

TReportFontRec ToFontRec(const QFont& font, const TReportFontRec& base)
{
    TReportFontRec r = base;
    r.Name = S(font.family());
    // A font sized in pixels answers -1 to both size calls; the check below then keeps the size of
    // base.
    r.Size = font.pointSize() > 0 ? font.pointSize() : static_cast<int>(std::lround(font.pointSizeF()));
    if (r.Size <= 0)
        r.Size = base.Size;
    const int ppi = r.PixelsPerInch > 0 ? r.PixelsPerInch : 96;
    // The height is the size in pixels with a minus sign: 12 points at 96 per inch give 12 * 96 /
    // 72 = 16, stored as -16. A resolution of zero or less counts as 96.
    r.Height = -static_cast<int>(std::lround(r.Size * ppi / 72.0));
    r.Bold = font.bold();
    r.Italic = font.italic();
    r.Underline = font.underline();
    r.StrikeOut = font.strikeOut();
    return r;
}

std::optional<TReportFontRec> ChooseReportFont(QWidget* parent, const TReportFontRec& start)
{
    if (chooser())
        return chooser()(start);
    QFontDialog dialog(ToQFont(start), parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ToFontRec(dialog.selectedFont(), start);
}

void SetFontChooser(std::function<std::optional<TReportFontRec>(const TReportFontRec&)> answer)
{
    chooser() = std::move(answer);
}

QComboBox* AlignmentList(const char* name)
{
    auto* list = new QComboBox;
    list->setObjectName(QString::fromLatin1(name));
    list->addItems({qtr(N_("Left")), qtr(N_("Right")), qtr(N_("Center"))});
    return list;
}

TLayoutMemo::TLayoutMemo(const char* name)
{
    setObjectName(QString::fromLatin1(name));
    setAcceptRichText(false);
    setMinimumHeight(60);
    SetReportFont(font_);
}

void TLayoutMemo::SetAlignment(int code)
{
    // A code out of range moves to the nearest valid one: 7 becomes 2 and -1 becomes 0, so
    // Alignment() stays within 0 to 2.
    alignment_ = std::clamp(code, 0, 2);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(AlignmentOf(alignment_));
    document()->setDefaultTextOption(option);
    // Paragraphs already typed follow the new default only when laid out again.
    setPlainText(toPlainText());
}

void TLayoutMemo::SetReportFont(const TReportFontRec& font)
{
    font_ = font;
    setFont(ToQFont(font));
    document()->setDefaultFont(ToQFont(font));
}

QDateEdit* ReportDatePicker(const char* name)
{
    auto* picker = new TDateField;
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    // In a Qt date format "m" means minutes and "M" the month. Lowering everything and then
    // raising the m turns DD/MM/YYYY into dd/MM/yyyy.
    QString format = q(TwoDigitDateFormat(Masks().DateFormat(true))).toLower();
    format.replace('m', 'M');
    picker->setDisplayFormat(format);
    return picker;
}

}  // namespace qledger_ui
