// The matrix buffer: records, options, the two tables and the clipboard text; the report and the documents
// follow in matrix_buffers_report.cpp and matrix_buffers_files.cpp.
#include "calculators/matrices/matrix_buffers.h"

#include <cmath>
#include <limits>

#include "core/cash_schedule.h"
#include "core/common_classes.h"
#include "core/common_types.h"
#include "documents/calculator_rows.h"
#include "platform/coded_exception.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_settings.h"
#include "shell/app_info_xml.h"
#include "shell/stored_number.h"

using platform::text::format;

namespace {

// The payment page counts frequencies as the compounding list does, where index 0 is "Continuous".
std::uint8_t PaymentCode(const TMatrixPageRec& p) { return static_cast<std::uint8_t>(p.PaymentFrequency.Index + 1); }
// No shift is needed here: Monthly is index 6 in this list, and index 5 plus one in the payment
// list, so both give code 6.
std::uint8_t CompoundingCode(const TMatrixPageRec& p) { return static_cast<std::uint8_t>(p.Compounding.Index); }
// A start date of 0 counts as not set and falls back to the program's assumed date.
TDateTime StartOf(const TMatrixGlobals& g) { return g.StartDate != 0 ? g.StartDate : ::AssumedStartDate(); }

// The unnamed bool is the single-deposit switch, which loans have no use for; it stays so that the
// function fits the signature the kinds' Equation member calls.
void LoanEquation(const TMatrixPageRec& p, TMatrixPage which, bool, const TMatrixGlobals& g, TMatrixList& rows)
{
    TequLoanMatrix eq;
    eq.Calculate(p.Periods, p.PeriodStep, which == TMatrixPage::Amount, g.YearLengthIndex, StartOf(g),
                 static_cast<std::uint8_t>(g.AmortMethod), static_cast<std::uint8_t>(g.PmtMethod), CompoundingCode(p),
                 PaymentCode(p), static_cast<double>(p.RateStep), p.Rate, p.Payment, p.Amount);
    // The equation object lives for this call alone, so its matrix has to be copied into the
    // caller's rows before it goes.
    eq.Matrix.CopyTo(rows);
}

// Unlike the loan and annuity versions, this one passes the single-deposit switch on.
void FVEquation(const TMatrixPageRec& p, TMatrixPage which, bool singleDeposit, const TMatrixGlobals& g,
                TMatrixList& rows)
{
    TequFVMatrix eq;
    // Two bools stand side by side, the single deposit and then the amount page; swapping them
    // would still compile and calculate the wrong table.
    eq.Calculate(p.Periods, p.PeriodStep, singleDeposit, which == TMatrixPage::Amount, g.YearLengthIndex, StartOf(g),
                 static_cast<std::uint8_t>(g.AmortMethod), static_cast<std::uint8_t>(g.PmtMethod), CompoundingCode(p),
                 PaymentCode(p), static_cast<double>(p.RateStep), p.Rate, p.Payment, p.Amount);
    eq.Matrix.CopyTo(rows);
}

// Takes the same arguments as LoanEquation in the same order; just the equation class differs.
void AnnuityEquation(const TMatrixPageRec& p, TMatrixPage which, bool, const TMatrixGlobals& g, TMatrixList& rows)
{
    TequAnnuityMatrix eq;
    eq.Calculate(p.Periods, p.PeriodStep, which == TMatrixPage::Amount, g.YearLengthIndex, StartOf(g),
                 static_cast<std::uint8_t>(g.AmortMethod), static_cast<std::uint8_t>(g.PmtMethod), CompoundingCode(p),
                 PaymentCode(p), static_cast<double>(p.RateStep), p.Rate, p.Payment, p.Amount);
    eq.Matrix.CopyTo(rows);
}

}  // namespace

