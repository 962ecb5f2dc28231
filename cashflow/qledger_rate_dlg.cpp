// The rate detail window.
#include "cashflow/qledger_rate_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "shell/ez_num_ed.h"

using namespace qledger_ui;

namespace {

// Each field has two formats: the one for display shows fewer decimals than the one for editing.
// The nominal rate, for example, is shown with 4 decimals but can be typed with 10.
TcoNumEdit* RateEdit(const char* name, int digits, int displayDecimals, int editDecimals)
{
    auto* e = new TcoNumEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->AllowUnKnown = true;
    e->DisplayFormat().SetDigits(digits);
    e->DisplayFormat().SetDecimals(displayDecimals);
    e->EditFormat().SetDigits(digits);
    e->EditFormat().SetDecimals(editDecimals);
    e->DisplayFormat().SetRightInfo(QStringLiteral("%"));
    e->EditFormat().SetRightInfo(QStringLiteral("%"));
    return e;
}

// The state is read from the formatted text, so this check depends on the same word that
// SetUnKnownValue is given elsewhere in the window.
bool IsUnknown(const TcoNumEdit* e) { return e->GetFormattedText().contains(QLatin1String("Unknown")); }

}  // namespace

TfrmRateDlg::TfrmRateDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmRateDlg"));
    setWindowTitle(qtr(N_("Q-Ledger!")) + ' ' + qtr(N_("Interest Rate")));
    edtNominalRate_ = RateEdit("edtNominalRate", 3, 4, 10);
    edtEffectiveRate_ = RateEdit("edtEffectiveRate", 3, 4, 8);
    edtPeriodicRate_ = RateEdit("edtPeriodicRate", 2, 5, 8);
    edtDailyRate_ = RateEdit("edtDailyRate", 3, 4, 10);
    auto* grid = new QGridLayout;
    const struct {
        const char* name;
        const char* caption;
        TcoNumEdit* edit;
    } rows[] = {{"lblNominalRate", N_("Nominal Annual Rate"), edtNominalRate_},
                {"lblEffectiveRate", N_("Effective Annual Rate"), edtEffectiveRate_},
                {"lblPeriodicRate", N_("Periodic Rate"), edtPeriodicRate_},
                {"lblDailyRate", N_("Daily Rate"), edtDailyRate_}};
    int row = 0;
    for (const auto& r : rows) {
        auto* l = new QLabel(qtr(r.caption) + QStringLiteral("?: "));
        l->setObjectName(QString::fromLatin1(r.name));
        l->setBuddy(r.edit);
        grid->addWidget(l, row, 0, Qt::AlignRight);
        grid->addWidget(r.edit, row++, 1);
        // The handler captures a copy of the pointer, because r refers to the local rows table,
        // which is gone once the constructor returns.
        TcoNumEdit* edit = r.edit;
        connect(edit, &TEzNumEd::EditChange, this, [this, edit] { platform::ui::guarded(this, [&] { rateTyped(edit); }); });
    }
    // The periodic and daily rates are never the unknown.
    edtPeriodicRate_->installEventFilter(this);
    edtDailyRate_->installEventFilter(this);
    QDialogButtonBox* buttons = OkCancelHelpButtons();
    // The result is written from nominalRate_ and not from the field, so it keeps digits that the
    // field does not show. On Cancel, NominalRateText stays as SetNominalRate left it.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        NominalRateText = IsUnknown(edtNominalRate_) ? QStringLiteral("Unknown") : q(platform::text::floatToStr(nominalRate_));
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// An Unknown text leaves nominalRate_ untouched, and the field alone then carries the state. The
// other three fields are not filled here but in showEvent, when the basis is complete.
void TfrmRateDlg::SetNominalRate(const QString& text)
{
    NominalRateText = text;
    if (text.contains(QLatin1String("Unknown"))) {
        edtNominalRate_->SetUnKnownValue(QStringLiteral("Unknown"));
        return;
    }
    nominalRate_ = NumberOfText(text);
    edtNominalRate_->SetUnKnownValue(QString());
    edtNominalRate_->SetNumericValue(nominalRate_);
}

