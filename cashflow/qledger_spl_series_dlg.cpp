// The special series window.
#include "cashflow/qledger_spl_series_dlg.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_rules.h"
#include "core/cash_buffer.h"
#include "core/globals_qledger.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"

using namespace qledger_ui;

namespace {

// One row describes one page, and the row number serves as the kind, the row in lstPages_ and the
// index in pgcSeries_. Tab, box, amountLabel and text are captions translated with qtr when the
// pages are built. BoxName and amountName are Qt object names and must stay untranslated.
struct TPage {
    const char* tab;
    const char* box;
    const char* boxName;
    const char* amountName;  // null: the page has no amount of its own
    const char* amountLabel;
    bool unknown;            // the amount edit takes Unknown
    int help;
    const char* text;
};

// The order is fixed: SeriesKind holds an index into this table, and the code tests literal kinds
// such as 3, 5 and 8. Moving a row without changing those numbers would attach inputs to the wrong
// page.
const TPage kPages[9] = {
    {N_("&Normal"), N_("Activate normal payments"), "cbxNormal", "edtNormalAmount", N_("Total payment amount : "), true, 1740,
     N_("Enter the total amount of the payment, deposit or withdrawal. Payments go first to the interest owed; the remainder reduces the principal.")},
    {N_("&Interest Only"), N_("Activate Interest Only series"), "cbxIntOnly", nullptr, N_("Interest Only payment amount : "), false, 1710,
     N_("Each amount is computed to pay the interest accrued in its period, so it may vary with the compounding period. The amounts appear on the schedule.")},
    {N_("&Fixed Principal + Interest"), N_("Activate Fixed Principal Plus Interest series"), "cbxFixedPrincipal",
     "edtFixedPrincipalInterestAmount", N_("Principal payment amount : "), true, 1720,
     N_("Enter the principal part of each payment. The interest accrued in the period is added to it, so the total payment falls as the interest decreases.")},
    {N_("&Existing Fixed"), N_("Activate Existing Fixed series"), "cbxExisting", "edtExistingFixedAmount", N_("Principal payment : "), false, 1700,
     N_("Values an existing note with fixed payments to principal at a rate other than the note's own rate (also for discounting interest-only payments). It is not the way to make fixed principal payments: use Principal First for those.")},
    {N_("P&rincipal First"), N_("Activate Principal First series"), "cbxPrincipalFirst", "edtPrincipalFirstAmount", N_("Total payment amount : "), true, 1760,
     N_("Payments go first to principal; the interest is paid after all the principal has been paid.")},
    {N_("&Amount Step"), N_("Activate Amount Step series"), "cbxAmountStep", "edtAmountStepAmount", N_("Starting amount : "), true, 1690,
     N_("Amounts that rise or fall by a fixed amount after a given number of payments.")},
    {N_("&Percent Step"), N_("Activate Percent Step series"), "cbxPercentStep", "edtPercentStepAmount", N_("Starting amount : "), true, 1750,
     N_("Amounts that rise or fall by a percentage after a given number of payments.")},
    {N_("&Skip Series"), N_("Activate Skip series"), "cbxSkipSeries", "edtSkipSeriesAmount", N_("Amount when made: "), true, 1770,
     N_("Alternates a number of amounts made with a number of amounts skipped. For loans whose payments skip certain months, Monthly Skip may be easier.")},
    {N_("&Monthly Skip"), N_("Activate Monthly Skip series"), "cbxMonthlySkip", "edtMonthlySkipAmount", N_("Regular monthly amount: "), true, 1730,
     N_("Monthly amounts that are not made, or are smaller, in the months ticked below.")},
};

// The pages whose amount edits share one amount.
bool SharesAmount(int kind) { return kind == 0 || kind == 2 || kind == 4 || kind == 6 || kind == 7; }

// Captions for the month boxes, in calendar order, so that the index matches MonthlySkip, where 0
// is January.
const char* const kMonths[12] = {N_("January"), N_("February"), N_("March"),     N_("April"),   N_("May"),      N_("June"),
                                 N_("July"),    N_("August"),   N_("September"), N_("October"), N_("November"), N_("December")};
// Suffixes for the object names of the month boxes, as in cbxMonthlySkipJan. They are kept apart
// from the captions so that translation cannot change an object name.
const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The test is on the text displayed, not on a number. A null edit, such as the Interest Only slot
// of amount_, counts as not unknown.
bool ShowsUnknown(const TcoNumEdit* e) { return e && e->GetFormattedText() == QLatin1String("Unknown"); }

// Takes the text by value because remove changes the string in place. "P&rincipal First" becomes
// "Principal First"; each ampersand goes, not just the first.
QString StripMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace

// Builds the nine pages from kPages and keeps the pointers that the setters and btnOkClick need
// later. The pages are complete when it returns, so the setters can be called before the window is
// shown.
TfrmSplSeriesDlg::TfrmSplSeriesDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmSplSeriesDlg"));
    setWindowTitle(qtr(N_("Q-Ledger!")) + ' ' + StripMnemonic(qtr(N_("&Special Series"))));
    lstPages_ = new QListWidget;
    lstPages_->setObjectName(QStringLiteral("lstPages"));
    pgcSeries_ = new QStackedWidget;
    pgcSeries_->setObjectName(QStringLiteral("pgcSeries"));
    const QString highlighted = qtr(N_(" for the currently highlighted event "));