// The loan kind opens on the payment page and starts with 0 periods, so Calculate raises 1052
// until a term is entered or loaded. ClassName is also the key for the settings section and the
// file extension.
const TMatrixKind kLoanMatrix{
    .Name = N_("Loan Matrix"),
    .ClassName = "TcalcLoanMatrix",
    .FileInfoName = "LoanMatrix",
    .FirstPage = TMatrixPage::Payment,
    .AmountCaption = N_("&Amount of Loan?:"),
    .PaymentCaption = N_("Per&iodic Payment?:"),
    .OptionsRateCaption = N_("Initial Annual &Rate?:"),
    .PublisherPeriods = 0,
    .PaymentTab = N_("&Periodic Payment"),
    .AmountTab = N_("&Amount of Loan"),
    .Template = "loan_matrix.FR3",
    .TitleVariable = "Loan Matrix page",
    .AmountVariable = "Amount of Loan",
    .AmountValueVariable = "Amount of Loan Value",
    .MarginTopBottomMm = 0,
    .Memo32Payment = N_("Periodic Payment"),
    .Memo32Amount = N_("Amount of Loan"),
    .HasSingleDeposit = false,
    .WarningPaymentLine = N_("payment. If this is material, please use the appropriate"),
    .WarningAmountLine = N_("payment. If this is material, please use the appropriate"),
    .HelpContext = 5310,
    .HelpPaymentAmount = 6,
    .HelpAmountAmount = 11,
    .Equation = LoanEquation,
    .Documents = LoanMatrixDocuments,
};

// The future value kind opens on the amount page with 1 period. It is the one kind with a
// single-deposit choice, and its null warning lines make MatrixCompoundingWarning return an empty
// text for either page.
const TMatrixKind kFVMatrix{
    .Name = N_("Future Value Matrix"),
    .ClassName = "TcalcFVMatrix",
    .FileInfoName = "FVMatrix",
    .FirstPage = TMatrixPage::Amount,
    .AmountCaption = N_("&Future Value?:"),
    .PaymentCaption = N_("Deposit &Amount?:"),
    .OptionsRateCaption = N_("Annual &Rate?:"),
    .PublisherPeriods = 1,
    .PaymentTab = N_("&Deposit Amount"),
    .AmountTab = N_("&Future Value"),
    .Template = "FV_matrix.FR3",
    .TitleVariable = "FV Matrix page",
    .AmountVariable = "Deposit",
    .AmountValueVariable = "DepositValue",
    .MarginTopBottomMm = 0,
    .Memo32Payment = N_("Deposit Amount"),
    .Memo32Amount = N_("Future Value"),
    .HasSingleDeposit = true,
    .WarningPaymentLine = nullptr,
    .WarningAmountLine = nullptr,
    .HelpContext = 5300,
    .HelpPaymentAmount = 220,
    .HelpAmountAmount = 294,
    .Equation = FVEquation,
    .Documents = FVMatrixDocuments,
};

// The annuity kind opens on the amount page with 1 period. Its two warning lines differ because
// the closing words name what the page solves: the present value or the withdrawal.
const TMatrixKind kAnnuityMatrix{
    .Name = N_("Annuity Matrix"),
    .ClassName = "TcalcAnnuityMatrix",
    .FileInfoName = "AnnuityMatrix",
    .FirstPage = TMatrixPage::Amount,
    .AmountCaption = N_("&Present Value?:"),
    .PaymentCaption = N_("Withdrawal &Amount?:"),
    .OptionsRateCaption = N_("Annual &Rate?:"),
    .PublisherPeriods = 1,
    .PaymentTab = N_("&Withdrawal Amount"),
    .AmountTab = N_("&Present Value"),
    .Template = "annuity_matrix.FR3",
    .TitleVariable = "Annuity Matrix page",
    .AmountVariable = "Withdrawal",
    .AmountValueVariable = "WithdrawalValue",
    .MarginTopBottomMm = 0.05,
    .Memo32Payment = N_("Withdrawal Amount"),
    .Memo32Amount = N_("Present Value"),
    .HasSingleDeposit = false,
    .WarningPaymentLine = N_("of PV. If this is material, please use the appropriate"),
    .WarningAmountLine = N_("withdrawal. If this is material, please use the appropriate"),
    .HelpContext = 5280,
    .HelpPaymentAmount = 220,
    .HelpAmountAmount = 221,
    .Equation = AnnuityEquation,
    .Documents = AnnuityMatrixDocuments,
};

// The class name string is the lookup key here, so it is more than a label and must not be changed
// freely.
const char* TMatrixKind::Section() const { return RowSection(ClassName); }

const char* TMatrixKind::Extension() const { return RowExtension(ClassName); }

