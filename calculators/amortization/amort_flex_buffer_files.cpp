// The amortization buffer's documents: the XML document through the reader/writer, the older binary
// record format read as a fallback, and the four recent files.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "calculators/amortization/amort_flex_buffer.h"
#include "core/common_types.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/finite.h"
#include "platform/legacy_records.h"
#include "shell/app_info_xml.h"

namespace {

// The returned reference points into the static table or at the static fallback, so it stays valid
// after the call. The version in this entry goes into each saved header and is also what
// LoadLegacy demands of an older file, so changing it changes which older files open.
const TCalculatorFileInfo& AmortFileInfo()
{
    static const TCalculatorFileInfo fallback{"Flex Amort", 1, 0, 0, 0, "amo", "amo", "Last", 0};
    for (const auto& info : CalculatorFileInfoTable)
        if (info.Ext == "amo") return info;
    return fallback;
}

// The older format's parts: a header, a block nobody reads, the loan block, then the rows.
constexpr std::size_t kLegacyHeader = 752, kLegacySkipped = 331, kLegacyLoan = 400, kLegacyRow = 344;
constexpr std::size_t kLegacyRowsAt = kLegacyHeader + kLegacySkipped + kLegacyLoan;  // 1483
// With 40000 rows this comes to 1483 + 344 * 40000 = 13761483 bytes, the size limit LoadLegacy
// hands to the file reader.
constexpr std::size_t kLegacyMaxBytes = kLegacyRowsAt + kLegacyRow * 40000;

}  // namespace

// Defined here because the header only forward-declares the reader/writer; the delete needs the
// complete class for its destructor to run.
void TAmortFileReadWriteDeleter::operator()(TTlyraFileReadWrite* p) const { delete p; }
std::unique_ptr<TTlyraFileReadWrite, TAmortFileReadWriteDeleter> NewAmortFileReadWrite()
{
    return std::unique_ptr<TTlyraFileReadWrite, TAmortFileReadWriteDeleter>(new TTlyraFileReadWrite());
}

// Writes into the caller's record and leaves the buffer alone. A field that is not assigned here
// keeps what the record already held, so callers pass one that starts from LoanRec.
void TbufFlexAmort::FillLoanRec(TLoanRec& l) const
{
    l.fltPV = Inputs.oedPVValue;
    l.iNumPmts = Inputs.oedNumPmtsValue;
    l.sRate = Inputs.oedRateValue;
    l.fltPmt = Inputs.oedPmtValue;
    l.dOrgDate = Inputs.oedOrgDateValue;
    l.dFirstPmtDate = Inputs.oedFirstPmtDateValue;
    // The frequencies and the method come from the buffer's own codes, not from the list positions
    // in Inputs; ApplyLoanRec sets both sides together so that they agree after a load.
    l.PYR = PaymentCode;
    l.CmpPYR = CompoundingCode;
    l.sPoints = Inputs.oedPointsValue;
    l.AmortMthd = Method;
    l.DaysInYear = DaysInYear;
    l.PmtMthd = PmtMthd;
    l.AccelMthd = AccelMthd;
    l.PointsPaidMthd = PointsPaidMthd;
    l.TwiceMonthlyMthd = TwiceMonthlyMthd;
    l.AdjustWeekendMthd = AdjustWeekendMthd;
    l.AdjustLastMthd = AdjustLastMthd;
    l.USRule = USRule != 0;
    l.LastDayMonth = LastDayMonth;
    l.LongInterestPmtMthd = LongInterestPmtMthd;
    l.LongInterestCalcMthd = LongInterestCalcMthd;
    l.ShortInterestPmtMthd = ShortInterestPmtMthd;
    l.ShortInterestCalcMthd = ShortInterestCalcMthd;
    l.fltTotalPmts = TotalOfPayments;
    l.fltLongOddPeriodInt = OddPeriodInterest;
    l.iOddDays = OddDays;
    l.iIntOnlyPeriods = IntOnlyPeriods;
    l.iBalloonPeriod = BalloonPeriod;
    // The marker -1.00, a balloon still to be solved for, passes through unchanged and comes back
    // the same way in ApplyLoanRec.
    l.BalloonPmt = static_cast<double>(BalloonAmount);
    l.fltOneTimeFees = OneTimeFees;
    l.fltPointsInMoney = PointsAmount;
    l.ForcePmtCalc = ForcePaymentCalc;
    l.RecalcPmtAfterZero = RecalcPmtAfterZero;
    l.OptimizePmts = OptimizePayments;
    // The count includes the loan row, so a loan row with 360 payment lines gives 361.
    l.CashFlowCount = Transactions.Count();
    l.Apr = static_cast<double>(AprPercent);
}

