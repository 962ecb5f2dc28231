/*
 * Builds the window where two loans are typed in side by side and moves values between its
 * controls and the TbufLoanCompare buffer, which does the arithmetic. The constructor builds the
 * input page and the defaults box, creating the controls that the four transfer methods
 * dereference, so those methods depend on it having run. Inputs go out through FormToRecord and
 * come back, with the narrative, through RecordToForm; the options have a pair of their own.
 * Choices travel as list indexes, so the lists must keep the order of the buffer's names.
 */
#include "calculators/advisers_property/loan_compare_calc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/intl.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/ez_num_ed.h"
#include "shell/field_page.h"

using platform::ui::q;
using platform::ui::qtr;

namespace {

constexpr int kHelp = 397;

// The help topics of the inputs.
enum TLoanCompareHelp { hAmount = 6, hNumPmts = 97, hRate = 257, hPYR = 16, hCmpPYR = 13, hPoints = 70,
                        hPointsPaid = 115, hSoldAfter = 80, hDefaultRate = 81 };

// A buddy lets Qt turn the letter after "&" in the text into a shortcut that moves the focus to
// that control. The label has no parent yet; the layout it is added to supplies one.
QLabel* Label(const std::string& text, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(q(text));
    if (buddy) l->setBuddy(buddy);
    return l;
}

// Points, a share of the loan written without a "%" of their own: outside the United States they take the
// country's percent format, as the rates do, so that their four decimals stay.
TcoNumEdit* PointsEdit(const char* name)
{
    TFieldEdit points = TFieldEdit::Number(2, 4).InCountryFormat(TFieldEdit::Mask::Percent);
    // Points below zero are accepted, unlike in a plain field description, so this has to be set
    // before the control is made.
    points.negatives = true;
    // The cast is unchecked: it relies on FieldControl making a TcoNumEdit for a Number field.
    return static_cast<TcoNumEdit*>(FieldControl(name, points));
}

}  // namespace

// The base part is built first, which is why BuildInputs can already read labels and lists from
// buffer_. The inputs page goes in before FinishPages; FocusPage counts on it having index 0.
TadvLoanComp::TadvLoanComp(QWidget* owner)
    : TAdviserWindowOn(owner, {.title = qtr(N_("Loan Comparison")) + ' ' + qtr(N_("Adviser")),
                             .className = "TadvLoanComp",
                             .typeName = _("Loan Comparison Adviser"),
                             .help = kHelp,
                             .nextHelp = 21,
                             .resultsTab = qtr(N_("Results")),
                             .resultsGroup = qtr(N_("Our Conclusion"))})
{
    setObjectName(QStringLiteral("TadvLoanComp"));
    AddInputPage(BuildInputs(), qtr(N_("Inputs")));
    FinishPages(BuildLocalDefaults());
}

TadvLoanComp::~TadvLoanComp() = default;