// Returns the text to show when a week-based compounding differs from the payment frequency, or an
// empty string when there is nothing to warn about.
std::string MatrixCompoundingWarning(const TMatrixKind& kind, TMatrixPage page, int paymentIndex, int compoundingIndex)
{
    // The sixth line depends on the page. The kinds store it marked with N_ but untranslated, so
    // it goes through _() when the text is put together.
    const char* sixth = page == TMatrixPage::Payment ? kind.WarningPaymentLine : kind.WarningAmountLine;
    // Weekly, BiWeekly and Every 4 Weeks in the compounding list, where the payment frequencies start at 1.
    const bool weekBased = compoundingIndex == 2 || compoundingIndex == 3 || compoundingIndex == 5;
    // The payment index is one lower for the same frequency: compounding 3 with payment 2 is
    // biweekly on both sides and gives no warning, while compounding 3 with payment 5, monthly,
    // does.
    if (!sixth || !weekBased || compoundingIndex == paymentIndex + 1) return {};
    return std::string(_("With this calculator, there will be small calculation errors")) + "\r\r" +
           _("specifically when using a week based compounding") + "\r\r" +
           _("period, (weekly, biweekly and every 4 weeks) AND") + "\r\r" +
           _("the compounding does not equal the payment") + "\r\r" +
           _("period. By 'small' we mean a few dollars per $1,000") + "\r\r" + _(sixth) + "\r\r" +
           _("individual calculator.");
}

// Names must be filled first, because Text is looked up there. An index outside the list is still
// stored while Text keeps its old value, so ApplyGlobalDefaults and LoadOptions check the range
// before they call this.
void TMatrixChoice::Select(std::int32_t index)
{
    Index = index;
    if (index >= 0 && static_cast<std::size_t>(index) < Names.size()) Text = Names[static_cast<std::size_t>(index)];
}

TMatrixGlobals TMatrixGlobals::FromSettings()
{
    TMatrixGlobals g;
    // Without program settings the record's own defaults are returned.
    if (!AppInfo) return g;
    g.PmtMethod = AppInfo->Int("PmtMthdText");
    g.AmortMethod = AppInfo->Int("AmortMthdText");
    const int yearLength = AppInfo->Int("YearLengthText");
    // The year length has four choices, so a stored value outside 0 to 3 becomes the first one.
    g.YearLengthIndex = yearLength >= 0 && yearLength < 4 ? yearLength : 0;
    g.StartDate = AppInfo->AssumedStartDate();
    g.Rate = static_cast<float>(AppInfo->Float("RateText"));
    // The two frequency indexes are taken as stored; ApplyGlobalDefaults checks them against the
    // lists before use.
    g.PYRIndex = AppInfo->Int("PYRText");
    g.CmpPYRIndex = AppInfo->Int("CmpPYRText");
    g.Preparer = AppInfo->Text("Preparer");
    g.ShowAlternateColor = AppInfo->Bool("ShowAlternateColor");
    return g;
}

// Settings may be null, in which case settings() falls back to the program's own. Both records are
// filled here so that captions and choice lists exist before a form asks for them; saved options
// come in later through LoadOptions.
TbufMatrix::TbufMatrix(const TMatrixKind& kind, ISSSettings* settings)
    : kind_(kind), settings_(settings), section_(kind.Section())
{
    InitTransferRec();
    InitOptionsRec();
}

TbufMatrix::~TbufMatrix() = default;

ISSSettings& TbufMatrix::settings() const
{
    // Created at the first call and shared by all the buffers that were given no settings of their
    // own.
    static TAppInfoSettings program;
    return settings_ ? *settings_ : program;
}

// Puts captions, lists and start values back to the kind's originals. The captions keep their
// ampersands for the form's shortcut keys; CopyText strips them with MatrixCaption.
void TbufMatrix::InitTransferRec()
{
    rec_.AmountCaption = _(kind_.AmountCaption);
    rec_.PeriodsCaption = _("Inital &Total Periods? (#):");
    rec_.RateCaption = _("Initial Annual &Rate?:");
    rec_.PaymentCaption = _(kind_.PaymentCaption);
    rec_.PaymentPeriodCaption = _("Payme&nt Period?:");
    rec_.CompoundingCaption = _("Compounding Perio&d?:");
    rec_.InterestForTermCaption = _("Interest For Term:");
    rec_.PeriodStepCaption = _("Step &Value? (#):");
    rec_.RateStepCaption = _("&Step Value?:");
    for (TMatrixPageRec* p : {&rec_.PaymentPage, &rec_.AmountPage}) {
        *p = TMatrixPageRec{};
        // The page was just reset, so the periods and both lists must be set after that, and the
        // names before Select, which reads Text from them.
        p->Periods = kind_.PublisherPeriods;
        p->PaymentFrequency.Names = PaymentFrequencyNames;
        p->PaymentFrequency.Select(5);  // Monthly
        p->Compounding.Names = CompoundFrequencyNames;
        p->Compounding.Select(6);  // Monthly
    }
}