// Spreads a loan record over the inputs, the codes and the settings, the reverse of FillLoanRec.
// It does not store the record itself, the APR or the rows: the load methods take those after it
// has returned true.
bool TbufFlexAmort::ApplyLoanRec(const TLoanRec& l)
{
    // Every code is checked before anything is taken, so a record with one bad code changes nothing.
    const int method = l.AmortMthd & 127;
    // The method is tested without its top bit, so a stored 133 counts as 5 and passes while 6 is
    // refused. The finite tests are needed beside the range tests because a NaN fails every
    // comparison and would slip through.
    if (l.PYR < fcDaily || l.PYR > fcAnnually || l.CmpPYR > fcExactSimple || method > amRule78 ||
        l.AdjustLastMthd > roIgnore || l.DaysInYear > 3 || !std::isfinite(static_cast<double>(l.fltPV)) ||
        !std::isfinite(l.sRate) || !std::isfinite(static_cast<double>(l.fltPmt)) || !std::isfinite(l.dOrgDate) ||
        !std::isfinite(l.dFirstPmtDate) || !std::isfinite(l.BalloonPmt) || l.iIntOnlyPeriods < 0 ||
        l.iBalloonPeriod < 0)
        return false;
    // Results kept with the loan are saved again with it: a NaN or an infinity there would make a document
    // that does not open.
    if (!platform::allFinite(l.fltTotalPmts, l.fltLongOddPeriodInt, l.fltOneTimeFees, l.fltPointsInMoney))
        return false;
    Inputs.oedPVValue = static_cast<double>(l.fltPV);
    Inputs.oedNumPmtsValue = l.iNumPmts;
    Inputs.oedRateValue = l.sRate;
    Inputs.oedPmtValue = static_cast<double>(l.fltPmt);
    Inputs.oedOrgDateValue = l.dOrgDate;
    Inputs.oedFirstPmtDateValue = l.dFirstPmtDate;
    Inputs.oedPointsValue = l.sPoints;
    // The payment list position is one below the code, so code 6 selects position 5. Compounding
    // codes serve as positions directly, without the shift.
    Inputs.cbxPYRXfer = l.PYR - 1;
    Inputs.cbxPYRText = NameOf(PaymentFrequencyNames, Inputs.cbxPYRXfer);
    PaymentCode = l.PYR;
    Inputs.cbxCmpPYRXfer = l.CmpPYR;
    Inputs.cbxCmpPYRText = NameOf(CompoundFrequencyNames, l.CmpPYR);
    CompoundingCode = l.CmpPYR;
    Inputs.cbxAmortMthdXfer = method;
    Inputs.cbxAmortMthdText = NameOf(AmortizationMethodNames, method);
    // The masked value is kept, so the next save writes the method without the top bit it may have
    // been read with.
    Method = static_cast<std::uint8_t>(method);
    SetAnnualRate(l.sRate);
    DaysInYear = l.DaysInYear;
    PmtMthd = l.PmtMthd;
    AccelMthd = l.AccelMthd;
    PointsPaidMthd = l.PointsPaidMthd;
    TwiceMonthlyMthd = l.TwiceMonthlyMthd;
    AdjustWeekendMthd = l.AdjustWeekendMthd;
    AdjustLastMthd = l.AdjustLastMthd;
    USRule = l.USRule ? 1 : 0;
    LastDayMonth = l.LastDayMonth;
    LongInterestPmtMthd = l.LongInterestPmtMthd;
    LongInterestCalcMthd = l.LongInterestCalcMthd;
    ShortInterestPmtMthd = l.ShortInterestPmtMthd;
    ShortInterestCalcMthd = l.ShortInterestCalcMthd;
    // This figure lasts only for a document without rows; otherwise LoadFile replaces it with the
    // last row's running total.
    TotalOfPayments = l.fltTotalPmts;
    OddPeriodInterest = l.fltLongOddPeriodInt;
    OddDays = l.iOddDays;
    IntOnlyPeriods = l.iIntOnlyPeriods;
    BalloonPeriod = l.iBalloonPeriod;
    BalloonAmount = l.BalloonPmt;
    OneTimeFees = l.fltOneTimeFees;
    PointsAmount = l.fltPointsInMoney;
    ForcePaymentCalc = l.ForcePmtCalc;
    RecalcPmtAfterZero = l.RecalcPmtAfterZero;
    OptimizePayments = l.OptimizePmts;
    return true;
}