    // Each pass adds one list row and one stacked page, which keeps their indexes equal. The
    // lambdas that outlive the pass capture kind by value; add, input and seeSchedule are used
    // only within the pass and may hold references to its locals.
    for (int kind = 0; kind < 9; ++kind) {
        const TPage& p = kPages[kind];
        lstPages_->addItem(StripMnemonic(qtr(p.tab)));
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tsSeries%1").arg(kind));
        auto* layout = new QVBoxLayout(page);
        auto* box = new QCheckBox(qtr(p.box) + highlighted);
        box->setObjectName(QString::fromLatin1(p.boxName));
        activate_[static_cast<std::size_t>(kind)] = box;
        // The signal toggled also fires when code calls setChecked. Without the filling_ test,
        // checkPageBox would come back here through activateClicked for each box it changes.
        connect(box, &QCheckBox::toggled, this, [this, kind](bool on) {
            if (!filling_)
                activateClicked(kind, on);
        });
        layout->addWidget(box);
        auto* fields = new QGridLayout;
        int row = 0;
        auto add = [&](const char* caption, QWidget* field) {
            fields->addWidget(new QLabel(qtr(caption)), row, 0);
            fields->addWidget(field, row, 1);
            ++row;
        };
        // Every input but the Amount Step and Monthly Skip amounts activates its page when changed.
        auto input = [&](TcoNumEdit* e, bool activates) {
            // Changes made by code arrive here as well as typing, so filling_ decides whether the
            // page becomes the active kind.
            connect(e, &TEzNumEd::OnChange, this, [this, kind, activates] {
                if (!filling_ && activates)
                    checkPageBox(kind);
            });
            return e;
        };
        if (p.amountName) {
            TcoNumEdit* amount = input(NumEdit(p.amountName, 9, 2), kind != 5 && kind != 8);
            amount->AllowUnKnown = p.unknown;
            amount_[static_cast<std::size_t>(kind)] = amount;
            // This is a second slot on the same signal, and Qt runs slots in the order they were
            // connected. The page is activated first, and checkPageBox has set filling_ back to
            // false by the time the amount is copied to the other pages.
            if (SharesAmount(kind))
                connect(amount, &TEzNumEd::OnChange, this, [this, amount] {
                    if (!filling_)
                        sharedAmountChanged(amount);
                });
            add(p.amountLabel, amount);
        } else {
            // Interest Only has nothing to type, so its slot in amount_ stays null and code that
            // walks the array must test for that.
            auto* see = new QLineEdit(qtr(N_("See Schedule")));
            see->setObjectName(QStringLiteral("edtIntOnlyAmount"));
            see->setReadOnly(true);
            see->setFocusPolicy(Qt::NoFocus);
            add(p.amountLabel, see);
        }
        // These placeholders are not kept in a member and are not read back; they only tell the
        // user where the computed figure appears.
        auto seeSchedule = [&](const char* caption) {
            auto* see = new QLineEdit(qtr(N_("See Schedule")));
            see->setReadOnly(true);
            see->setFocusPolicy(Qt::NoFocus);
            add(caption, see);
        };
        // Adds the inputs particular to a kind, below its amount. Normal, Interest Only and
        // Principal First need none and take the default branch.
        switch (kind) {
        case 2:
            seeSchedule(N_("Interest payment amount : "));
            seeSchedule(N_("Total payment amount : "));
            break;
        case 3:
            edtExistingFixedNoteBalance_ = input(NumEdit("edtExistingFixedNoteBalance", 9, 2), true);
            add(N_("Note balance : "), edtExistingFixedNoteBalance_);
            edtExistingFixedRate_ = input(NumEdit("edtExistingFixedRate", 3, 4, {}, QStringLiteral("%")), true);
            add(N_("Rate for note : "), edtExistingFixedRate_);
            seeSchedule(N_("Interest payment amount : "));
            break;
        case 5:
            edtAmountStepChangeLevel_ = input(NumEdit("edtAmountStepChangeLevel", 9, 2), true);
            add(N_("Amount change per level : "), edtAmountStepChangeLevel_);
            edtAmountStepNumber_ = input(NumEdit("edtAmountStepNumber", 9, 0), true);
            add(N_("Number made before change : "), edtAmountStepNumber_);
            break;
        case 6:
            edtPercentStepChangeLevel_ = input(NumEdit("edtPercentStepChangeLevel", 9, 4, {}, QStringLiteral("%")), true);
            add(N_("Percent change per level :"), edtPercentStepChangeLevel_);
            // This edit holds PercentStepNumber, although its name does not follow that field's.
            edtPercentNoChange_ = input(NumEdit("edtPercentNoChange", 9, 0), true);
            add(N_("Number made before change : "), edtPercentNoChange_);
            break;
        case 7:
            edtSkipSeriesNumberToMake_ = input(NumEdit("edtSkipSeriesNumberToMake", 9, 0), true);
            add(N_("Number to make:"), edtSkipSeriesNumberToMake_);
            edtSkipSeriesNumberToSkip_ = input(NumEdit("edtSkipSeriesNumberToSkip", 9, 0), true);
            add(N_("Number to skip: "), edtSkipSeriesNumberToSkip_);
            edtSkipSeriesAmountSkipped_ = input(NumEdit("edtSkipSeriesAmountSkipped", 9, 2), true);
            add(N_("Amount when skipped (if any): "), edtSkipSeriesAmountSkipped_);
            break;
        case 8: {
            edtMonthlySkipAmountSkipped_ = input(NumEdit("edtMonthlySkipAmountSkipped", 9, 2), true);
            add(N_("Amount on \"skipped\" months (if any)"), edtMonthlySkipAmountSkipped_);
            auto* group = new QGroupBox(qtr(N_("Select months to skip : ")));
            auto* grid = new QGridLayout(group);
            for (int m = 0; m < 12; ++m) {
                auto* month = new QCheckBox(qtr(kMonths[m]));
                month->setObjectName(QStringLiteral("cbxMonthlySkip") + QLatin1String(kMonthNames[m]));
                // Only ticking a month makes Monthly Skip the active kind. Unticking one leaves
                // the active kind as it is.
                connect(month, &QCheckBox::toggled, this, [this](bool on) {
                    if (on && !filling_)
                        checkPageBox(8);
                });
                months_[static_cast<std::size_t>(m)] = month;
                // Fills the grid column by column, four months in each: May (4) lands in row 0,
                // column 1, and December (11) in row 3, column 2.
                grid->addWidget(month, m % 4, m / 4);
            }
            fields->addWidget(group, row++, 0, 1, 2);
            break;
        }
        default: break;
        }
        fields->setColumnStretch(1, 1);
        layout->addLayout(fields);
        auto* text = new QLabel(qtr(p.text));
        text->setObjectName(QStringLiteral("lblExplain%1").arg(kind));
        text->setWordWrap(true);
        text->setFrameShape(QFrame::StyledPanel);
        text->setMargin(6);
        layout->addWidget(text);
        layout->addStretch(1);
        pgcSeries_->addWidget(page);
    }
    // The list drives the stack, so a page change must go through the list to keep both in step.
    // Looking at another page this way does not change SeriesKind.
    connect(lstPages_, &QListWidget::currentRowChanged, pgcSeries_, &QStackedWidget::setCurrentIndex);
    lstPages_->setCurrentRow(0);
    // Room for the longest name in bold.
    lstPages_->setFixedWidth(lstPages_->sizeHintForColumn(0) * 11 / 10 + 2 * lstPages_->frameWidth() + 8);

