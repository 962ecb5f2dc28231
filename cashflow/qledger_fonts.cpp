// The report fonts window.
#include "cashflow/qledger_fonts.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_layout_support.h"

using namespace qledger_ui;

// Edits the report's six fonts on a working copy, so that the public font members change only when
// the dialog's values are taken. ShowValues copies the members into shown_ and onto the sample
// labels; choosing, All and Reset then change shown_ through setSample; TakeValues copies shown_
// back. One index links a row's button, its sample, its entry in shown_ and its pointer from
// values(), so the row table, the Sample enum and values() must keep the same order.
TfrmFonts::TfrmFonts(QWidget* parent) : TLayoutDialog(parent, kHelpContext)
{
    setObjectName(QStringLiteral("TfrmFonts"));
    setWindowTitle(qtr(N_("Q-Ledger!")) + ' ' + qtr(N_("Fonts")));
    struct Row {
        const char* button;
        const char* caption;
        const char* sample;
        const char* sampleText;
    };
    const Row rows[kSamples] = {
        {"btnHeader", N_("&Header..."), "lblSampleHeader", N_("Sample Header")},
        {"btnLabel", N_("&Label..."), "lblSampleLabel", N_("Sample Label")},
        {"btnTitles", N_("&Titles..."), "lblSampleTitles", N_("Sample Titles")},
        {"btnBody", N_("&Body..."), "lblSampleBody", N_("Sample Body")},
        {"btnTotals", N_("Total&s..."), "lblSampleTotals", N_("Sample Totals")},
        {"btnFooter", N_("&Footer..."), "lblSampleFooter", N_("Sample Footer")},
    };
    auto* box = new QGroupBox(qtr(N_("Fonts")));
    auto* grid = new QGridLayout(box);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        // Without this a focused button would become the dialog's default, and Enter would open a
        // font chooser instead of confirming the dialog.
        b->setAutoDefault(false);
        return b;
    };
    for (int i = 0; i < kSamples; ++i) {
        QPushButton* b = button(rows[i].button, qtr(rows[i].caption));
        samples_[i] = new QLabel(qtr(rows[i].sampleText));
        samples_[i]->setObjectName(QString::fromLatin1(rows[i].sample));
        samples_[i]->setFrameShape(QFrame::StyledPanel);
        samples_[i]->setMinimumHeight(34);
        grid->addWidget(b, i, 0);
        grid->addWidget(samples_[i], i, 1);
        // The index is captured by value, since i is gone by the time a button is clicked.
        connect(b, &QPushButton::clicked, this, [this, i] { chooseFor(i); });
    }
    grid->setColumnStretch(1, 1);
    auto* extra = new QHBoxLayout;
    QPushButton* all = button("btnAll", qtr(N_("&All...")));
    QPushButton* reset = button("btnReset", qtr(N_("&Reset")));
    connect(all, &QPushButton::clicked, this, [this] { btnAllClick(); });
    connect(reset, &QPushButton::clicked, this, [this] { btnResetClick(); });
    extra->addWidget(all);
    extra->addWidget(reset);
    extra->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(extra);
    AddButtonRow(layout);
    resize(380, 400);
}

// The pointers lead to this dialog's own members, so writing through them in TakeValues sets the
// public fonts.
std::array<TReportFontRec*, TfrmFonts::kSamples> TfrmFonts::values()
{
    return {&HeaderFont, &LabelFont, &TitlesFont, &BodyFont, &TotalsFont, &FooterFont};
}

void TfrmFonts::ShowValues()
{
    const auto v = values();
    for (int i = 0; i < kSamples; ++i)
        setSample(i, *v[i]);
}

void TfrmFonts::setSample(int i, const TReportFontRec& font)
{
    // The record is kept beside the QFont because TakeValues and the chooser need a
    // TReportFontRec, not the converted font on the label.
    shown_[i] = font;
    samples_[i]->setFont(ToQFont(font));
}

void TfrmFonts::chooseFor(int i)
{
    if (auto chosen = ChooseReportFont(this, shown_[i]))
        setSample(i, *chosen);
}

void TfrmFonts::btnAllClick()
{
    // The chooser starts from the header's font; an empty result leaves the six samples as they
    // were.
    if (auto chosen = ChooseReportFont(this, shown_[kHeader]))
        for (int i = 0; i < kSamples; ++i)
            setSample(i, *chosen);
}

void TfrmFonts::btnResetClick()
{
    // A new font with the report's default face and size.
    const TReportFontRec fresh;
    for (int i = 0; i < kSamples; ++i)
        setSample(i, fresh);
}

void TfrmFonts::TakeValues()
{
    const auto v = values();
    for (int i = 0; i < kSamples; ++i)
        *v[i] = shown_[i];
}
