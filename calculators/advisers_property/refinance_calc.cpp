/*
 * Builds the refinance adviser's window and carries values between its controls and the buffer.
 * The constructor first builds the input pages and the options form, which creates the controls,
 * and then connects the inputs to MarkModified. From then on FormToRecord and RecordToForm copy
 * the inputs one way or the other, and OptionsFromForm and OptionsToForm do the same for the
 * defaults. Captions and choice lists come from the buffer, and a choice is kept as its position
 * in the list. Pages are addressed by the TPage numbers, so the order in which they are added
 * matters.
 */
#include "calculators/advisers_property/refinance_calc.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

#include "core/common_types_texts.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/ez_num_ed.h"

using platform::ui::q;
using platform::ui::qtr;

namespace {

constexpr int kHelp = 94;

// Help contexts of the single inputs. hRate and hPYR serve the current loan, the possible loan and
// the options alike. PageBuilder::row takes 0 to mean that an input gets no context of its own.
enum TRefinanceHelp { hAsset = 138, hDeduct = 79, hPointsAre = 77, hSoldAfter = 80, hTaxBracket = 83,
                      hDiscRate = 84, hRemaining = 64, hRate = 81, hPYR = 16, hPossibleLender = 347,
                      hNewPV = 66, hNumPmts = 157, hPoints = 70, hMisc = 75, hPenalty = 192 };

// A page of the window: its information lines, then its group of labelled inputs, then the page label.
struct PageBuilder {
    // Made without a parent, and the builder never deletes it: the caller of finish() has to hand
    // the page to something that adopts it.
    QWidget* page = new QWidget;
    QFormLayout* form = nullptr;
    // The information lines come as pointers to avoid copying the labels. They are read only while
    // the constructor runs, since each QLabel keeps its own text.
    PageBuilder(const char* name, const char* group, const QString& caption, std::initializer_list<const std::string*> info)
    {
        page->setObjectName(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(page);
        QGroupBox* box = NamedGroup(group, caption);
        auto* inner = new QVBoxLayout(box);
        for (const std::string* line : info) inner->addWidget(new QLabel(q(*line)));
        form = new QFormLayout;
        inner->addLayout(form);
        layout->addWidget(box);
        // The stretch takes the spare height, so the group stays at the top, and the page label
        // that finish() adds after it ends up at the bottom edge.
        layout->addStretch(1);
    }
    void row(const std::string& label, QWidget* w, int help)
    {
        auto* l = new QLabel(q(label));
        // The buddy is what makes the "&" letter of a label work: Qt moves the focus from the
        // label's shortcut to w. A label without a buddy would show the ampersand instead.
        l->setBuddy(w);
        form->addRow(l, w);
        if (help) platform::ui::setHelpContext(w, help);
    }
    QWidget* finish(const char* pageLabel)
    {
        // The cast relies on the constructor having given the page a QVBoxLayout; a change of
        // layout type there must be repeated here. Call this after the last row.
        static_cast<QVBoxLayout*>(page->layout())->addWidget(new QLabel(QString::fromLatin1(pageLabel)), 0,
                                                            Qt::AlignRight);
        return page;
    }
};

}  // namespace

namespace refinance_calc {

// The page builders called in the body read buffer_->Labels() and the name lists, so the base
// class must have the buffer ready before the body starts.
TadvRefinance::TadvRefinance(QWidget* owner)
    : TAdviserWindowOn(owner, {.title = qtr(N_("Refinance Adviser")),
                             .className = "TadvRefinance",
                             .typeName = _("Refinance Adviser"),
                             .help = kHelp,
                             .nextHelp = 175,
                             .resultsTab = qtr(N_("Results")),
                             .resultsGroup = qtr(N_("Results")),
                             .plainTitleAfterStart = true,
                             .calculateOnResults = true})
{
    setObjectName(QStringLiteral("TadvRefinance"));
    // The pages are added in the order of TPage (general 0, current 1, possible 2). FocusPage and
    // the menus go by these numbers, and the "1/3" to "3/3" labels inside the pages follow the
    // same order.
    AddInputPage(BuildGeneral(), qtr(N_("General Information")));
    AddInputPage(BuildCurrent(), qtr(N_("Current Financing")));
    AddInputPage(BuildPossible(), qtr(N_("Possible Financing")));
    FinishPages(BuildLocalDefaults());
    // The list can be made only after the builders have run, because the pointers are null until
    // then. The edits of the options form are left out: changing a default does not mark the
    // inputs as modified here.
    const std::vector<TcoNumEdit*> edits = {oedSoldAfter_,  oedProTaxBracket_, oedDiscountRate_, oedCurrentloanbalance_,
                                            oedPmtsRemaining_, oedCurrentRate_, oedNewPV_,      oedNumPmts_,
                                            oedPossibleRate_, oedPoints_,       oedMisc_,         oedPenalty_};
    for (TcoNumEdit* e : edits) connect(e, &TEzNumEd::OnChange, this, [this] { MarkModified(); });
    // textChanged, unlike textEdited, is also emitted for setText, so RecordToForm reaches
    // MarkModified too when it puts a different name in.
    for (QLineEdit* e : {oedAsset_, oedCurrentLender_, oedPossibleLender_})
        connect(e, &QLineEdit::textChanged, this, [this] { MarkModified(); });
    // As with the names, setting another index from code emits this signal, not only a choice by
    // the user. Setting the index already shown emits nothing.
    for (QComboBox* b : {cbxDeduct_, cbxPointsAre_, cbxInvestDifference_, cbxCurrentPYR_, cbxPossiblePYR_})
        connect(b, &QComboBox::currentIndexChanged, this, [this] { MarkModified(); });
}

TadvRefinance::~TadvRefinance() = default;

// Makes the edit for the asset and the two lenders. Its limit is the buffer's own kNameLength of
// 30, so the user can't type a name that SetTransferRec would then cut.
QLineEdit* TadvRefinance::NameEdit(const char* name)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(static_cast<int>(TbufRefinance::kNameLength));
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Creates the controls of the first page, keeps them in the members and then lays them out. The
// calls of row() set the order on the page.
QWidget* TadvRefinance::BuildGeneral()
{
    const TRefinanceLabels& l = buffer_->Labels();
    PageBuilder b("tsGeneral", "gbxGeneral", qtr(N_("General Information")),
                  {&l.GeneralInfo[0], &l.GeneralInfo[1], &l.GeneralInfo[2], &l.GeneralInfo[3]});
    oedAsset_ = NameEdit("oedAsset");
    // The record keeps the index in this list, so the order of the buffer's names is part of the
    // meaning of stored values. The same holds for the other lists of the window.
    cbxDeduct_ = DocumentList("cbxDeduct", buffer_->DeductNames());
    cbxPointsAre_ = DocumentList("cbxPointsAre", buffer_->PointsMethodNames());
    oedSoldAfter_ = MaskedNumEdit("oedSoldAfter", 5, 0, false, false);
    oedProTaxBracket_ = MaskedNumEdit("oedProTaxBracket", 2, 4, false, true);
    oedDiscountRate_ = MaskedNumEdit("oedDiscountRate", 2, 4, false, true);
    cbxInvestDifference_ = DocumentList("cbxInvestDifference", buffer_->NoYesNames());
    b.row(l.Asset, oedAsset_, hAsset);
    b.row(l.Deduct, cbxDeduct_, hDeduct);
    b.row(l.PointsAre, cbxPointsAre_, hPointsAre);
    b.row(l.SoldAfter, oedSoldAfter_, hSoldAfter);
    b.row(l.TaxBracket, oedProTaxBracket_, hTaxBracket);
    b.row(l.DiscRate, oedDiscountRate_, hDiscRate);
    b.row(l.InvestDifference, cbxInvestDifference_, 0);
    return b.finish("1/3");
}

// Second page, the loan as it stands. The lender and the balance pass 0 and so get no help context
// from row(), while the other three have one.
QWidget* TadvRefinance::BuildCurrent()
{
    const TRefinanceLabels& l = buffer_->Labels();
    PageBuilder b("tsCurrent", "gbxCurrent", qtr(N_("Current Financing Information")),
                  {&l.CurrentInfo[0], &l.CurrentInfo[1]});
    oedCurrentLender_ = NameEdit("oedCurrentLender");
    oedCurrentloanbalance_ = MaskedNumEdit("oedCurrentloanbalance", 9, 2, true, false);
    oedPmtsRemaining_ = MaskedNumEdit("oedPmtsRemaining", 6, 0, false, false);
    oedCurrentRate_ = MaskedNumEdit("oedCurrentRate", 2, 4, false, true);
    cbxCurrentPYR_ = DocumentList("cbxCurrentPYR", buffer_->PaymentNames());
    b.row(l.CurrentLender, oedCurrentLender_, 0);
    b.row(l.Balance, oedCurrentloanbalance_, 0);
    b.row(l.Remaining, oedPmtsRemaining_, hRemaining);
    b.row(l.CurrentRate, oedCurrentRate_, hRate);
    b.row(l.CurrentPeriod, cbxCurrentPYR_, hPYR);
    return b.finish("2/3");
}

// Third page, the loan under consideration. Its payment list is filled from the same names as the
// current loan's, so equal indexes mean equal periods on both pages.
QWidget* TadvRefinance::BuildPossible()
{
    const TRefinanceLabels& l = buffer_->Labels();
    PageBuilder b("tsPossible", "gbxPossible", qtr(N_("Possible Financing")), {&l.PossibleInfo[0], &l.PossibleInfo[1]});
    oedPossibleLender_ = NameEdit("oedPossibleLender");
    oedNewPV_ = MaskedNumEdit("oedNewPV", 9, 2, true, false);
    oedNumPmts_ = MaskedNumEdit("oedNumPmts", 6, 0, false, false);
    oedPossibleRate_ = MaskedNumEdit("oedPossibleRate", 2, 4, false, true);
    cbxPossiblePYR_ = DocumentList("cbxPossiblePYR", buffer_->PaymentNames());
    oedPoints_ = MaskedNumEdit("oedPoints", 2, 4, false, true);
    oedMisc_ = MaskedNumEdit("oedMisc", 9, 2, true, false);
    oedPenalty_ = MaskedNumEdit("oedPenalty", 9, 2, true, false);
    b.row(l.PossibleLender, oedPossibleLender_, hPossibleLender);
    b.row(l.NewAmount, oedNewPV_, hNewPV);
    b.row(l.Payments, oedNumPmts_, hNumPmts);
    b.row(l.PossibleRate, oedPossibleRate_, hRate);
    b.row(l.PossiblePeriod, cbxPossiblePYR_, hPYR);
    // This page takes Points, the options form takes OptionsPoints: the same caption with its
    // accelerator on another letter.
    b.row(l.Points, oedPoints_, hPoints);
    b.row(l.ClosingCosts, oedMisc_, hMisc);
    b.row(l.Penalty, oedPenalty_, hPenalty);
    return b.finish("3/3");
}

// Builds the form of default values that FinishPages receives. It has no group or page label of
// its own, and its margins are zero so that it lies flush in whatever holds it.
QWidget* TadvRefinance::BuildLocalDefaults()
{
    const TRefinanceLabels& l = buffer_->Labels();
    auto* box = new QWidget;
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    cbxDefaultCurrentPYR_ = DocumentList("cbxDefaultCurrentPYR", buffer_->PaymentNames());
    oedDefaultAnnualRate_ = MaskedNumEdit("oedDefaultAnnualRate", 2, 4, false, true);
    oedDefaultPoints_ = MaskedNumEdit("oedDefaultPoints", 2, 4, false, true);
    // "cbxDeduct" repeats the name BuildGeneral gives to the list of the first page; if one of
    // them is renamed, the other has to follow.
    cbxDefaultDeduct_ = LocalDefaultOf(DocumentList("cbxDefaultDeduct", buffer_->DeductNames()), "cbxDeduct");
    cbxDefaultPointsAre_ = DocumentList("cbxDefaultPointsAre", buffer_->PointsMethodNames());
    OedDefaultDiscRate_ = MaskedNumEdit("OedDefaultDiscRate", 2, 4, false, true);
    cbxDefaultInvestDifference_ = DocumentList("cbxDefaultInvestDifference", buffer_->NoYesNames());
    // Pairs each label with its control in display order. The array copies the control pointers,
    // so it has to come after all seven have been created.
    const std::pair<const std::string*, QWidget*> rows[] = {
        {&l.CurrentPeriod, cbxDefaultCurrentPYR_}, {&l.CurrentRate, oedDefaultAnnualRate_},
        {&l.OptionsPoints, oedDefaultPoints_},     {&l.Deduct, cbxDefaultDeduct_},
        {&l.PointsAre, cbxDefaultPointsAre_},      {&l.DiscRate, OedDefaultDiscRate_},
        {&l.DefaultInvestDifference, cbxDefaultInvestDifference_}};
    for (auto [label, w] : rows) {
        auto* lab = new QLabel(q(*label));
        lab->setBuddy(w);
        form->addRow(lab, w);
    }
    platform::ui::setHelpContext(cbxDefaultCurrentPYR_, hPYR);
    platform::ui::setHelpContext(oedDefaultAnnualRate_, hRate);
    platform::ui::setHelpContext(oedDefaultPoints_, hPoints);
    platform::ui::setHelpContext(cbxDefaultDeduct_, hDeduct);
    platform::ui::setHelpContext(cbxDefaultPointsAre_, hPointsAre);
    platform::ui::setHelpContext(OedDefaultDiscRate_, hDiscRate);
    return box;
}

void TadvRefinance::AddMenus()
{
    // The inner lambda takes page by value because it runs long after this call has returned. The
    // empty key sequence means that the entry has no shortcut key.
    auto go = [this](QMenu* menu, const char* name, const QString& caption, int page) {
        platform::ui::addGuardedAction(menu, this, name, caption, QKeySequence(), [this, page] { ShowPage(page); });
    };
    QMenu* reports = AddOwnMenu(qtr(N_("&Reports")), "mnuReports", TMenuPlace::AfterPreferences);
    // Opens the same page as the narrative entry of the Navigate menu below.
    go(reports, "mnuNarrative", qtr(N_("&Narrative")), pgResults);
    QMenu* nav = AddOwnMenu(qtr(N_("&Navigate")), "mnuNavigate", TMenuPlace::AfterPreferences);
    go(nav, "mnuGeneralInfo", qtr(N_("General Info")), pgGeneral);
    go(nav, "mnuCurrentFinancing", qtr(N_("Current Financing")), pgCurrent);
    go(nav, "mnuPossibleFinancing", qtr(N_("Possible Financing")), pgPossible);
    nav->addSeparator();
    go(nav, "mnuNavNarrative", qtr(N_("&Narrative")), pgResults);
    nav->addSeparator();
    go(nav, "mnuOptions", qtr(N_("&Options")), pgOptions);
    nav->addSeparator();
    // Prior and Next call the button handlers, so the menu and the buttons can't come to behave
    // differently.
    platform::ui::addGuardedAction(nav, this, "mnuPrior", qtr(N_("&Prior")), QKeySequence(), [this] { btnPriorClick(); });
    platform::ui::addGuardedAction(nav, this, "mnuNext", qtr(N_("&Next")), QKeySequence(), [this] { btnNextClick(); });
}

// Starts from a copy of the buffer's record, so a field without a control keeps its value. The
// copy is of the input type and carries no narrative; SetTransferRec leaves the buffer's narrative
// alone.
void TadvRefinance::FormToRecord()
{
    TAdvRefinTransferClass v = buffer_->TransferRec();
    v.AssetValue = oedAsset_->text().toStdString();
    // currentIndex() is -1 when nothing is selected, and that value goes into the record as it is.
    v.DeductXfer = cbxDeduct_->currentIndex();
    v.PointsAreXfer = cbxPointsAre_->currentIndex();
    v.SoldAfterValue = WholeCount<std::int16_t>(oedSoldAfter_);
    v.ProTaxBracketValue = static_cast<float>(oedProTaxBracket_->NumericValue());
    v.DiscountRateValue = static_cast<float>(oedDiscountRate_->NumericValue());
    v.InvestDifferenceXfer = cbxInvestDifference_->currentIndex();
    v.CurrentLenderValue = oedCurrentLender_->text().toStdString();
    v.CurrentloanbalanceValue = static_cast<double>(oedCurrentloanbalance_->NumericValue());
    v.PmtsRemainingValue = WholeCount<std::int16_t>(oedPmtsRemaining_);
    v.CurrentRateValue = static_cast<float>(oedCurrentRate_->NumericValue());
    v.CurrentPYRXfer = cbxCurrentPYR_->currentIndex();
    v.PossibleLenderValue = oedPossibleLender_->text().toStdString();
    v.NewPVValue = oedNewPV_->NumericValue();
    v.NumPmtsValue = WholeCount<std::int16_t>(oedNumPmts_);
    v.PossibleRateValue = static_cast<float>(oedPossibleRate_->NumericValue());
    v.PossiblePYRXfer = cbxPossiblePYR_->currentIndex();
    v.PointsValue = static_cast<float>(oedPoints_->NumericValue());
    v.MiscValue = oedMisc_->NumericValue();
    v.PenaltyValue = oedPenalty_->NumericValue();
    buffer_->SetTransferRec(v);
}

// The reverse of FormToRecord; an input added to one has to be added to the other. An index
// outside a list leaves that list without a selection. The narrative is shown here as well, though
// FormToRecord never reads it back.
void TadvRefinance::RecordToForm()
{
    const TRefinanceRecord& v = buffer_->TransferRec();
    oedAsset_->setText(q(v.AssetValue));
    cbxDeduct_->setCurrentIndex(v.DeductXfer);
    cbxPointsAre_->setCurrentIndex(v.PointsAreXfer);
    oedSoldAfter_->SetNumericValue(v.SoldAfterValue);
    oedProTaxBracket_->SetNumericValue(v.ProTaxBracketValue);
    oedDiscountRate_->SetNumericValue(v.DiscountRateValue);
    cbxInvestDifference_->setCurrentIndex(v.InvestDifferenceXfer);
    oedCurrentLender_->setText(q(v.CurrentLenderValue));
    oedCurrentloanbalance_->SetNumericValue(v.CurrentloanbalanceValue);
    oedPmtsRemaining_->SetNumericValue(v.PmtsRemainingValue);
    oedCurrentRate_->SetNumericValue(v.CurrentRateValue);
    cbxCurrentPYR_->setCurrentIndex(v.CurrentPYRXfer);
    oedPossibleLender_->setText(q(v.PossibleLenderValue));
    oedNewPV_->SetNumericValue(v.NewPVValue);
    oedNumPmts_->SetNumericValue(v.NumPmtsValue);
    oedPossibleRate_->SetNumericValue(v.PossibleRateValue);
    cbxPossiblePYR_->setCurrentIndex(v.PossiblePYRXfer);
    oedPoints_->SetNumericValue(v.PointsValue);
    oedMisc_->SetNumericValue(v.MiscValue);
    oedPenalty_->SetNumericValue(v.PenaltyValue);
    ShowNarrative(v.Narrative);
}

// Starts from the present options because Switches has no control among those read here; a fresh
// record would reset it.
void TadvRefinance::OptionsFromForm()
{
    TRefinanceOptions o = buffer_->OptionsRec();
    o.DefaultCurrentPYR = cbxDefaultCurrentPYR_->currentIndex();
    o.DefaultAnnualRate = static_cast<float>(oedDefaultAnnualRate_->NumericValue());
    o.DefaultPoints = static_cast<float>(oedDefaultPoints_->NumericValue());
    o.DefaultDeduct = cbxDefaultDeduct_->currentIndex();
    o.DefaultPointsAre = cbxDefaultPointsAre_->currentIndex();
    o.DefaultDiscRate = static_cast<float>(OedDefaultDiscRate_->NumericValue());
    o.DefaultInvestDifference = cbxDefaultInvestDifference_->currentIndex();
    buffer_->SetOptionsRec(o);
}

// Fills the seven default controls, the same seven that OptionsFromForm reads.
void TadvRefinance::OptionsToForm()
{
    const TRefinanceOptions& o = buffer_->OptionsRec();
    cbxDefaultCurrentPYR_->setCurrentIndex(o.DefaultCurrentPYR);
    oedDefaultAnnualRate_->SetNumericValue(o.DefaultAnnualRate);
    oedDefaultPoints_->SetNumericValue(o.DefaultPoints);
    cbxDefaultDeduct_->setCurrentIndex(o.DefaultDeduct);
    cbxDefaultPointsAre_->setCurrentIndex(o.DefaultPointsAre);
    OedDefaultDiscRate_->SetNumericValue(o.DefaultDiscRate);
    cbxDefaultInvestDifference_->setCurrentIndex(o.DefaultInvestDifference);
}

// Puts the cursor in the first input of an input page. For the results and the options no index
// matches, and the focus stays where it is.
void TadvRefinance::FocusPage(int index)
{
    if (index == pgGeneral) oedAsset_->setFocus();
    if (index == pgCurrent) oedCurrentLender_->setFocus();
    if (index == pgPossible) oedPossibleLender_->setFocus();
}

}  // namespace refinance_calc
