/*
 * Loads calculator record files of fixed binary layout into the program's transfer records. Each
 * loader runs a lambda through readRecordFile, which compares the signature and version, picks
 * fields at set byte offsets and returns true once the caller's objects are replaced. Until then
 * the work is done on separate values, so a refused file leaves those objects as they were. Where
 * the working copy starts from the caller's record, fields that the file version does not hold
 * keep their earlier values. Similar records share a frame that does the checks and the final
 * move.
 */
#include "documents/record_files.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "documents/document_frame.h"
#include "platform/legacy_records.h"

namespace {

namespace legacy = platform::legacy;

// The largest of these files (a budget of version 1.1) has 12,110 bytes.
constexpr std::size_t kMaxRecordFileBytes = 1u << 20;

// Reads the file and hands its bytes and header to `read`, which fills copies and commits them as its
// last step; any read outside the bytes ends it with false.
template <class Read>
bool readRecordFile(const std::string& fileName, Read&& read)
{
    // The header is parsed inside the try as well, so an exception there is a refusal like one
    // from a field read. The caller gets a plain false and cannot tell the causes apart.
    try {
        const auto bytes = legacy::Bytes::readFile(fileName, kMaxRecordFileBytes);
        return read(bytes, legacy::header(bytes));
    } catch (const legacy::LegacyFormatError&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// `count` rows of 16 bytes from `first`: a day number, four unused bytes, the amount.
void readFlowRows(const legacy::Bytes& b, std::size_t first, int count, TCashFlowList& out)
{
    // Rows are appended, so what is already in the list stays ahead of them. With rows from 56,
    // the row for i = 3 has its day number at 104 and its amount at 112; a count of 0 adds
    // nothing.
    for (int i = 0; i < count; ++i) {
        const std::size_t at = first + 16 * static_cast<std::size_t>(i);
        out.emplace_back(b.stDate(at), static_cast<long double>(b.f64(at + 8)));
    }
}

// Version 1.0 files store the number of entries (periods + 1) and start their rows at entry 1.
bool entriesToPeriods(int entries, int& periods)
{
    // Thirteen entries mean twelve periods, and a single entry means none, which is still
    // accepted. Zero or less is refused, so periods cannot come out negative.
    if (entries < 1)
        return false;
    periods = entries - 1;
    return true;
}

}  // namespace

namespace {

// The frame of both cash-flow records: versions 1.0 and 1.1 of its signature; `fill` reads the fields
// of the version and the flows into copies (false refuses the file), which are committed whole.
template <class Rec, class Fill>
bool loadFlowRecord(const std::string& fileName, const char* signature, Rec& rec, TCashFlowList& flows, Fill fill)
{
    return readRecordFile(fileName, [&](const legacy::Bytes& b, const legacy::Header& h) {
        if (h.signature != signature || h.major != 1 || h.minor > 1)
            return false;
        // The record starts from the caller's values because version 1.0 lacks some fields, while
        // the list starts empty so that a load replaces the old flows instead of adding to them.
        Rec r = rec;
        TCashFlowList list;
        if (!fill(b, h.minor, r, list))
            return false;
        r.MajorVersion = h.major;
        r.MinorVersion = h.minor;
        rec = std::move(r);
        flows = std::move(list);
        return true;
    });
}

// Version 1.0: the entry count at `entriesAt`, an empty initial flow, then the rows at 56.
bool readFlowRows10(const legacy::Bytes& b, std::size_t entriesAt, int& periods, TCashFlowList& list)
{
    // The count is 16 bits wide and includes the initial flow: 13 entries leave 12 rows, which end
    // at 56 + 12 * 16 = 248.
    if (!entriesToPeriods(b.i16(entriesAt), periods))
        return false;
    // This placeholder takes index 0, the place of the initial investment in version 1.1, so that
    // entry k belongs to period k in both versions.
    list.emplace_back();
    readFlowRows(b, 56, periods, list);
    return true;
}

// Version 1.1: the initial investment is row 0 of the `periods` + 1 rows at `first`.
template <class Count>
bool readFlowRows11(const legacy::Bytes& b, std::size_t countAt, std::size_t first, Count& periods,
                    TCashFlowList& list)
{
    // The count goes straight into the field of the record copy, whose type the template takes
    // over, so a refusal after it does not reach the caller's record. Zero periods still read one
    // row, the initial investment.
    periods = b.i16(countAt);
    if (periods < 0)
        return false;
    readFlowRows(b, first, periods + 1, list);
    return true;
}

}  // namespace

bool LoadIRRRecordFile(const std::string& fileName, TIRRFileRec& rec, TCashFlowList& flows)
{
    return loadFlowRecord(fileName, docframe::kIRR.calculator, rec, flows,
                          [](const legacy::Bytes& b, int minor, TIRRFileRec& r, TCashFlowList& list) {
                              // Up to byte 51 the offsets are shared by both versions, the count
                              // at 32 included; from 52 on the layouts part.
                              r.InitialInvestment = b.f64(24);
                              r.IRR = b.f64(40);
                              r.StartDate = b.stDate(48);
                              if (minor == 0) {
                                  int periods = 0;
                                  if (!readFlowRows10(b, 32, periods, list))
                                      return false;
                                  r.TotalPeriods = periods;
                                  // Version 1.0 stores the frequency in 16 bits and one lower: 0
                                  // there becomes 1 here, in line with the single byte that
                                  // version 1.1 holds at 52.
                                  r.DefaultFrequency = b.i16(52) + 1;
                                  return true;
                              }
                              r.DefaultFrequency = b.u8(52);
                              // Bytes 56 to 87 hold these four values in version 1.1 but flow rows
                              // in version 1.0, so they may be read only past the branch above.
                              r.Guess = b.f64(56);
                              r.TotalInvested = b.f64(64);
                              r.TotalReturn = b.f64(72);
                              r.NetCashFlow = b.f64(80);
                              return readFlowRows11(b, 32, 88, r.TotalPeriods, list);
                          });
}

bool LoadNetPVRecordFile(const std::string& fileName, TNetPVFileRec& rec, TCashFlowList& flows)
{
    return loadFlowRecord(fileName, docframe::kNPV.calculator, rec, flows,
                          [](const legacy::Bytes& b, int minor, TNetPVFileRec& r, TCashFlowList& list) {
                              r.StartDate = b.stDate(24);
                              r.DiscountRate = b.f32(32);
                              r.InitialInvestment = b.f64(40);
                              r.NetPV = b.f64(48);
                              if (minor == 0) {
                                  int periods = 0;
                                  const int frequency = b.i16(20);
                                  // The frequency gains 1 below and goes into 16 bits; 32,767
                                  // would become 32,768 and no longer fit, so such a file is
                                  // refused.
                                  if (frequency == INT16_MAX || !readFlowRows10(b, 28, periods, list))
                                      return false;
                                  r.DefaultFrequency = static_cast<std::int16_t>(frequency + 1);
                                  r.TotalPeriods = static_cast<std::int16_t>(periods);
                                  return true;
                              }
                              r.DefaultFrequency = b.u8(20);
                              // Version 1.0 has its flow rows from this offset on, so the three
                              // totals are read for 1.1 alone, where the rows follow at 80.
                              r.TotalInvested = b.f64(56);
                              r.TotalReturn = b.f64(64);
                              r.NetCashFlow = b.f64(72);
                              return readFlowRows11(b, 28, 80, r.TotalPeriods, list);
                          });
}

bool LoadMACRSRecordFile(const std::string& fileName, TcalcMACRSTransferClass& xfer)
{
    return readRecordFile(fileName, [&](const legacy::Bytes& b, const legacy::Header& h) {
        // The length is tested against the end of the 1.1 layout for both versions: the last flag
        // is byte 95, so 96 bytes are needed, although the fields read for 1.0 end at 92.
        if (h.signature != docframe::kMACRS.calculator || h.major != 1 || h.minor > 1 || b.size() < 96)
            return false;
        TcalcMACRSTransferClass x = xfer;
        // A string of up to 40 characters fills 41 bytes, its length byte included, so the one at
        // 19 ends where the next field begins, at 60.
        x.AssetDescription = b.shortString(19, 40);
        x.BusinessUsePct = b.i16(60);
        x.BookValue = b.f64(64);
        x.DateInService = b.stDate(72);
        x.RecoveryPeriod = b.f32(76);
        x.Deduction = b.f64(80);
        x.DepreciationMethod = b.i16(88);
        x.IRSConvention = b.i16(90);
        // For version 1.0 the four flags keep what the caller's record held.
        if (h.minor == 1) {
            x.IsQualified = b.flag(92);
            x.IsListed = b.flag(93);
            x.IsAuto = b.flag(94);
            x.IsElectricAuto = b.flag(95);
        }
        xfer = std::move(x);
        return true;
    });
}

namespace {

// The three depreciation records follow the 19-byte header; `size` is the record's length.
template <class X, class Fill>
bool loadDepreciationRecord(const std::string& fileName, const char* tag, std::size_t size, X& xfer, Fill fill)
{
    return readRecordFile(fileName, [&](const legacy::Bytes& b, const legacy::Header& h) {
        // The whole record has to be present before a field is read; for the straight-line record
        // that is 19 + 3139 = 3,158 bytes.
        if (!legacy::headerIs(h, tag, 1, 0) || b.size() < legacy::kHeaderSize + size)
            return false;
        X x = xfer;
        // fill has no result: it can refuse a file only through an exception from a read, which
        // leaves xfer untouched because the move comes last.
        fill(b, legacy::kHeaderSize, x);
        xfer = std::move(x);
        return true;
    });
}

}  // namespace

bool LoadStraightLineRecordFile(const std::string& fileName, TcalcSlDepTransferClass& xfer)
{
    return loadDepreciationRecord(fileName, docframe::kStraightLine.calculator, 3139, xfer,
                                  [](const legacy::Bytes& b, std::size_t at, TcalcSlDepTransferClass& x) {
                                      // The first 3,072 bytes of the record are passed over. The
                                      // fields after them lie without padding: 3072 + 41 = 3113,
                                      // and the date at 3135 ends the record at 3139.
                                      x.AssetDescription = b.shortString(at + 3072, 40);
                                      x.BookValue = b.f64(at + 3113);
                                      x.SalvageValue = b.f64(at + 3121);
                                      x.RecoveryPeriod = b.f32(at + 3129);
                                      x.BusinessUse = b.i16(at + 3133);
                                      x.DateInService = b.stDate(at + 3135);
                                  });
}

bool LoadSumOfYearsRecordFile(const std::string& fileName, TcalcSumofYearsTransferClass& xfer)
{
    // The sum-of-years calculator's files carry an empty tag.
    return loadDepreciationRecord(fileName, "", 3143, xfer,
                                  [](const legacy::Bytes& b, std::size_t at, TcalcSumofYearsTransferClass& x) {
                                      x.AssetDescription = b.shortString(at + 3072, 40);
                                      // Both amounts are 80-bit values of 10 bytes here, against 8
                                      // in the straight-line record, which moves the fields after
                                      // them and makes the record 4 bytes longer.
                                      x.BookValue = b.f80(at + 3113);
                                      x.SalvageValue = b.f80(at + 3123);
                                      x.RecoveryPeriod = b.f32(at + 3133);
                                      x.BusinessUse = b.i16(at + 3137);
                                      x.DateInService = b.stDate(at + 3139);
                                  });
}

bool LoadDeclineBalanceRecordFile(const std::string& fileName, TcalcDecBalTransferClass& xfer)
{
    return loadDepreciationRecord(fileName, docframe::kDecBal.calculator, 3114, xfer,
                                  [](const legacy::Bytes& b, std::size_t at, TcalcDecBalTransferClass& x) {
                                      // The amounts come first in this record, and the
                                      // 15-character description closes it at 3098 + 16 = 3114,
                                      // the size passed above.
                                      x.BookValue = b.f64(at + 1280);
                                      x.SalvageValue = b.f64(at + 1288);
                                      x.RecoveryPeriod = b.f32(at + 1296);
                                      x.AccelPct = b.i16(at + 1300);
                                      x.DateInService = b.stDate(at + 1302);
                                      x.AssetDescription = b.shortString(at + 3098, 15);
                                  });
}

bool LoadPurchasePowerRecordFile(const std::string& fileName, TcalcPurPwrTransferClass& xfer,
                                 TPurchasePowerList& rates)
{
    return readRecordFile(fileName, [&](const legacy::Bytes& b, const legacy::Header& h) {
        if (h.signature != docframe::kPurchasePower.calculator || h.major != 1 || h.minor > 1)
            return false;
        const std::size_t body = legacy::kHeaderSize;
        TcalcPurPwrTransferClass x = xfer;
        // The length of the caller's list decides how many entries can be filled; the loader does
        // not add any.
        TPurchasePowerList list = rates;
        if (h.minor == 0) {
            x.FirstYear = b.i32(body + 1290);
            x.LastYear = b.i32(body + 1294);
            // Rates are cleared first, so years outside the file's span end up as 0 rather than
            // with a rate from an earlier load.
            for (auto& entry : list)
                entry.Rate = 0;
            // Without an entry for FirstYear the search gives list.end() and no rate is read, yet
            // the load succeeds. From the match on, entries are taken in sequence without
            // comparing Year again, so the list must hold consecutive years.
            auto entry = std::find_if(list.begin(), list.end(),
                                      [&](const TPurchasePowerRecord& e) { return e.Year == x.FirstYear; });
            // Each record has its rate 8 bytes in: for 1990 to 1992 the rates are read at body +
            // 1326, 1350 and 1374. The long long year lets the loop step past a LastYear at the
            // 32-bit limit without overflow.
            std::size_t at = body + 1318;
            // One record a year, as far as the list reaches; a year span beyond the list reads no further.
            for (long long year = x.FirstYear; year <= x.LastYear && entry != list.end(); ++year, ++entry, at += 24)
                entry->Rate = static_cast<double>(b.f80(at + 8));
        } else {
            x.InitialAmount = b.f64(body + 1280);
            x.FirstYear = b.i32(body + 1288);
            x.LastYear = b.i32(body + 1292);
            x.EqualValue = b.f64(body + 1296);
            x.ActualValue = b.f64(body + 1304);
            std::size_t at = body + 1312;
            // The years come from the file here and replace those in the list. An entry takes 16
            // bytes, the year at 0 and the rate at +8; a file that ends before the list is full is
            // refused by the read itself.
            for (auto& entry : list) {
                entry.Year = b.i32(at);
                entry.Rate = b.f64(at + 8);
                at += 16;
            }
        }
        xfer = std::move(x);
        rates = std::move(list);
        return true;
    });
}

namespace {

// A prompt of up to 30 characters takes 31 bytes, and there are 37 of them.
constexpr std::size_t kBudgetHeaderSize = 19 + kBudgetLineCount * 31;  // 1,166
constexpr int kBudgetExpenseLines = 31;
constexpr int kBudgetIncomeLines = 6;
// This is 37, the index after the last line read from a file; the amounts from there on are set to
// 0 by a load.
constexpr int kBudgetTotalsFirst = kBudgetExpenseLines + kBudgetIncomeLines;

TBudgetFileHeader budgetHeader(const legacy::Bytes& b, const legacy::Header& h)
{
    TBudgetFileHeader header;
    header.Tag = h.signature;
    header.MajorVersion = h.major;
    header.MinorVersion = h.minor;
    // Prompt 1 lies at 50 and the last one at 1,135. A prompt beyond the bytes raises an exception
    // before a header is returned.
    for (int k = 0; k < kBudgetLineCount; ++k)
        header.Prompts[k] = b.shortString(19 + 31 * static_cast<std::size_t>(k), 30);
    return header;
}

// The expense half of a month: its total text, then lines 1-31.
void readBudgetExpenses(const legacy::Bytes& b, std::size_t at, TBudgetData& month)
{
    // The text takes bytes 0 to 18 and the amounts start at 24; 24 + 31 * 8 = 272 is the step
    // between expense blocks in version 1.0.
    month.Texts[0] = b.shortString(at, 18);
    for (int i = 0; i < kBudgetExpenseLines; ++i)
        month.Amounts[i] = b.f64(at + 24 + 8 * static_cast<std::size_t>(i));
}

// The income half: its total and surplus texts at `at`, lines 32-37 at `amounts`.
void readBudgetIncome(const legacy::Bytes& b, std::size_t at, std::size_t amounts, TBudgetData& month)
{
    // Both versions pass `amounts` as at + 40, two bytes after the end of the two 19-byte texts.
    // Six doubles then end the block at 88.
    month.Texts[1] = b.shortString(at, 18);
    month.Texts[2] = b.shortString(at + 19, 18);
    for (int i = 0; i < kBudgetIncomeLines; ++i)
        month.Amounts[kBudgetExpenseLines + i] = b.f64(amounts + 8 * static_cast<std::size_t>(i));
}

}  // namespace

bool LoadBudgetRecordFile(const std::string& fileName, TBudgetFileHeader& header, TBudgetMonths& projected,
                          TBudgetMonths& actual)
{
    return readRecordFile(fileName, [&](const legacy::Bytes& b, const legacy::Header& h) {
        // A record is never taken in part: the file holds every month's records whole.
        const std::size_t size = kBudgetHeaderSize + (h.minor == 0 ? 24 * (272 + 88) : 24 * 456);
        if (h.signature != docframe::kBudget.calculator || h.major != 1 || h.minor > 1 || b.size() < size)
            return false;
        TBudgetFileHeader head = budgetHeader(b, h);
        TBudgetMonths pro = projected, act = actual;
        // Shorter month lists grow, which the indexing below relies on; longer ones keep their
        // extra months.
        pro.resize(std::max<std::size_t>(pro.size(), kBudgetMonthCount));
        act.resize(std::max<std::size_t>(act.size(), kBudgetMonthCount));
        const std::size_t at = kBudgetHeaderSize;
        for (int m = 0; m < kBudgetMonthCount; ++m) {
            const auto mm = static_cast<std::size_t>(m);
            if (h.minor == 0) {
                // Expenses of the actual, then the projected months; then their incomes in the same order.
                readBudgetExpenses(b, at + 272 * mm, act[mm]);
                readBudgetExpenses(b, at + 272 * (12 + mm), pro[mm]);
                // All 24 expense blocks come before the incomes, so those start 6,528 bytes on.
                // The actual income of the second month (mm = 1) is at 6,616, with its amounts at
                // 6,656.
                const std::size_t income = at + 272 * 24;
                readBudgetIncome(b, income + 88 * mm, income + 88 * mm + 40, act[mm]);
                readBudgetIncome(b, income + 88 * (12 + mm), income + 88 * (12 + mm) + 40, pro[mm]);
            } else {
                // Each month's projected record, then its actual one.
                for (auto [month, slot] : {std::pair{&pro[mm], 2 * mm}, std::pair{&act[mm], 2 * mm + 1}}) {
                    // A 1.1 record holds both halves of a month: expenses up to 272, the income
                    // texts there and the amounts from 312 to 360; the other 96 bytes are not
                    // read. The third month (mm = 2) uses slots 4 and 5, at 1,824 and 2,280.
                    const std::size_t rec = at + 456 * slot;
                    readBudgetExpenses(b, rec, *month);
                    readBudgetIncome(b, rec + 272, rec + 312, *month);
                }
            }
            // The copies still hold the caller's amounts above the 37 lines; left alone, these
            // would stand beside lines from a different file.
            for (auto* month : {&pro[mm], &act[mm]})
                std::fill(month->Amounts.begin() + kBudgetTotalsFirst, month->Amounts.end(), 0.0L);
        }
        header = std::move(head);
        projected = std::move(pro);
        actual = std::move(act);
        return true;
    });
}

bool LoadBudgetPromptRecordFile(const std::string& fileName, TBudgetFileHeader& header)
{
    return readRecordFile(fileName, [&](const legacy::Bytes& b, const legacy::Header& h) {
        if (!legacy::headerIs(h, docframe::kBudget.calculator, 1, 1))
            return false;
        // budgetHeader returns a complete value before the assignment starts, so a read past the
        // end leaves the caller's header unchanged without a separate copy.
        header = budgetHeader(b, h);
        return true;
    });
}

namespace {

// This is also the offset at which the first result text of a full record starts.
constexpr std::size_t kNetWorthHeaderSize = 19 + kNetWorthLineCount * 41;  // 1,454

// The header lists the groups as liabilities, retirement, liquid, investment, personal; the records
// of the program hold them as liabilities, liquid, retirement, investment, personal.
int netWorthLineOfHeaderPrompt(int p)
{
    if (p >= 9 && p < 14)
        return p + 6;  // retirement: lines 15-19
    if (p >= 14 && p < 20)
        return p - 5;  // liquid: lines 9-14
    return p;
}

std::array<std::string, kNetWorthLineCount> netWorthHeaderPrompts(const legacy::Bytes& b)
{
    std::array<std::string, kNetWorthLineCount> lines;
    for (int p = 0; p < kNetWorthLineCount; ++p)
        lines[netWorthLineOfHeaderPrompt(p)] = b.shortString(19 + 41 * static_cast<std::size_t>(p), 40);
    return lines;
}

}  // namespace

bool LoadNetWorthRecordFile(const std::string& fileName, TcalcNetWorTransferClass& xfer)
{
    return readRecordFile(fileName, [&](const legacy::Bytes& b, const legacy::Header& h) {
        // The length needed is 1,454 + 10,776 = 12,230 bytes, which is the end of the last amount:
        // 12182 + 6 * 8.
        if (!legacy::headerIs(h, docframe::kNetWorth.calculator, 1, 0) || b.size() < kNetWorthHeaderSize + 10776)
            return false;
        TcalcNetWorTransferClass x = xfer;
        x.Captions = netWorthHeaderPrompts(b);
        // These offsets count from the start of the file, not from the end of the header. The
        // steps are uneven because other data lies between: the nine liabilities fill 4782 to
        // 4853, right before the text at 4854.
        const std::size_t results[kNetWorthResultCount] = {1454, 1710, 1966, 2222, 4854, 5110};
        for (int i = 0; i < kNetWorthResultCount; ++i)
            x.Results[i] = b.shortString(results[i], 255);
        // Each group's amounts, in line order, and the first line of the group.
        const std::pair<std::size_t, int> amounts[] = {{4782, 0}, {6902, 9}, {8230, 15}, {10574, 20}, {12182, 29}};
        const int groupEnd[] = {9, 15, 20, 29, 35};
        for (int g = 0; g < 5; ++g)
            for (int line = amounts[g].second; line < groupEnd[g]; ++line)
                x.Amounts[line] = b.f64(amounts[g].first + 8 * static_cast<std::size_t>(line - amounts[g].second));
        xfer = std::move(x);
        return true;
    });
}

bool LoadNetWorthPromptRecordFile(const std::string& fileName, TcalcNetWorthPromptsTransferClass& prompts,
                                  TcalcNetWorTransferClass& xfer)
{
    return readRecordFile(fileName, [&](const legacy::Bytes& b, const legacy::Header& h) {
        const auto& kind = docframe::kNetWorth;
        // The header and its prompts are all that has to be present, since no amounts are read
        // here.
        if (!legacy::headerIs(h, kind.calculator, kind.major, kind.minor) || b.size() < kNetWorthHeaderSize)
            return false;
        const auto lines = netWorthHeaderPrompts(b);
        TcalcNetWorthPromptsTransferClass p = prompts;
        TcalcNetWorTransferClass x = xfer;
        // One text goes to the prompt, its label and the caption, which keeps the three in step;
        // the amounts and results in xfer stay as they were.
        for (int k = 0; k < kNetWorthLineCount; ++k)
            p.Prompts[k] = p.PromptLabels[k] = x.Captions[k] = lines[k];
        prompts = std::move(p);
        xfer = std::move(x);
        return true;
    });
}
bool LoadLeaseVsBuyRecordFile(const std::string& fileName, TLeaseBuyFileRec& rec, int* majorVersion)
{
    return readRecordFile(fileName, [&](const legacy::Bytes& bytes, const legacy::Header& h) {
        // Versions 2.1 and 1.2 share one layout, so the fields are read without a branch.
        if (!legacy::headerIs(h, docframe::kLeaseBuy.calculator, 2, 1) &&
            !legacy::headerIs(h, docframe::kLeaseBuy.calculator, 1, 2))
            return false;
        const std::size_t b = legacy::kHeaderSize;
        // This starts from a new record, not from a copy of the caller's, so nothing of the old
        // rec survives a successful load.
        TLeaseBuyFileRec r;
        // The fields are packed without alignment: a one-byte flag at 0 puts the float at 1 and
        // the integer at 5. The last text ends 219 bytes after the header; there is no length test
        // ahead, so a shorter file fails on the read that passes its end.
        r.DepreciateValue = bytes.flag(b + 0);
        r.LifeValue = bytes.f32(b + 1);
        r.DepreciationMthdIdx = bytes.i32(b + 5);
        r.Section179AmtValue = bytes.f64(b + 9);
        r.DeductDepositWhenIdx = bytes.i32(b + 17);
        r.DeductSalesTaxWhenIdx = bytes.i32(b + 21);
        r.AutoValue = bytes.flag(b + 25);
        r.ListedValue = bytes.flag(b + 26);
        r.LeasePmtValue = bytes.f64(b + 27);
        r.LeaseNumPmtsValue = bytes.i16(b + 35);
        r.LeasePmtPYRIdx = bytes.i32(b + 37);
        r.LeaseSalesTaxValue = bytes.f32(b + 41);
        r.LeaseDepositValue = bytes.f64(b + 45);
        r.AcquisitionCostsValue = bytes.f64(b + 53);
        r.LeaseMiscExpenseValue = bytes.f64(b + 61);
        r.LeaseEndExpenseValue = bytes.f64(b + 69);
        r.LeaseEndValueValue = bytes.f64(b + 77);
        r.OverrideEndLeaseChecked = bytes.flag(b + 85);
        r.LeaseEndOptionPriceValue = bytes.f64(b + 86);
        r.PriceValue = bytes.f64(b + 94);
        r.PurchaseSalesTaxValue = bytes.f32(b + 102);
        r.TaxFinancedValue = bytes.flag(b + 106);
        r.PurchaseDepositValue = bytes.f64(b + 107);
        r.PurchaseRateValue = bytes.f32(b + 115);
        r.PurchaseNumPmtsValue = bytes.i16(b + 119);
        r.PurchasePmtPYRIdx = bytes.i32(b + 121);
        r.OverrideEndPurchaseCheck = bytes.flag(b + 125);
        r.PurchaseEndValueValue = bytes.f64(b + 126);
        r.DeductablePercentValue = bytes.f32(b + 134);
        r.DiscountRateValue = bytes.f32(b + 138);
        r.BusinessUsePercentValue = bytes.i8(b + 142);
        r.TaxRateValue = bytes.f32(b + 143);
        r.TaxRateSaleValue = bytes.f32(b + 147);
        r.TaxRatePropertyValue = bytes.f32(b + 151);
        r.PropTaxOnPurchaseValue = bytes.flag(b + 155);
        r.PropTaxOnLeaseValue = bytes.flag(b + 156);
        r.AssetValue = bytes.shortString(b + 157, 30);
        r.BuyerLesseeValue = bytes.shortString(b + 188, 30);
        rec = std::move(r);
        // majorVersion may be null. It is written only for an accepted file and keeps its earlier
        // value otherwise.
        if (majorVersion) *majorVersion = h.major;
        return true;
    });
}

bool LoadLoanComparisonRecordFile(const std::string& fileName, TadvPointsTransferClass& xfer)
{
    return readRecordFile(fileName, [&](const legacy::Bytes& b, const legacy::Header& h) {
        const std::size_t at = legacy::kHeaderSize;
        // The length covers the whole record, beyond the last field read: the integer at 4946 is
        // followed by 260 bytes that are skipped, and 4946 + 264 = 5210.
        if (!legacy::headerIs(h, docframe::kLoanComparison.calculator, 1, 0) || b.size() < at + 5210)
            return false;
        TadvPointsTransferClass x = xfer;
        x.PV1Value = b.f64(at + 3076);
        x.PV2Value = b.f64(at + 3084);
        x.NumPmts1Value = b.i16(at + 3092);
        x.NumPmts2Value = b.i16(at + 3094);
        x.Rate1Value = b.f32(at + 3096);
        x.Rate2Value = b.f32(at + 3100);
        x.Points1Value = b.f32(at + 3104);
        x.Points2Value = b.f32(at + 3108);
        // The next field starts 264 bytes on, 4 for the integer and 260 that are skipped. The step
        // is not the same throughout (3898 to 4418 is 520), so the offsets are written out.
        x.PointsPaidMthdSimple1Xfer = b.i32(at + 3112);
        x.PointsPaidMthdSimple2Xfer = b.i32(at + 3376);
        x.SoldAfterValue = b.i16(at + 3640);
        x.PYR1Xfer = b.i32(at + 3898);
        x.CmpPYR1Xfer = b.i32(at + 4418);
        x.PYR2Xfer = b.i32(at + 4682);
        x.CmpPYR2Xfer = b.i32(at + 4946);
        xfer = std::move(x);
        return true;
    });
}

bool LoadRefinanceRecordFile(const std::string& fileName, TAdvRefinTransferClass& xfer)
{
    return readRecordFile(fileName, [&](const legacy::Bytes& b, const legacy::Header& h) {
        // The sum-of-years loader passes the same empty tag and version to headerIs, so the header
        // does not tell the two kinds apart and the caller has to choose the loader. The length
        // needed here is 19 + 8643 = 8,662 bytes.
        const std::size_t at = legacy::kHeaderSize;
        // The refinance adviser's files carry an empty signature.
        if (!legacy::headerIs(h, "", 1, 0) || b.size() < at + 8643)
            return false;
        TAdvRefinTransferClass x = xfer;
        x.AssetValue = b.shortString(at + 2816, 30);
        // This integer and the next each have 260 skipped bytes behind them: 2847 + 264 = 3111 and
        // 3111 + 264 = 3375, where packed fields resume.
        x.DeductXfer = b.i32(at + 2847);
        x.PointsAreXfer = b.i32(at + 3111);
        x.SoldAfterValue = b.i16(at + 3375);
        x.ProTaxBracketValue = b.f32(at + 3377);
        x.DiscountRateValue = b.f32(at + 3381);
        x.InvestDifferenceXfer = b.i32(at + 3385);
        x.CurrentLenderValue = b.shortString(at + 5441, 30);
        x.CurrentloanbalanceValue = b.f64(at + 5472);
        x.PmtsRemainingValue = b.i16(at + 5480);
        x.CurrentRateValue = b.f32(at + 5482);
        x.CurrentPYRXfer = b.i32(at + 5486);
        // The second lender's fields repeat the packing of the first: 8310 + 31 = 8341 for the
        // amount, then the payments, the rate and an integer.
        x.PossibleLenderValue = b.shortString(at + 8310, 30);
        x.NewPVValue = b.f64(at + 8341);
        x.NumPmtsValue = b.i16(at + 8349);
        x.PossibleRateValue = b.f32(at + 8351);
        x.PossiblePYRXfer = b.i32(at + 8355);
        // Again 8355 + 264 = 8619. The last value read ends at 8639, four bytes before the end of
        // the required length.
        x.PointsValue = b.f32(at + 8619);
        x.MiscValue = b.f64(at + 8623);
        x.PenaltyValue = b.f64(at + 8631);
        xfer = std::move(x);
        return true;
    });
}

bool LoadBreakEvenRecordFile(const std::string& fileName, TadvBrkEvnTransferClass& xfer,
                             TBreakEvenCostList& variableCosts, TBreakEvenCostList& fixedCosts,
                             TBreakEvenCostList& unitCosts)
{
    return readRecordFile(fileName, [&](const legacy::Bytes& b, const legacy::Header& h) {
        const std::size_t at = legacy::kHeaderSize;
        // The cost lines begin right after the last float, at 9248 + 4. Fifty groups of 120 bytes
        // add 6,000, so a file needs 19 + 9252 + 6000 = 15,271 bytes.
        const std::size_t costs = at + 9252;
        if (!legacy::headerIs(h, docframe::kBreakEven.calculator, 1, 1) ||
            b.size() < costs + kBreakEvenCostCount * 120)
            return false;
        TadvBrkEvnTransferClass x = xfer;
        x.PriceValue = b.f64(at + 1536);
        // A text of up to 255 characters takes 256 bytes, so the two of a pair adjoin, as at 2824
        // and 3080; the pairs themselves lie further apart.
        x.TotalFixedCosts = b.shortString(at + 2824, 255);
        x.TotalFixedCostsText = b.shortString(at + 3080, 255);
        x.TotalVariableCosts = b.shortString(at + 4616, 255);
        x.TotalVariableCostsText = b.shortString(at + 4872, 255);
        x.TotalUnitCost = b.shortString(at + 6408, 255);
        x.TotalUnitCostText = b.shortString(at + 6664, 255);
        x.UnitBrkEvenValue = b.f64(at + 9224);
        x.SaleBrkEvenValue = b.f64(at + 9232);
        x.FixCostSalValue = b.f32(at + 9240);
        x.VarCostSalValue = b.f32(at + 9244);
        x.MatCostSalValue = b.f32(at + 9248);
        // Fifty groups of three 40-byte lines (variable, fixed, component): the description, then the
        // amount as a double at +32.
        TBreakEvenCostList* lists[] = {&variableCosts, &fixedCosts, &unitCosts};
        // The order has to match that of `lists`, since k selects from both. Filling copies means
        // that a failed read in a late group leaves none of the caller's lists half changed.
        TBreakEvenCostList read[3] = {variableCosts, fixedCosts, unitCosts};
        // Shorter lists grow so that read[k][i] exists for each group; entries past the fiftieth
        // of a longer list are kept.
        for (auto& list : read)
            list.resize(std::max<std::size_t>(list.size(), kBreakEvenCostCount));
        for (std::size_t i = 0; i < kBreakEvenCostCount; ++i) {
            for (std::size_t k = 0; k < 3; ++k) {
                // For i = 2 and k = 1, the third fixed cost, the line is at costs + 280 and its
                // amount at costs + 312.
                const std::size_t line = costs + 120 * i + 40 * k;
                read[k][i] = {b.shortString(line, 25), static_cast<long double>(b.f64(line + 32))};
            }
        }
        xfer = std::move(x);
        for (std::size_t k = 0; k < 3; ++k)
            *lists[k] = std::move(read[k]);
        return true;
    });
}

namespace {

// Reads the rental fields in their order; the version 1.0 image has gaps (captions, choice texts)
// between some of them, version 1.1 packs them.
class RentalCursor {
public:
    // The cursor holds a reference to the bytes, so it must not outlive them.
    RentalCursor(const legacy::Bytes& b, std::size_t at, bool gaps) : b_(b), at_(at), gaps_(gaps) {}
    // The argument is read at the current position before take moves it, so a getter returns its
    // field and leaves at_ on the next one. The size given has to match the width of the value
    // read.
    long double f64() { return static_cast<long double>(take(8, b_.f64(at_))); }
    float f32() { return take(4, b_.f32(at_)); }
    std::int16_t i16() { return take(2, b_.i16(at_)); }
    std::int32_t i32() { return take(4, b_.i32(at_)); }
    TDateTime date() { return take(4, b_.stDate(at_)); }
    // For the packed version this does nothing, which lets one sequence of reads serve both
    // layouts.
    void gap(std::size_t n)
    {
        if (gaps_)
            at_ += n;
    }

private:
    template <class T>
    T take(std::size_t n, T v)
    {
        at_ += n;
        return v;
    }
    const legacy::Bytes& b_;
    std::size_t at_;
    bool gaps_;
};

}  // namespace

bool LoadRentalIncomeRecordFile(const std::string& fileName, TcalcRentalAnalysisTransferClass& xfer)
{
    return readRecordFile(fileName, [&](const legacy::Bytes& b, const legacy::Header& h) {
        if (h.signature != docframe::kRental.calculator || h.major != 1 || h.minor > 1)
            return false;
        const bool image = h.minor == 0;
        // Version 1.0 is the 8,614-byte image, 1.1 the 154 packed bytes; a shorter file is refused.
        if (b.size() < legacy::kHeaderSize + (image ? 8614u : 154u))
            return false;
        TcalcRentalAnalysisTransferClass x = xfer;
        // The image keeps its fields at the tail: 154 bytes of fields and three gaps of 260 come
        // to 934, and 7680 + 934 = 8614.
        RentalCursor c(b, legacy::kHeaderSize + (image ? 7680 : 0), image);
        // The order of these statements is the file layout: moving, adding or dropping one shifts
        // each read after it, and nothing reports that as long as the bytes suffice.
        x.PriceValue = c.f64();
        x.BusinessUseValue = c.f32();
        x.FVValue = c.f64();
        x.AnnualAppreciationValue = c.f32();
        x.PV1Value = c.f64();
        x.Rate1Value = c.f32();
        x.NumPmts1Value = c.i16();
        x.Points1Value = c.f32();
        x.TaxBracketValue = c.f32();
        x.MonthlyExpensesValue = c.f64();
        x.AnnualExpenseIncreaseValue = c.f32();
        x.InitialRepairsValue = c.f64();
        x.PropTaxesValue = c.f64();
        x.AnnualPropTaxIncValue = c.f32();
        x.UsefulLifeValue = c.f32();
        x.SellingCostsValue = c.f32();
        x.PV2Value = c.f64();
        x.Rate2Value = c.f32();
        x.NumPmts2Value = c.i16();
        x.Points2Value = c.f32();
        x.AllowableLossesValue = c.f64();
        x.MonthlyRentsValue = c.f64();
        x.AnnualRentIncValue = c.f32();
        x.OccupancyRateValue = c.i16();
        x.PmtMthd1XferItemIndex = c.i32();
        // The integer before this ends 130 bytes into the fields. The closing date follows at once
        // in version 1.1, but at 390 in version 1.0.
        c.gap(260);
        x.ClosingDateValue = c.date();
        x.SaleDateValue = c.date();
        x.PmtMthd2XferItemIndex = c.i32();
        c.gap(260);
        x.TaxEffectXferItemIndex = c.i32();
        c.gap(260);
        // The last field lies at 146 when packed and at 146 + 780 = 926 in the image, and it ends
        // the record in both.
        x.DepreciationBasisValue = c.f64();
        xfer = std::move(x);
        return true;
    });
}