    // Both step counts start at 1, in the fields and in their edits alike. The edits are filled
    // under filling_, since their change signals would otherwise activate Amount Step and then
    // Percent Step.
    AmountStepNumber = PercentStepNumber = 1;
    filling_ = true;
    edtAmountStepNumber_->SetNumericValue(1);
    edtPercentNoChange_->SetNumericValue(1);
    filling_ = false;

    QDialogButtonBox* buttons = OkCancelHelpButtons();
    // OK goes to btnOkClick and not straight to accept, so the window stays open when the rule
    // check refuses or the user answers No.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { platform::ui::guarded(this, [&] { btnOkClick(); }); });
    // Cancel restores nothing. SeriesKind and Amount follow the user's input while the window is
    // open, so a caller should use the values only after OK.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { platform::ui::HelpService::instance().showContext(HelpContext()); });
    auto* body = new QHBoxLayout;
    body->addWidget(lstPages_);
    body->addWidget(pgcSeries_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
}

// Stores the format and a fixed-decimals form derived from it. No edit is reformatted here.
void TfrmSplSeriesDlg::SetMoneyFormat(const QString& format)
{
    MoneyFormat = format;
    FixedMoneyFormat = q(FixedDecimalsFormat(S(format)));
}

// Gives the amount to the pages without activating any of them. A number goes to all eight amount
// edits, including the three that do not share later changes; text that cannot be read as a number
// counts as 0.
void TfrmSplSeriesDlg::SetAmount(const QString& text)
{
    AmountText = S(text);
    filling_ = true;
    if (AmountText != kUnknownText) {
        Amount = static_cast<double>(TryDisplayTextToFloat(AmountText, platform::text::current()).value_or(0));
        for (TcoNumEdit* e : amount_)
            if (e) {
                // An earlier call may have put Unknown in this edit, so that is reset before the
                // number goes in.
                e->SetUnKnownValue({});
                e->SetNumericValue(Amount);
            }
    } else {
        // Existing Fixed does not take Unknown, so its edit keeps what it had. Amount also keeps
        // its previous number.
        for (TcoNumEdit* e : amount_)
            if (e && e->AllowUnKnown)
                e->SetUnKnownValue(QStringLiteral("Unknown"));
    }
    filling_ = false;
}

namespace {
// Sets a value and its edit together, with filling_ held so that the change does not activate the
// page. It ends by setting the flag to false, not to its former state, so it must not be called
// inside another filling_ section. T is deduced from both field and value, so their types must
// match exactly.
template <class T>
void Fill(bool& filling, T& field, T value, TcoNumEdit* edit)
{
    field = value;
    filling = true;
    edit->SetNumericValue(value);
    filling = false;
}
}  // namespace

// This setter and those after it only fill in values. Which kind is active comes from SeriesKind,
// applied when the window is shown.
void TfrmSplSeriesDlg::SetExistingFixedNoteBalance(double v) { Fill(filling_, ExistingFixedNoteBalance, v, edtExistingFixedNoteBalance_); }
void TfrmSplSeriesDlg::SetExistingFixedRate(double v) { Fill(filling_, ExistingFixedRate, v, edtExistingFixedRate_); }
void TfrmSplSeriesDlg::SetAmountStepChangeLevel(double v) { Fill(filling_, AmountStepChangeLevel, v, edtAmountStepChangeLevel_); }
void TfrmSplSeriesDlg::SetAmountStepNumber(int v) { Fill(filling_, AmountStepNumber, v, edtAmountStepNumber_); }
void TfrmSplSeriesDlg::SetPercentStepChangeLevel(double v) { Fill(filling_, PercentStepChangeLevel, v, edtPercentStepChangeLevel_); }
void TfrmSplSeriesDlg::SetPercentStepNumber(int v) { Fill(filling_, PercentStepNumber, v, edtPercentNoChange_); }
void TfrmSplSeriesDlg::SetSkipSeriesNumberToMake(int v) { Fill(filling_, SkipSeriesNumberToMake, v, edtSkipSeriesNumberToMake_); }
void TfrmSplSeriesDlg::SetSkipSeriesNumberToSkip(int v) { Fill(filling_, SkipSeriesNumberToSkip, v, edtSkipSeriesNumberToSkip_); }
void TfrmSplSeriesDlg::SetSkipSeriesAmountSkipped(double v) { Fill(filling_, SkipSeriesAmountSkipped, v, edtSkipSeriesAmountSkipped_); }
void TfrmSplSeriesDlg::SetMonthlySkipAmountSkipped(double v) { Fill(filling_, MonthlySkipAmountSkipped, v, edtMonthlySkipAmountSkipped_); }

// A month outside 0 to 11 is ignored. The tick is made under filling_, so setting a month from
// code does not make Monthly Skip active; a tick by the user does.
void TfrmSplSeriesDlg::SetMonthlySkip(int month, bool on)
{
    if (month < 0 || month > 11)
        return;
    MonthlySkip[static_cast<std::size_t>(month)] = on;
    filling_ = true;
    months_[static_cast<std::size_t>(month)]->setChecked(on);
    filling_ = false;
}

// The page in view may differ from the active kind in SeriesKind, because the user can browse the
// pages freely.
int TfrmSplSeriesDlg::ActivePage() const { return pgcSeries_->currentIndex(); }

// Selects the list row, and the stack follows through currentRowChanged.
void TfrmSplSeriesDlg::SetActivePage(int page) { lstPages_->setCurrentRow(page); }

// Help follows the page in view, not the active kind: Amount Step gives 1690. With no valid page
// the answer is 1600.
int TfrmSplSeriesDlg::HelpContext() const
{
    const int page = ActivePage();
    return page >= 0 && page < 9 ? kPages[page].help : 1600;
}

// Turns the SeriesKind set by the caller into what the window shows, so it has to be set before
// the window opens.
void TfrmSplSeriesDlg::showEvent(QShowEvent* event)
{
    if (SeriesKind == -1)
        SeriesKind = 0;
    // An out-of-range kind is brought to the nearest valid one, so 12 becomes 8. Then checkPageBox
    // writes the result back to SeriesKind.
    const int kind = std::clamp(SeriesKind, 0, 8);
    SetActivePage(kind);
    checkPageBox(kind);
    // Outside the United States the money inputs that are never the unknown take the country's money format;
    // the others keep theirs, which shows "Unknown".
    const TMasks& masks = Masks();
    // Here amount_[3] is the Existing Fixed amount, the only amount edit whose kPages row does not
    // allow Unknown.
    if (!masks.IsUnitedStates())
        for (TcoNumEdit* money : {amount_[3], edtExistingFixedNoteBalance_, edtAmountStepChangeLevel_,
                                  edtSkipSeriesAmountSkipped_, edtMonthlySkipAmountSkipped_})
            CopyNumberFormat(*money, masks.CurrencyFormat);
    QDialog::showEvent(event);
}

// Makes a kind active without changing the page in view. It clears filling_ on the way out, so a
// caller must not count on the flag still being set afterwards.
void TfrmSplSeriesDlg::checkPageBox(int kind)
{
    // One kind is active at a time: its box alone is ticked.
    filling_ = true;
    // Each setChecked that changes a box emits toggled, which is why the loop runs under filling_.
    for (int k = 0; k < 9; ++k)
        activate_[static_cast<std::size_t>(k)]->setChecked(k == kind);
    filling_ = false;
    SeriesKind = kind;
    showActiveKind();
}

// Handles a click on an activate box. Unticking Percent Step falls back to Normal, while unticking
// Normal leaves no box ticked and SeriesKind at -1, which btnOkClick and showEvent both turn into
// 0.
void TfrmSplSeriesDlg::activateClicked(int kind, bool checked)
{
    if (checked)
        checkPageBox(kind);
    else if (kind != 0)
        checkPageBox(0);
    else
        SeriesKind = -1;
    // Needed for the -1 case, where checkPageBox has not run and the bold on Normal must be
    // removed.
    showActiveKind();
}

void TfrmSplSeriesDlg::showActiveKind()
{
    // The list names the active kind in bold, whichever page is showing.
    for (int k = 0; k < lstPages_->count(); ++k) {
        // Starts from the list's own font each time, so a row that was bold returns to plain. A
        // SeriesKind of -1 matches no row and leaves none bold.
        QFont font = lstPages_->font();
        font.setBold(k == SeriesKind);
        lstPages_->item(k)->setFont(font);
    }
}

// Copies a typed amount to the other pages that share it. Typing 500 on Normal also sets Fixed
// Principal, Principal First, Percent Step and Skip Series, while Existing Fixed, Amount Step and
// Monthly Skip keep their own amounts.
void TfrmSplSeriesDlg::sharedAmountChanged(TcoNumEdit* edit)
{
    // Unknown is not passed on: the other edits and Amount keep their last number.
    if (ShowsUnknown(edit))
        return;
    Amount = static_cast<double>(edit->NumericValue());
    // The edits written below emit their own change signals. Without the flag each would activate
    // its page and start another round of copying.
    filling_ = true;
    for (int k = 0; k < 9; ++k) {
        TcoNumEdit* other = amount_[static_cast<std::size_t>(k)];
        // An edit showing Unknown is skipped, so a number typed on one page does not overwrite an
        // unknown chosen on another.
        if (other && other != edit && SharesAmount(k) && !ShowsUnknown(other))
            other->SetNumericValue(Amount);
    }
    filling_ = false;
}

// The edit must not be null, because its number is read whenever it does not show Unknown. Callers
// therefore keep Interest Only away from it.
std::string TfrmSplSeriesDlg::amountTextOf(const TcoNumEdit* edit) const
{
    if (ShowsUnknown(edit))
        return kUnknownText;
    return platform::text::floatToStr(static_cast<double>(edit->NumericValue()));
}

// Checks the active kind first and then collects the inputs. A refusal or a No returns before
// accept, so the window stays open with the user's entries in place.
void TfrmSplSeriesDlg::btnOkClick()
{
    if (SeriesKind == -1)
        SeriesKind = 0;
    const TcoNumEdit* fixed = amount_[2];
    // The check looks at the active kind and the shared Amount, and is told whether the Fixed
    // Principal edit shows Unknown, whichever page is in view.
    const TRuleVerdict v = qledger_rules::CheckSpecialSeries(SeriesKind, Amount, ShowsUnknown(fixed), ComputeMethod, 0);
    if (v.Refused()) {
        platform::ui::ask(this, platform::ui::Box::Information, q(v.Message));
        return;
    }
    if (v.Asks()) {
        if (platform::ui::ask(this, platform::ui::Box::Confirmation, q(v.Message), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // After a Yes the amount comes from the Principal First page and the window closes at
        // once. The step, skip and note fields are not read from their edits on this path.
        AmountText = amountTextOf(amount_[4]);
        accept();
        return;
    }
    // What the page showing holds is handed back, whichever kind is active.
    const auto count = [](const TcoNumEdit* e) { return static_cast<int>(std::lround(static_cast<double>(e->NumericValue()))); };
    const auto value = [](const TcoNumEdit* e) { return static_cast<double>(e->NumericValue()); };
    const int page = ActivePage();
    // Interest Only has no amount edit to read. Its fixed text is handed back only if its box is
    // ticked; otherwise AmountText stays as it was.
    if (page == 1) {
        if (activate_[1]->isChecked())
            AmountText = kInterestOnlyText;
    } else if (page >= 0 && page < 9) {
        AmountText = amountTextOf(amount_[static_cast<std::size_t>(page)]);
    }
    // Only the fields of the page in view are refreshed from the edits. Those of other pages keep
    // what the constructor or the setters gave them, even if the user typed there.
    switch (page) {
    case 3:
        ExistingFixedNoteBalance = value(edtExistingFixedNoteBalance_);
        ExistingFixedRate = value(edtExistingFixedRate_);
        break;
    case 5:
        AmountStepChangeLevel = value(edtAmountStepChangeLevel_);
        // Counts are rounded to the nearest whole number, with halves away from zero, so 2.5 would
        // become 3.
        AmountStepNumber = count(edtAmountStepNumber_);
        break;
    case 6:
        PercentStepChangeLevel = value(edtPercentStepChangeLevel_);
        PercentStepNumber = count(edtPercentNoChange_);
        break;
    case 7:
        SkipSeriesNumberToMake = count(edtSkipSeriesNumberToMake_);
        SkipSeriesNumberToSkip = count(edtSkipSeriesNumberToSkip_);
        SkipSeriesAmountSkipped = value(edtSkipSeriesAmountSkipped_);
        break;
    case 8:
        MonthlySkipAmountSkipped = value(edtMonthlySkipAmountSkipped_);
        // Clicks on the month boxes do not touch MonthlySkip while the window is open, so all
        // twelve are read here, ticked or not.
        for (int m = 0; m < 12; ++m)
            MonthlySkip[static_cast<std::size_t>(m)] = months_[static_cast<std::size_t>(m)]->isChecked();
        break;
    default: break;
    }
    accept();
}