void TbufMatrix::InitOptionsRec()
{
    // Resetting first also clears the default rate, the steps and the start switches, which the
    // lines below do not set.
    options_ = TMatrixOptionsRec{};
    options_.CompoundingCaption = _("Compounding Perio&d?:");
    options_.PaymentPeriodCaption = _("Payme&nt Period?:");
    options_.RateCaption = _(kind_.OptionsRateCaption);
    options_.DefaultCompounding.Names = CompoundFrequencyNames;
    // Index 6 here and index 5 for payments are both Monthly, as in InitTransferRec.
    options_.DefaultCompounding.Select(6);
    options_.DefaultPaymentFrequency.Names = PaymentFrequencyNames;
    options_.DefaultPaymentFrequency.Select(5);
}

// Supplies captions and choice lists to the form's records. GetTransferRec and GetOptionsRec pass
// on indexes and values alone, so a form needs this call as well to have any names to show.
void TbufMatrix::GetLabels(TMatrixTransferRec& form, TMatrixOptionsRec& options) const
{
    const TMatrixPageRec paymentPage = form.PaymentPage, amountPage = form.AmountPage;
    form.AmountCaption = rec_.AmountCaption;
    form.PeriodsCaption = rec_.PeriodsCaption;
    form.RateCaption = rec_.RateCaption;
    form.PaymentCaption = rec_.PaymentCaption;
    form.PaymentPeriodCaption = rec_.PaymentPeriodCaption;
    form.CompoundingCaption = rec_.CompoundingCaption;
    form.InterestForTermCaption = rec_.InterestForTermCaption;
    form.PeriodStepCaption = rec_.PeriodStepCaption;
    form.RateStepCaption = rec_.RateStepCaption;
    for (TMatrixPageRec* p : {&form.PaymentPage, &form.AmountPage}) {
        p->PaymentFrequency = rec_.PaymentPage.PaymentFrequency;
        p->Compounding = rec_.PaymentPage.Compounding;
    }
    options.CompoundingCaption = options_.CompoundingCaption;
    options.PaymentPeriodCaption = options_.PaymentPeriodCaption;
    options.RateCaption = options_.RateCaption;
    options.DefaultCompounding = options_.DefaultCompounding;
    options.DefaultPaymentFrequency = options_.DefaultPaymentFrequency;
}

namespace {

// A page's inputs but its steps: amount, periods, rate, payment and the two frequencies (their names follow
// the indexes).
void TakePageInputs(const TMatrixPageRec& from, TMatrixPageRec& to)
{
    to.Amount = from.Amount;
    to.Periods = from.Periods;
    to.Rate = from.Rate;
    to.Payment = from.Payment;
    // Select looks the name up in the destination's own list, so that list must already be filled;
    // the source's Text is ignored.
    to.PaymentFrequency.Select(from.PaymentFrequency.Index);
    to.Compounding.Select(from.Compounding.Index);
}

}  // namespace

// Moves the form's inputs and steps into the buffer, leaving captions and lists as they are. Call
// it before Calculate, which reads this record and not the form.
void TbufMatrix::SetTransferRec(const TMatrixTransferRec& form)
{
    auto take = [](const TMatrixPageRec& from, TMatrixPageRec& to) {
        TakePageInputs(from, to);
        to.RateStep = from.RateStep;
        to.PeriodStep = from.PeriodStep;
    };
    take(form.PaymentPage, rec_.PaymentPage);
    take(form.AmountPage, rec_.AmountPage);
    // Each page solves its own side.
    rec_.PaymentPage.Payment = 0;
    rec_.AmountPage.Amount = 0;
}