// Lays the page out on one grid: labels in column 0, the loans in columns 1 and 2, headings in row
// 0, the seven inputs of a loan in rows 1 to 7 and the sale year in row 8.
QWidget* TadvLoanComp::BuildInputs()
{
    const TLoanCompareLabels& l = buffer_->Labels();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsInputs"));
    QGroupBox* group = NamedGroup("gbxInputs", qtr(N_("Which loan is most advantageous?")));
    auto* grid = new QGridLayout(group);
    auto* heading1 = new QLabel(q(l.Loan1));
    heading1->setObjectName(QStringLiteral("lLoan1"));
    auto* heading2 = new QLabel(q(l.Loan2));
    heading2->setObjectName(QStringLiteral("lLoan2"));
    grid->addWidget(heading1, 0, 1, Qt::AlignHCenter);
    grid->addWidget(heading2, 0, 2, Qt::AlignHCenter);
    for (int i = 0; i < 2; ++i) {
        LoanControls& c = loans_[i];
        // Object names end in the loan's number, not its index: loans_[0] holds "oedPV1".
        // BuildLocalDefaults refers to one of these names.
        const std::string n = std::to_string(i + 1);
        c.PV = MaskedNumEdit(("oedPV" + n).c_str(), 9, 2, true, false);
        c.NumPmts = MaskedNumEdit(("oedNumPmts" + n).c_str(), i == 0 ? 6 : 4, 0, false, false);
        c.Rate = MaskedNumEdit(("oedRate" + n).c_str(), 2, 4, false, true);
        c.Points = PointsEdit(("oedPoints" + n).c_str());
        c.PointsPaid = DocumentList(("cbxPointsPaidMthdSimple" + n).c_str(), buffer_->PointsMethodNames());
        c.PYR = DocumentList(("cbxPYR" + n).c_str(), buffer_->PaymentNames());
        c.CmpPYR = DocumentList(("cbxCmpPYR" + n).c_str(), buffer_->CompoundingNames());
        // The order here fixes the grid rows and must stay that of labels[] below; moving an entry
        // in one of them alone would put a label beside the wrong input.
        const std::pair<QWidget*, int> column[] = {{c.PV, hAmount},         {c.NumPmts, hNumPmts},
                                                   {c.Rate, hRate},         {c.Points, hPoints},
                                                   {c.PointsPaid, hPointsPaid}, {c.PYR, hPYR},
                                                   {c.CmpPYR, hCmpPYR}};
        int row = 1;
        for (auto [w, help] : column) {
            platform::ui::setHelpContext(w, help);
            grid->addWidget(w, row++, i + 1);
        }
        for (TcoNumEdit* e : {c.PV, c.NumPmts, c.Rate, c.Points})
            connect(e, &TEzNumEd::OnChange, this, [this] { MarkModified(); });
        // currentIndexChanged also fires when code changes the index, so filling the lists from
        // RecordToForm reaches MarkModified too.
        for (QComboBox* b : {c.PointsPaid, c.PYR, c.CmpPYR})
            connect(b, &QComboBox::currentIndexChanged, this, [this] { MarkModified(); });
    }
    const std::string* labels[] = {&l.Amount, &l.Term, &l.Rate, &l.Points, &l.PointsMethod, &l.PaymentPeriod,
                                   &l.Compounding};
    for (int r = 0; r < 7; ++r) {
        // The label's shortcut leads to the first loan's control. The lookup needs the loop above
        // to have filled rows 1 to 7, as an empty cell gives a null item. For r = 2 it finds row
        // 3, which holds oedRate1, and pairs it with the Rate label.
        QWidget* buddy = grid->itemAtPosition(r + 1, 1)->widget();
        grid->addWidget(Label(*labels[r], buddy), r + 1, 0);
    }
    // The sale concerns the property, so both loans share this one field and column 2 stays empty
    // in its row.
    oedSoldAfter_ = MaskedNumEdit("oedSoldAfter", 2, 0, false, false);
    platform::ui::setHelpContext(oedSoldAfter_, hSoldAfter);
    connect(oedSoldAfter_, &TEzNumEd::OnChange, this, [this] { MarkModified(); });
    grid->addWidget(Label(l.SoldAfter, oedSoldAfter_), 8, 0);
    grid->addWidget(oedSoldAfter_, 8, 1);
    grid->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(page);
    for (const std::string& info : l.Info) layout->addWidget(new QLabel(q(info)));
    layout->addWidget(group);
    layout->addStretch(1);
    auto* pageLabel = new QLabel(q(l.Page));
    pageLabel->setObjectName(QStringLiteral("lPage"));
    layout->addWidget(pageLabel, 0, Qt::AlignRight);
    return page;
}

// Makes one control for each default that both loans will take, stacked in a two-column grid. The
// box is returned without a parent and handed to FinishPages by the constructor.
QWidget* TadvLoanComp::BuildLocalDefaults()
{
    const TLoanCompareLabels& l = buffer_->Labels();
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    oedDefaultRate_ = MaskedNumEdit("oedDefaultRate", 2, 4, false, true);
    oedDefaultPoints_ = PointsEdit("oedDefaultPoints");
    cbxDefaultPointsPd_ = DocumentList("cbxDefaultPointsPd", buffer_->PointsMethodNames());
    // "cbxPYR1" is the name BuildInputs composes for the first loan's payment period list, so the
    // two have to change together.
    cbxDefaultPYR_ = LocalDefaultOf(DocumentList("cbxDefaultPYR", buffer_->PaymentNames()), "cbxPYR1");
    cbxDefaultCmpPYR_ = DocumentList("cbxDefaultCmpPYR", buffer_->CompoundingNames());
    const std::pair<QWidget*, const std::string*> rows[] = {{oedDefaultRate_, &l.Rate},
                                                            {oedDefaultPoints_, &l.Points},
                                                            {cbxDefaultPointsPd_, &l.PointsMethod},
                                                            {cbxDefaultPYR_, &l.PaymentPeriod},
                                                            {cbxDefaultCmpPYR_, &l.Compounding}};
    int r = 0;
    for (auto [w, label] : rows) {
        grid->addWidget(Label(*label, w), r, 0);
        grid->addWidget(w, r++, 1);
    }
    // The default rate has a help topic of its own; the other defaults share the topic of the
    // matching input.
    platform::ui::setHelpContext(oedDefaultRate_, hDefaultRate);
    platform::ui::setHelpContext(oedDefaultPoints_, hPoints);
    platform::ui::setHelpContext(cbxDefaultPointsPd_, hPointsPaid);
    platform::ui::setHelpContext(cbxDefaultPYR_, hPYR);
    platform::ui::setHelpContext(cbxDefaultCmpPYR_, hCmpPYR);
    return box;
}