// These setters only store their value and recalculate nothing. The fields pick it up when the
// window is shown or a rate is typed, so the setters belong before exec().
void TfrmRateDlg::SetCompounding(int code) { compounding_ = code; }
void TfrmRateDlg::SetYearLength(int index) { yearLength_ = index; }
void TfrmRateDlg::SetComputeMethod(int method) { computeMethod_ = method; }

// Built anew on each call from the three stored settings, so there is no cached basis that could
// go stale after a setter.
qledger_rules::TRateBasis TfrmRateDlg::basis() const { return qledger_rules::RateBasis(computeMethod_, compounding_, yearLength_); }

// The basis decides whether the effective and periodic rates may be typed at all; a disabled field
// is still filled. Passing the nominal field as the typed one keeps fillFromNominal from rewriting
// it.
void TfrmRateDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const qledger_rules::TRateBasis b = basis();
    edtEffectiveRate_->setEnabled(b.EffectiveAllowed);
    edtPeriodicRate_->setEnabled(b.PeriodicAllowed);
    edtNominalRate_->setFocus();
    if (IsUnknown(edtNominalRate_))
        for (TcoNumEdit* e : {edtEffectiveRate_, edtPeriodicRate_, edtDailyRate_})
            e->SetUnKnownValue(QStringLiteral("Unknown"));
    else
        fillFromNominal(edtNominalRate_);
}

// Swallows a typed u or U, in the fields that have this filter installed, before the field sees
// it. The watched object is not checked, so installing the filter on another widget would block
// the letter there too.
bool TfrmRateDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (t.compare(QLatin1String("u"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Turns whichever rate was typed into the nominal rate and derives the others from that, so
// nominalRate_ is the one source for all four fields. An emptied field changes nothing: the others
// and nominalRate_ keep their last values until a new digit arrives.
void TfrmRateDlg::rateTyped(TcoNumEdit* edit)
{
    // Only keyboard changes arrive here, so the edits filled below do not answer back.
    if (edit->GetFormattedText().isEmpty())
        return;
    // Room for three is enough only because edit is one of the four fields listed below and is
    // skipped. A fifth rate field would need a larger array.
    TcoNumEdit* others[3];
    int n = 0;
    for (TcoNumEdit* e : {edtNominalRate_, edtEffectiveRate_, edtPeriodicRate_, edtDailyRate_})
        if (e != edit)
            others[n++] = e;
    if (IsUnknown(edit)) {
        for (TcoNumEdit* e : others)
            e->SetUnKnownValue(QStringLiteral("Unknown"));
        return;
    }
    // Clears an Unknown left from before, since the fields are about to receive numbers.
    for (TcoNumEdit* e : others)
        e->SetUnKnownValue(QString());
    const qledger_rules::TRateBasis b = basis();
    const long double typed = edit->NumericValue();
    nominalRate_ = static_cast<double>(edit == edtEffectiveRate_   ? qledger_rules::NominalFromEffective(b, typed)
                                       : edit == edtPeriodicRate_ ? qledger_rules::NominalFromPeriodic(b, typed)
                                       : edit == edtDailyRate_    ? qledger_rules::NominalFromDaily(b, typed)
                                                                  : typed);
    fillFromNominal(edit);
}

// The three texts are made first and then read back as numbers, so the fields show the same
// figures as the public texts. The field being typed in is left alone, because rewriting it would
// disturb the user's entry; its text member is still updated. nominalRate_ itself is not rounded
// here.
void TfrmRateDlg::fillFromNominal(TcoNumEdit* typed)
{
    const qledger_rules::TRateTexts texts = qledger_rules::RateDetailTexts(basis(), nominalRate_);
    EffectiveRateText = q(texts.Effective);
    PeriodicRateText = q(texts.Periodic);
    DailyRateText = q(texts.Daily);
    const std::pair<TcoNumEdit*, const QString*> shown[] = {
        {edtEffectiveRate_, &EffectiveRateText}, {edtPeriodicRate_, &PeriodicRateText}, {edtDailyRate_, &DailyRateText}};
    for (const auto& [edit, text] : shown)
        if (edit != typed)
            edit->SetNumericValue(NumberOfText(*text));
    if (typed != edtNominalRate_)
        edtNominalRate_->SetNumericValue(nominalRate_);
}