// Choices go back as indexes, so the form's Names and Text stay untouched. Results are not part of
// this record: Calculate puts them in the tables, and the value a page solves comes back as the 0
// that SetTransferRec stored.
void TbufMatrix::GetTransferRec(TMatrixTransferRec& form) const
{
    auto give = [](const TMatrixPageRec& from, TMatrixPageRec& to) {
        to.Amount = from.Amount;
        to.Periods = from.Periods;
        to.Rate = from.Rate;
        to.Payment = from.Payment;
        to.PaymentFrequency.Index = from.PaymentFrequency.Index;
        to.Compounding.Index = from.Compounding.Index;
        to.RateStep = from.RateStep;
        to.PeriodStep = from.PeriodStep;
    };
    give(rec_.PaymentPage, form.PaymentPage);
    give(rec_.AmountPage, form.AmountPage);
}

// Takes the options page into the buffer without storing it; SaveOptions has to follow for the
// values to last. The choices go through Select so that their Text follows the index.
void TbufMatrix::SetOptionsRec(const TMatrixOptionsRec& form)
{
    options_.DefaultCompounding.Select(form.DefaultCompounding.Index);
    options_.DefaultPaymentFrequency.Select(form.DefaultPaymentFrequency.Index);
    options_.DefaultRate = form.DefaultRate;
    options_.DefaultPeriodStep = form.DefaultPeriodStep;
    options_.DefaultRateStep = form.DefaultRateStep;
    options_.Switches = form.Switches;
}

// Like GetTransferRec, returns indexes without names or captions, which come from GetLabels.
void TbufMatrix::GetOptionsRec(TMatrixOptionsRec& form) const
{
    form.DefaultCompounding.Index = options_.DefaultCompounding.Index;
    form.DefaultPaymentFrequency.Index = options_.DefaultPaymentFrequency.Index;
    form.DefaultRate = options_.DefaultRate;
    form.DefaultPeriodStep = options_.DefaultPeriodStep;
    form.DefaultRateStep = options_.DefaultRateStep;
    form.Switches = options_.Switches;
}

// Gives both pages the program-wide rate and frequencies. The global record is not asked for steps
// here, so the pages keep theirs.
void TbufMatrix::ApplyGlobalDefaults(const TMatrixGlobals& g)
{
    for (TMatrixPageRec* p : {&rec_.PaymentPage, &rec_.AmountPage}) {
        p->Rate = g.Rate;
        // An index outside the list leaves the page's present choice in place; storing it would
        // part Index from Text.
        if (g.PYRIndex >= 0 && g.PYRIndex < static_cast<int>(PaymentFrequencyNames.size()))
            p->PaymentFrequency.Select(g.PYRIndex);
        if (g.CmpPYRIndex >= 0 && g.CmpPYRIndex < static_cast<int>(CompoundFrequencyNames.size()))
            p->Compounding.Select(g.CmpPYRIndex);
    }
}

// Gives both pages this calculator's own defaults, the two steps included. Amount, payment and
// number of periods are left alone.
void TbufMatrix::ApplyLocalDefaults()
{
    for (TMatrixPageRec* p : {&rec_.PaymentPage, &rec_.AmountPage}) {
        p->Compounding.Select(options_.DefaultCompounding.Index);
        p->PaymentFrequency.Select(options_.DefaultPaymentFrequency.Index);
        p->Rate = options_.DefaultRate;
        p->PeriodStep = options_.DefaultPeriodStep;
        p->RateStep = options_.DefaultRateStep;
    }
}

// Copies the payment page alone, and without its steps, so the destination keeps its own step
// values and its whole amount page.
void TbufMatrix::CopyPaymentInputs(const TMatrixTransferRec& source, TMatrixTransferRec& destination)
{
    TakePageInputs(source.PaymentPage, destination.PaymentPage);
}

namespace {

// LoadOptions and SaveOptions share these stored key names; altering one would leave values
// already saved under it unread.
struct OptionKeys {
    const char* Rate = "DefaultlDefaultRateText";
    const char* RateStep = "DefaultlDefaultRateStepText";
    const char* PeriodStep = "DefaultlDefaultNumPmtsStepText";
    const char* PYR = "DefaultlDefaultPYRText";
    const char* CmpPYR = "DefaultlDefaultCmpPYRText";
} constexpr kKeys;

// A stored value the field cannot hold keeps the field's value.
float StoredPercent(double v, float current) { return StoredNumber<float>(v, current, {-1e6, 1e6}); }

}  // namespace