// Brings the LoanRec member up to date before writing, which the const SaveToFile cannot do. It
// never returns false: a failed write leaves as the writer's exception.
bool TbufFlexAmort::SaveFile(const std::string& fileName)
{
    FillLoanRec();
    SaveToFile(fileName);
    return true;
}

void TbufFlexAmort::SaveToFile(const std::string& fileName) const
{
    TAmortStreamHeader header;
    const TCalculatorFileInfo& info = AmortFileInfo();
    header.Name = ShortString(info.Name, 16);
    header.MajorVersion = info.MajorVersion;
    header.MinorVersion = info.MinorVersion;
    // The copy starts from LoanRec so that fields FillLoanRec does not set are saved with the
    // values they had, while the member itself stays untouched.
    TLoanRec loan = LoanRec;
    FillLoanRec(loan);
    FileReadWrite->SaveAmortization(fileName, header, AccountInfo(), loan, Transactions, Inputs, AprPercent,
                                   AprInfo);
}

// Tries the XML reader first and the older binary format second, then derives the flags, totals
// and running interest the same way for both. A false result leaves the loan and rows as they
// were.
bool TbufFlexAmort::LoadFile(const std::string& fileName)
{
    // Read into copies; the buffer takes them only when the whole file was read and every code accepted.
    TTransactionsList rows;
    TcalcAmortTransferRec inputs = Inputs;
    TLoanRec loan = LoanRec;
    TAccountInfo account = AccountInfo();
    long double apr = AprPercent;
    TfrmAprInfoTransferClass info = AprInfo;
    bool loaded = false;
    // The older records start with their signature's length byte, which no XML document can: they skip
    // the XML reader's attempt.
    char lead[4] = {};
    {
        // The inner block closes this stream before a reader opens the same file. A missing or
        // very short file leaves zeros in the unread bytes, so it is not taken for the older
        // format.
        std::ifstream peek(fileName, std::ios::binary);
        peek.read(lead, sizeof lead);
    }
    const bool older = lead[0] == 3 && lead[1] == 'A' && lead[2] == 'm' && lead[3] == 't';
    try {
        if (!older) loaded = FileReadWrite->LoadAmortization(fileName, rows, inputs, loan, account, apr, info);
    } catch (const std::exception&) {
        // A failed XML read is not yet a failed load: the older reader still gets its turn below
        // and returns false for a format it does not recognise.
        loaded = false;
    }
    if (loaded) {
        // The document's inputs go in before the loan record because ApplyLoanRec overwrites the
        // loan fields among them; in the other order the record's values would be lost. If the
        // record is refused, the kept inputs go back.
        TcalcAmortTransferRec keep = Inputs;
        Inputs = inputs;
        if (!ApplyLoanRec(loan)) {
            Inputs = keep;
            return false;
        }
        LoanRec = loan;
        AccountInfo() = account;
        AprInfo = info;
        AprPercent = apr;
        APR = static_cast<double>(apr);
        rows.CopyTo(&Transactions);
    } else if (!LoadLegacy(fileName)) {
        return false;
    }
    NotRule78 = Method != amRule78;
    // Methods 0 to 3 give true, 4 (no interest) and 5 (Rule of 78) give false.
    NeitherNoInterestNorRule78 = Method < amNoInterest || Method > amRule78;
    if (Transactions.Count() > 0) {
        const TTransactionClass& last = *Transactions.Last();
        LastRowNumber = last.RowIndex;
        TotalOfPayments = last.TotalPayments;
        TotalPrincipalPaid = last.TotalPrincipal;
        // The running interest is the running sum of the interest column from the loan row's own interest,
        // whatever the file carried. A carried figure that is that sum as far as a document keeps it (15
        // significant digits) stays as read: summed again from interest read back at that precision it
        // could differ in its last digit, and a document opened and saved unchanged would not save the
        // bytes it was read from.
        auto runningSum = [](double carried, double sum) {
            // The tolerance is relative with a floor: for a sum of 50000 it is 0.000005, for sums
            // below 1 it is 1e-10. A carried NaN or infinity is replaced by the sum.
            return std::isfinite(carried) && std::fabs(carried - sum) <= 1e-10 * std::max(1.0, std::fabs(sum))
                       ? carried
                       : sum;
        };
        TTransactionClass& loanRow = *Transactions[0];
        loanRow.TotalInterest = runningSum(loanRow.TotalInterest, static_cast<double>(loanRow.InterestAccrued));
        // The order matters: each row adds its interest to the total just settled for the row
        // before it, so 100.00 followed by interest of 98.50 gives 198.50.
        for (int i = 1; i < Transactions.Count(); ++i)
            Transactions[i]->TotalInterest =
                runningSum(Transactions[i]->TotalInterest,
                           Transactions[i - 1]->TotalInterest + static_cast<double>(Transactions[i]->InterestAccrued));
        TotalInterest = Transactions.Last()->TotalInterest;
    }
    // An engine left from an earlier calculation belongs to the replaced rows, so it is dropped,
    // but only once a load has succeeded.
    engine_.reset();
    return true;
}