// Starts from a copy of the buffer's inputs, overwrites the fields that have controls and hands
// the result back in one call. The copy is of the inputs type, so the narrative is not carried
// along.
void TadvLoanComp::FormToRecord()
{
    TadvPointsTransferClass v = buffer_->TransferRec();
    // One routine serves both loans by writing through references. Rate and points are both float
    // and the three choices share a type, so arguments swapped in the calls below would still
    // compile.
    auto take = [](const LoanControls& c, double& pv, std::int16_t& n, float& rate, float& points, std::int32_t& paid,
                   std::int32_t& pyr, std::int32_t& cmp) {
        pv = static_cast<double>(c.PV->NumericValue());
        n = WholeCount<std::int16_t>(c.NumPmts);
        rate = static_cast<float>(c.Rate->NumericValue());
        points = static_cast<float>(c.Points->NumericValue());
        // currentIndex is -1 while nothing is selected, which counts as a choice outside its list.
        paid = c.PointsPaid->currentIndex();
        pyr = c.PYR->currentIndex();
        cmp = c.CmpPYR->currentIndex();
    };
    take(loans_[0], v.PV1Value, v.NumPmts1Value, v.Rate1Value, v.Points1Value, v.PointsPaidMthdSimple1Xfer,
         v.PYR1Xfer, v.CmpPYR1Xfer);
    take(loans_[1], v.PV2Value, v.NumPmts2Value, v.Rate2Value, v.Points2Value, v.PointsPaidMthdSimple2Xfer,
         v.PYR2Xfer, v.CmpPYR2Xfer);
    v.SoldAfterValue = WholeCount<std::int16_t>(oedSoldAfter_);
    buffer_->SetTransferRec(v);
}

// The reverse of FormToRecord, with the same field order in its helper. It also shows the
// narrative, so the results page follows the record whenever the inputs are refilled.
void TadvLoanComp::RecordToForm()
{
    const TLoanCompareRecord& v = buffer_->TransferRec();
    auto show = [](const LoanControls& c, double pv, int n, float rate, float points, int paid, int pyr, int cmp) {
        c.PV->SetNumericValue(pv);
        c.NumPmts->SetNumericValue(n);
        c.Rate->SetNumericValue(rate);
        c.Points->SetNumericValue(points);
        c.PointsPaid->setCurrentIndex(paid);
        c.PYR->setCurrentIndex(pyr);
        c.CmpPYR->setCurrentIndex(cmp);
    };
    show(loans_[0], v.PV1Value, v.NumPmts1Value, v.Rate1Value, v.Points1Value, v.PointsPaidMthdSimple1Xfer,
         v.PYR1Xfer, v.CmpPYR1Xfer);
    show(loans_[1], v.PV2Value, v.NumPmts2Value, v.Rate2Value, v.Points2Value, v.PointsPaidMthdSimple2Xfer,
         v.PYR2Xfer, v.CmpPYR2Xfer);
    oedSoldAfter_->SetNumericValue(v.SoldAfterValue);
    ShowNarrative(v.Narrative);
}

// Begins with the current options because Switches has no control here; building a fresh record
// would reset it.
void TadvLoanComp::OptionsFromForm()
{
    TLoanCompareOptions o = buffer_->OptionsRec();
    o.DefaultRate = static_cast<float>(oedDefaultRate_->NumericValue());
    o.DefaultPoints = static_cast<float>(oedDefaultPoints_->NumericValue());
    o.DefaultPointsPaid = cbxDefaultPointsPd_->currentIndex();
    o.DefaultPYR = cbxDefaultPYR_->currentIndex();
    o.DefaultCmpPYR = cbxDefaultCmpPYR_->currentIndex();
    buffer_->SetOptionsRec(o);
}

void TadvLoanComp::OptionsToForm()
{
    const TLoanCompareOptions& o = buffer_->OptionsRec();
    oedDefaultRate_->SetNumericValue(o.DefaultRate);
    oedDefaultPoints_->SetNumericValue(o.DefaultPoints);
    cbxDefaultPointsPd_->setCurrentIndex(o.DefaultPointsPaid);
    cbxDefaultPYR_->setCurrentIndex(o.DefaultPYR);
    cbxDefaultCmpPYR_->setCurrentIndex(o.DefaultCmpPYR);
}

// Moves the focus to the first loan's amount on the inputs page; for other pages it leaves the
// focus alone.
void TadvLoanComp::FocusPage(int index)
{
    if (index == 0) loans_[0].PV->setFocus();
}