// Each number or choice is read with its present value as the default, so a missing key changes
// nothing. Call it after InitOptionsRec, which fills the lists that the choices are checked
// against.
void TbufMatrix::LoadOptions()
{
    ISSSettings& s = settings();
    const std::string& sec = section_;
    TMatrixOptionsRec& o = options_;
    o.DefaultRate = StoredPercent(s.ReadFloat(sec, kKeys.Rate, o.DefaultRate), o.DefaultRate);
    o.DefaultRateStep = StoredPercent(s.ReadFloat(sec, kKeys.RateStep, o.DefaultRateStep), o.DefaultRateStep);
    o.DefaultPeriodStep = s.ReadInteger(sec, kKeys.PeriodStep, o.DefaultPeriodStep);
    const auto readChoice = [&](const char* key, auto& choice) {
        const int read = s.ReadInteger(sec, key, choice.Index);
        // Valid indexes run from 0 to the list's size less one; a stored -1 or an index past the
        // end keeps the present choice.
        if (StoredNumberFits<int>(read, {0, static_cast<double>(choice.Names.size()) - 1})) choice.Select(read);
    };
    readChoice(kKeys.PYR, o.DefaultPaymentFrequency);
    readChoice(kKeys.CmpPYR, o.DefaultCompounding);
    ReadStartSwitches(s, sec, o.Switches);
}

// Writes the keys that LoadOptions reads. Choices are stored by index and not by name, so the
// translated names do not matter.
void TbufMatrix::SaveOptions() const
{
    ISSSettings& s = settings();
    const std::string& sec = section_;
    s.WriteFloat(sec, kKeys.Rate, options_.DefaultRate);
    s.WriteFloat(sec, kKeys.RateStep, options_.DefaultRateStep);
    s.WriteInteger(sec, kKeys.PeriodStep, options_.DefaultPeriodStep);
    s.WriteInteger(sec, kKeys.PYR, options_.DefaultPaymentFrequency.Index);
    s.WriteInteger(sec, kKeys.CmpPYR, options_.DefaultCompounding.Index);
    WriteStartSwitches(s, sec, options_.Switches);
}

// Keys count from 1 and slots from 0, so "RecentFileName1" fills slot 0. A missing key gives an
// empty name.
void TbufMatrix::LoadRecentFiles()
{
    for (int i = 1; i <= 4; ++i)
        recent_[static_cast<std::size_t>(i - 1)] =
            settings().ReadString(section_, "RecentFileName" + std::to_string(i), "");
}

// Here i counts from 1. A 0 turns into a huge index after the cast, which at() refuses with an
// exception.
const std::string& TbufMatrix::RecentFileName(int i) const { return recent_.at(static_cast<std::size_t>(i - 1)); }

void TbufMatrix::SetRecentFileName(int i, const std::string& name)
{
    std::string& slot = recent_.at(static_cast<std::size_t>(i - 1));
    // An unchanged name returns before the settings are written; a new one is stored at once, with
    // no separate save step.
    if (slot == name) return;
    slot = name;
    settings().WriteString(section_, "RecentFileName" + std::to_string(i), name);
}

// Solves one page's table from its record and the global settings. The work is done in a local
// list and copied at the end, so an error on the way leaves the page's previous table standing.
void TbufMatrix::Calculate(TMatrixPage page)
{
    const TMatrixPageRec& p = rec_.Page(page);
    // The last row's term must be a count the equation can hold.
    const long long last = static_cast<long long>(p.Periods) + (kMatrixRows - 1) * static_cast<long long>(p.PeriodStep);
    // The sum is made in 64 bits, so a large step cannot overflow before this test sees it.
    if (last > std::numeric_limits<std::int32_t>::max()) RaiseRangeError();
    // The step may be negative, so either end can hold the smallest term; with both ends at 1 or
    // more, the terms between are too. A start of 36 with a step of -12 reaches 0 at the fourth
    // row.
    if (std::min<long long>(p.Periods, last) < 1) RaiseCashScheduleError(1052);
    TMatrixList rows;
    // The switch goes to whichever equation the kind names, and just FVEquation makes use of it.
    kind_.Equation(p, page, SingleDeposit, globals_, rows);
    // Payments and withdrawals come with the cash-flow sign: a rate sheet shows amounts.
    for (auto& row : rows.Items)
        for (double& v : row->Values) {
            // This comes before the copy, so one infinite or NaN cell rejects the whole table.
            if (!std::isfinite(v)) RaiseRangeError();
            // A solved payment of -536.82 is shown as 536.82.
            v = std::fabs(v);
        }
    rows.CopyTo(table(page));
}

