// The header and footer window.
#include "cashflow/qledger_header_footer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_layout_support.h"
#include "cashflow/qledger_template.h"

using namespace qledger_ui;

// Builds two like groups of controls, one for the header and one for the footer, and moves values
// between them and the public fields. ShowValues fills the controls and TakeValues writes them
// back, so edits in between live only in the widgets. A template button copies a stored template
// into its group through takeTemplate, which ShowValues uses as well. The stored templates are
// changed by editTemplates as soon as its own dialog is accepted, not by TakeValues.
TfrmHeaderFooter::TfrmHeaderFooter(QWidget* parent) : TLayoutDialog(parent, kHelpContext)
{
    setObjectName(QStringLiteral("TfrmHeaderFooter"));
    setWindowTitle(qtr(N_("Tallyra!")) + ' ' + qtr(N_("&Header")).remove('&') + QStringLiteral(" & ") +
                   qtr(N_("&Footer")).remove('&'));
    auto* layout = new QVBoxLayout(this);
    header_ = buildPart(qtr(N_("&Header")).remove('&'), "Header", true, layout);
    footer_ = buildPart(qtr(N_("&Footer")).remove('&'), "Footer", false, layout);
    AddButtonRow(layout);
    resize(520, 440);
}

// The returned Part holds plain pointers; the widgets belong to the dialog through its layout. The
// header flag decides which set of fields the template buttons read.
TfrmHeaderFooter::Part TfrmHeaderFooter::buildPart(const QString& title, const char* prefix, bool header, QVBoxLayout* into)
{
    const QString p = QString::fromLatin1(prefix);
    auto name = [&](const char* stem, const QString& suffix = {}) { return (QString::fromLatin1(stem) + suffix).toLatin1(); };
    Part part;
    auto* box = new QGroupBox(title);
    box->setObjectName(QStringLiteral("gb") + p);
    auto* grid = new QGridLayout(box);
    part.show = new QCheckBox(qtr(N_("&Show On Report")));
    part.show->setObjectName(QStringLiteral("cbxShow") + p);
    // The byte array from name() lives only until the end of this statement, so the memo must not
    // keep the pointer.
    part.memo = new TLayoutMemo(name("mem", p).constData());
    part.align = AlignmentList(header ? "cbHrAlign" : "cbFrAlign");
    auto button = [&](const QString& objectName, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(objectName);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one of these.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* font = button(QStringLiteral("btn") + p + QStringLiteral("Font"), qtr(N_("Fo&nt...")));
    QPushButton* templateA = button(QStringLiteral("btn") + p + QStringLiteral("TemplateA"), qtr(N_("Template &A")));
    QPushButton* templateB = button(QStringLiteral("btn") + p + QStringLiteral("TemplateB"), qtr(N_("Template &B")));
    QPushButton* edit = button(QStringLiteral("btn") + p + QStringLiteral("EditTemplates"), qtr(N_("&Edit Templates...")));
    grid->addWidget(part.show, 0, 0, 1, 2);
    grid->addWidget(new QLabel(qtr(N_("Alignment"))), 0, 2, Qt::AlignRight);
    grid->addWidget(part.align, 0, 3);
    grid->addWidget(part.memo, 1, 0, 1, 4);
    grid->addWidget(font, 2, 0);
    grid->addWidget(templateA, 2, 1);
    grid->addWidget(templateB, 2, 2);
    grid->addWidget(edit, 2, 3);
    into->addWidget(box);

    // The handlers capture part by value, since the local is gone once this method returns; the
    // copied pointers stay good.
    connect(part.show, &QCheckBox::toggled, this, [this, part] { showClicked(part); });
    // The list index is used directly as the alignment code, so the list must keep the order 0
    // left, 1 right, 2 center.
    connect(part.align, &QComboBox::currentIndexChanged, this, [part](int index) { part.memo->SetAlignment(index); });
    connect(font, &QPushButton::clicked, this, [this, part] {
        if (auto chosen = ChooseReportFont(this, part.memo->ReportFont()))
            part.memo->SetReportFont(*chosen);
    });
    // The template fields are read at the click, so a template just changed in editTemplates is
    // used at once.
    connect(templateA, &QPushButton::clicked, this, [this, part, header] {
        if (header)
            takeTemplate(part, HeaderTextA, HeaderAlignmentA, HeaderFontA);
        else
            takeTemplate(part, FooterTextA, FooterAlignmentA, FooterFontA);
    });
    connect(templateB, &QPushButton::clicked, this, [this, part, header] {
        if (header)
            takeTemplate(part, HeaderTextB, HeaderAlignmentB, HeaderFontB);
        else
            takeTemplate(part, FooterTextB, FooterAlignmentB, FooterFontB);
    });
    connect(edit, &QPushButton::clicked, this, [this, header] { editTemplates(header); });
    return part;
}

void TfrmHeaderFooter::ShowValues()
{
    takeTemplate(header_, HeaderText, HeaderAlignment, HeaderFont);
    takeTemplate(footer_, FooterText, FooterAlignment, FooterFont);
    header_.show->setChecked(ShowHeader);
    footer_.show->setChecked(ShowFooter);
    // setChecked emits toggled only when the state changes. A box that is already unchecked would
    // send nothing when ShowHeader is false, and the memo would stay enabled, so both parts are
    // updated here directly.
    showClicked(header_);
    showClicked(footer_);
    // A disabled memo cannot take the focus, so the check box gets it when the header is off.
    if (header_.memo->isEnabled())
        header_.memo->setFocus();
    else
        header_.show->setFocus();
}

// Only the memo is disabled; the alignment list, font and template buttons stay usable for a part
// that is off.
void TfrmHeaderFooter::showClicked(const Part& part)
{
    const bool on = part.show->isChecked();
    part.memo->setEnabled(on);
    // A part that will not print is greyed like an inactive border, not only its text.
    QPalette palette = part.memo->palette();
    // The colour is set for all three colour groups, so the shade does not change when the window
    // loses activation or the memo is disabled.
    const QColor base = on ? QPalette().color(QPalette::Active, QPalette::Base) : QPalette().color(QPalette::Inactive, QPalette::Mid);
    palette.setColor(QPalette::Disabled, QPalette::Base, base);
    palette.setColor(QPalette::Active, QPalette::Base, base);
    palette.setColor(QPalette::Inactive, QPalette::Base, base);
    part.memo->setPalette(palette);
}

void TfrmHeaderFooter::takeTemplate(const Part& part, const std::string& text, std::uint8_t align, const TReportFontRec& font)
{
    part.memo->setPlainText(q(text));
    part.memo->SetReportFont(font);
    // A stored code above 2 selects the last entry: 7 gives index 2.
    part.align->setCurrentIndex(std::min<int>(align, 2));
    // Needed although the list has a handler for it: setCurrentIndex emits nothing when the index
    // stays the same.
    part.memo->SetAlignment(align);
}

// The dialog gets copies of both templates, so Cancel leaves the fields alone. After OK each
// conditional below selects the field itself as the target, and A and B are both written back,
// changed or not.
void TfrmHeaderFooter::editTemplates(bool header)
{
    TfrmTemplate dialog(this);
    dialog.TextA = header ? HeaderTextA : FooterTextA;
    dialog.TextB = header ? HeaderTextB : FooterTextB;
    dialog.AlignA = header ? HeaderAlignmentA : FooterAlignmentA;
    dialog.AlignB = header ? HeaderAlignmentB : FooterAlignmentB;
    dialog.FontA = header ? HeaderFontA : FooterFontA;
    dialog.FontB = header ? HeaderFontB : FooterFontB;
    if (dialog.exec() != QDialog::Accepted)
        return;
    (header ? HeaderTextA : FooterTextA) = dialog.TextA;
    (header ? HeaderTextB : FooterTextB) = dialog.TextB;
    (header ? HeaderAlignmentA : FooterAlignmentA) = dialog.AlignA;
    (header ? HeaderAlignmentB : FooterAlignmentB) = dialog.AlignB;
    (header ? HeaderFontA : FooterFontA) = dialog.FontA;
    (header ? HeaderFontB : FooterFontB) = dialog.FontB;
}

// A part that is switched off keeps its text, font and alignment. The alignment comes from the
// memo, which the list's handler and takeTemplate keep up to date.
void TfrmHeaderFooter::TakeValues()
{
    ShowHeader = header_.show->isChecked();
    ShowFooter = footer_.show->isChecked();
    HeaderFont = header_.memo->ReportFont();
    FooterFont = footer_.memo->ReportFont();
    HeaderText = S(header_.memo->toPlainText());
    FooterText = S(footer_.memo->toPlainText());
    HeaderAlignment = static_cast<std::uint8_t>(header_.memo->Alignment());
    FooterAlignment = static_cast<std::uint8_t>(footer_.memo->Alignment());
}