// Reads fixed byte offsets into a local record and local rows, and touches the buffer only after
// all checks have passed.
bool TbufFlexAmort::LoadLegacy(const std::string& fileName)
{
    using platform::legacy::Bytes;
    try {
        const Bytes b = Bytes::readFile(fileName, kLegacyMaxBytes);
        // Without 1483 bytes the header and loan block are incomplete, so this comes before any
        // read by offset.
        if (b.size() < kLegacyRowsAt) return false;
        const TCalculatorFileInfo& info = AmortFileInfo();
        if (b.signature(0, 16) != "Amt" || b.u8(17) != info.MajorVersion || b.u8(18) != info.MinorVersion)
            return false;
        const std::size_t L = kLegacyHeader + kLegacySkipped;
        // The count stands at byte 1083 + 392 = 1475. A count of 360 needs 1483 + 344 * 360 =
        // 125323 bytes; a longer file is accepted. Negative counts are refused first because the
        // cast to an unsigned size would make them huge.
        const int32_t count = b.i32(L + 392);
        // The row count is checked against the file before anything is read by it.
        if (count < 0 || kLegacyRowsAt + kLegacyRow * static_cast<std::size_t>(count) > b.size()) return false;
        const uint8_t daysCode = b.u8(L + 57);
        // Both accepted codes, 0 and 3, are stored as 0 in the loan record below.
        if (daysCode != 0 && daysCode != 3) return false;

        TLoanRec l = LoanRec;
        l.fltPV = b.f64(L + 16);
        l.iNumPmts = b.u16(L + 24);
        l.sRate = b.f32(L + 28);
        l.fltPmt = b.f64(L + 32);
        l.dOrgDate = b.stDate(L + 40);
        l.dFirstPmtDate = b.stDate(L + 44);
        l.PYR = b.u8(L + 48);
        l.CmpPYR = b.u8(L + 49);
        l.sPoints = b.f32(L + 52);
        l.AmortMthd = b.u8(L + 56);
        l.DaysInYear = 0;
        l.PmtMthd = b.u8(L + 58);
        l.AccelMthd = b.u8(L + 59);
        l.PointsPaidMthd = b.u8(L + 60);
        l.TwiceMonthlyMthd = b.u8(L + 61);
        l.AdjustWeekendMthd = b.u8(L + 62);
        const uint8_t rounding = b.u8(L + 63);
        // The older rounding codes are translated, not copied: 0 becomes the open balance, 1 and 2
        // both become the last payment, and any other value keeps the buffer's present setting.
        if (rounding == 0)
            l.AdjustLastMthd = roOpenBalance;
        else if (rounding == 1 || rounding == 2)
            l.AdjustLastMthd = roLastPayment;
        else
            l.AdjustLastMthd = AdjustLastMthd;
        l.USRule = b.flag(L + 64);
        l.LastDayMonth = b.u8(L + 65);
        l.LongInterestPmtMthd = b.u8(L + 66);
        l.LongInterestCalcMthd = b.u8(L + 67);
        l.ShortInterestPmtMthd = b.u8(L + 68);
        l.ShortInterestCalcMthd = b.u8(L + 69);
        l.fltTotalPmts = b.f64(L + 72);
        l.fltLongOddPeriodInt = b.f64(L + 80);
        l.iOddDays = b.i32(L + 88);
        l.iIntOnlyPeriods = b.i32(L + 92);
        l.iBalloonPeriod = b.i32(L + 96);
        l.fltOneTimeFees = b.f64(L + 104);
        l.fltPointsInMoney = b.f64(L + 112);
        l.ForcePmtCalc = b.u8(L + 144) >= 1;
        l.RecalcPmtAfterZero = b.u8(L + 145) >= 1;
        l.OptimizePmts = b.u8(L + 146) >= 1;
        l.BalloonPmt = b.f64(L + 384);
        l.CashFlowCount = count;

        TTransactionsList rows;
        rows.Reserve(count);
        for (int32_t i = 0; i < count; ++i) {
            // Row 0 starts at byte 1483 and row 1 at 1827; the count check above guarantees that
            // the last row lies within the file.
            const std::size_t o = kLegacyRowsAt + kLegacyRow * static_cast<std::size_t>(i);
            TTransactionClass* r = rows.Emplace();
            r->Date = b.stDate(o + 4);
            r->RowIndex = b.i16(o + 8);
            r->PmtNoYr = b.shortString(o + 12, 7);
            // A document requires every row's label: a record row without one is named by its place.
            if (r->PmtNoYr.empty())
                r->PmtNoYr = i == 0 ? std::string("Init/1") : std::to_string(i);
            // The record holds the payment in two parts, so 500.00 and 25.00 load as one payment
            // of 525.00. Widening the first part makes the addition run in long double.
            r->Payment = static_cast<long double>(b.f64(o + 40)) + b.f64(o + 56);
            r->Advance = b.f64(o + 64);
            r->Principal = b.f64(o + 72);
            // One stored figure fills both interest fields; the accrued one is what LoadFile sums
            // into the running interest.
            r->InterestAccrued = r->InterestPaid = b.f64(o + 88);
            r->Balance = r->PrincipalBalance = b.f64(o + 112);
            r->OddDays = b.i16(o + 124);
            r->AnnualRate = b.f64(o + 136);
            r->Extra1 = b.f64(o + 152);
            r->PeriodicRate = b.f64(o + 160);
            r->DailyRate = b.f64(o + 168);
            r->TotalPayments = b.f64(o + 240);
            r->TotalPrincipal = b.f64(o + 256);
            r->TotalInterest = b.f64(o + 272);
            r->PmtFreq = b.u8(o + 280);
            r->CmpFreq = b.u8(o + 281);
            // The kind is not read from the record: each row starts as a payment, and the first
            // becomes the loan row after the loop.
            r->Kind = ckPayment;
            r->UnknownRow = 0;
            r->AmountGiven = 0;
        }
        // A NaN or an infinity read from a row's bytes could be neither computed with nor saved in a
        // document that opens again.
        for (int32_t i = 0; i < count; ++i) {
            const TTransactionClass& r = *rows[i];
            // InterestPaid and PrincipalBalance need no test of their own, being copies of the
            // accrued interest and the balance tested here.
            if (!platform::allFinite(r.Payment, r.Advance, r.Principal, r.InterestAccrued, r.Balance, r.AnnualRate,
                                     r.Extra1, r.PeriodicRate, r.DailyRate, r.TotalPayments, r.TotalPrincipal,
                                     r.TotalInterest))
                return false;
        }
        if (count > 0) (*rows[0]).Kind = ckLoan;
        // The last point at which the file can be refused. LoanRec and the rows follow it so that
        // a rejected code leaves them unchanged.
        if (!ApplyLoanRec(l)) return false;
        LoanRec = l;
        rows.CopyTo(&Transactions);
        return true;
    } catch (const platform::legacy::LegacyFormatError&) {
        // Only the reader's format error means that the file is not usable; other exceptions pass
        // through LoadFile to its caller, since this call stands outside its try block.
        return false;
    }
}

// RecentSection must be set beforehand, as it names the section read. Slots 0 to 3 correspond to
// the keys numbered 1 to 4.
void TbufFlexAmort::LoadRecentFiles(TAppInfoXML& store)
{
    for (int i = 0; i < 4; ++i)
        RecentFiles[static_cast<std::size_t>(i)] =
            store.ReadString(RecentSection, "RecentFileName" + std::to_string(i + 1), "");
}

void TbufFlexAmort::SetRecentFileName(int which, const std::string& name, TAppInfoXML& store)
{
    if (which < 1 || which > 4) return;
    std::string& slot = RecentFiles[static_cast<std::size_t>(which - 1)];
    // An unchanged name is not written to the store again.
    if (slot == name) return;
    slot = name;
    store.WriteString(RecentSection, "RecentFileName" + std::to_string(which), name);
}