const TMatrixList& TbufMatrix::Table(TMatrixPage page) const
{
    return page == TMatrixPage::Payment ? payments_ : amounts_;
}

// Rows count from 1, and an index outside the table gives null, as does any index on an empty
// table. The pointer leads into the table itself, so do not keep it across Calculate or a clear.
const TMatrixClass* TbufMatrix::Row(TMatrixPage page, int i) const
{
    const TMatrixList& t = Table(page);
    return i >= 1 && i <= t.Count() ? &t[i - 1] : nullptr;
}

void TbufMatrix::Clear(TMatrixPage page) { table(page).Clear(); }

// Empties both results while the inputs stay, so the pages can be calculated again.
void TbufMatrix::ClearTables()
{
    payments_.Clear();
    amounts_.Clear();
}

// Turns a form caption into plain text: "Per&iodic Payment?:" becomes "Periodic Payment?:".
std::string MatrixCaption(const std::string& label)
{
    return DeleteChar('&', label);
}

// Builds the clipboard text from the title, the page's inputs, a heading row of rates and the
// table rows. It reads the table as last calculated and does not recalculate; with an empty table
// the text ends after the rates.
std::string TbufMatrix::CopyText(TMatrixPage page) const
{
    const TMatrixPageRec& p = rec_.Page(page);
    const bool payment = page == TMatrixPage::Payment;
    auto cap = [](const std::string& s) { return MatrixCaption(s); };
    std::string out = title_ + "\r\n\r\n";
    // Prints the side the user gave: the amount on the payment page, the payment on the amount
    // page. The other side is what the table holds.
    out += format("%-24s %16.2m\r\n", {cap(payment ? rec_.AmountCaption : rec_.PaymentCaption),
                                       payment ? p.Amount : p.Payment});
    // The untranslated caption has 26 characters and overruns its 20, so 26+1+14 ends at column 41
    // like the other lines' 24+1+16.
    out += format("%-20s %14d\r\n", {cap(rec_.PeriodsCaption), static_cast<int>(p.Periods)});
    out += format("%-24s %16d\r\n", {cap(rec_.PeriodStepCaption), p.PeriodStep});
    out += format("%-24s %16s\r\n", {cap(rec_.PaymentPeriodCaption), p.PaymentFrequency.Text});
    out += format("%-24s %16s\r\n", {cap(rec_.CompoundingCaption), p.Compounding.Text});
    out += format("%-24s %15.2n%1s\r\n", {cap(rec_.RateCaption), static_cast<long double>(p.Rate), "%"});
    out += format("%-24s %15.2n%1s\r\n\r\n", {cap(rec_.RateStepCaption), p.RateStep, "%"});
    // The heading adds the step to a running double: 5% with a step of 0.25 gives 5.0000 up to
    // 6.2500 over the six columns.
    double rate = p.Rate;
    for (int k = 0; k < 6; ++k, rate += static_cast<double>(p.RateStep))
        out += format("%16.4f%s", {static_cast<long double>(rate), "%"});
    out += "\r\n";
    for (const auto& row : Table(page).Items) {
        const auto& v = row->Values;
        // Columns are 17 wide to sit under the rates, which take 16 digits and a percent sign:
        // 3+1+13 for the term and first value, then a space and 16 for each further value.
        out += format("%3d %13.2m %16.2m %16.2m %16.2m %16.2m %16.2m\r\n",
                      {row->Term, static_cast<long double>(v[0]), static_cast<long double>(v[1]),
                       static_cast<long double>(v[2]), static_cast<long double>(v[3]),
                       static_cast<long double>(v[4]), static_cast<long double>(v[5])});
    }
    return out;
}
