// The header or footer templates window.
#include "cashflow/qledger_template.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_layout_support.h"
#include "platform/widgets/help_service.h"

using namespace qledger_ui;

// One lambda builds both groups, so A and B differ only in title, object names and the member
// pointers it fills. No template values are read here; showEvent loads them.
TfrmTemplate::TfrmTemplate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmTemplate"));
    auto* layout = new QVBoxLayout(this);
    auto part = [&](const QString& title, const char* memo, const char* list, const char* font, TLayoutMemo*& m,
                    QComboBox*& a) {
        auto* box = new QGroupBox(title);
        auto* grid = new QGridLayout(box);
        m = new TLayoutMemo(memo);
        a = AlignmentList(list);
        auto* fontButton = new QPushButton(qtr(N_("Fo&nt...")));
        fontButton->setObjectName(QString::fromLatin1(font));
        // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter
        // could open the font chooser.
        fontButton->setAutoDefault(false);
        grid->addWidget(m, 0, 0, 1, 3);
        grid->addWidget(new QLabel(qtr(N_("Alignment"))), 1, 0);
        grid->addWidget(a, 1, 1);
        grid->addWidget(fontButton, 1, 2, Qt::AlignRight);
        // m is captured by value after it is assigned above, so the connection keeps the memo
        // pointer itself.
        connect(a, &QComboBox::currentIndexChanged, this, [m](int index) { m->SetAlignment(index); });
        connect(fontButton, &QPushButton::clicked, this, [this, m] {
            // An empty result leaves the memo's font as it was.
            if (auto chosen = ChooseReportFont(this, m->ReportFont()))
                m->SetReportFont(*chosen);
        });
        layout->addWidget(box);
    };
    part(qtr(N_("Template A")), "memTempA", "cbAlignA", "btnFontA", memTempA_, cbAlignA_);
    part(qtr(N_("Template B")), "memTempB", "cbAlignB", "btnFontB", memTempB_, cbAlignB_);
    QDialogButtonBox* buttons = OkCancelHelpButtons();
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { btnOKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { platform::ui::HelpService::instance().showContext(kHelpContext); });
    layout->addWidget(buttons);
    resize(420, 360);
}

void TfrmTemplate::showEvent(QShowEvent* event)
{
    setWindowTitle(qtr(N_("Tallyra!")) + ' ' + qtr(N_("Templates")));
    memTempA_->setPlainText(q(TextA));
    memTempB_->setPlainText(q(TextB));
    memTempA_->SetReportFont(FontA);
    memTempB_->SetReportFont(FontB);
    // A stored value above 2 selects index 2: 7 gives min(7, 2) = 2.
    cbAlignA_->setCurrentIndex(std::min<int>(AlignA, 2));
    cbAlignB_->setCurrentIndex(std::min<int>(AlignB, 2));
    // Set directly as well, because currentIndexChanged stays silent when the index does not
    // change, for example 0 on a combo already at 0.
    memTempA_->SetAlignment(AlignA);
    memTempB_->SetAlignment(AlignB);
    memTempA_->setFocus();
    QDialog::showEvent(event);
}

void TfrmTemplate::btnOKClick()
{
    TextA = S(memTempA_->toPlainText());
    TextB = S(memTempB_->toPlainText());
    // Read from the memo, not the combo box, since each combo change is passed on to it.
    AlignA = static_cast<std::uint8_t>(memTempA_->Alignment());
    AlignB = static_cast<std::uint8_t>(memTempB_->Alignment());
    FontA = memTempA_->ReportFont();
    FontB = memTempB_->ReportFont();
    // Comes last, so the public fields are filled by the time the caller sees the accepted result.
    accept();
}
