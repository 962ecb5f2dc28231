/*
 * Saves and reloads annuity, future value and present-value-of-a-series documents through
 * TTlyraFileReadWrite and checks the bytes, the loaded data and the refusals. A struct for each
 * kind supplies its types, sample record and entry points, so the same typed tests run over all
 * three. Data goes from a sample record and rows to a file, often through a text edit, and back
 * into fresh objects for comparison. AccountInfo() is shared state: saving writes it into the
 * document and loading may replace it, so tests set it before a save and change it before a load
 * whose effect on it they check.
 */
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "document_samples.h"
#include "documents/tlyra_xml_classes.h"

using namespace doctest;

namespace {

// The ending date ten years on: 2024, 2028 and 2032 are leap years, so 3653 days.
constexpr double kJan15_2034 = kJan15_2024 + 3653;

// A member's save and load through its own header and entry points; the header names the member's
// calculator at version 1.
template <class Kind, class Header, auto Save, auto Load>
struct SeriesEntry {
    template <class Rows, class Rec>
    static void save(TTlyraFileReadWrite& rw, const std::string& file, const Rows& rows, const Rec& rec)
    {
        // The minor version is left as the header constructs it; the golden test expects it to
        // come out as 0.
        Header h;
        h.Name = Kind::kCalculator;
        h.MajorVersion = 1;
        (rw.*Save)(file, h, rows, rec);
    }
    template <class Rows, class Rec>
    static bool load(TTlyraFileReadWrite& rw, const std::string& file, Rows& rows, Rec& rec)
    {
        return (rw.*Load)(file, rows, rec);
    }
};

// Figures of a spreadsheet: PMT(0.5%, 120, -100000) = 1,110.21; FV(0.5%, 120, -100) = 16,387.93;
// PV(0.5%, 120, -100) = 9,007.35.
struct Annuity : SeriesEntry<Annuity, TAnnuityStreamHeader, &TTlyraFileReadWrite::SaveAnnuity,
                             &TTlyraFileReadWrite::LoadAnnuity> {
    using Rec = TcalcAnnuityTransferRec;
    using Rows = TTaxTransactionsList;
    // Names both the saved file and the golden file it is compared with.
    static constexpr const char* kFile = "sample.aty";
    static constexpr const char* kRoot = "Annuity";
    static constexpr const char* kCalculator = "Annuity";
    // The element whose value the refusal test takes away; it must appear in the saved sample
    // under exactly this name.
    static constexpr const char* kLastInput = "oedEndingDateValue";
    // The totals follow from the payment: 120 * 1110.21 = 133225.2, less the 100000 paid in leaves
    // 33225.2 interest.
    static Rec sample()
    {
        Rec r;
        r.oedPVValue = 100000;
        r.oedWithdrawalValue = 1110.21;
        r.oedStartingDateValue = kJan15_2024;
        r.oedRateValue = 6;
        r.cbxPYRXfer = 5;
        r.cbxCmpPYRXfer = 6;
        r.cbxDaysInYearXfer = 2;
        r.cbxPmtMthdXfer = -1;  // no item chosen
        // Each kind's sample holds one 7.1f, because the golden test searches every document for
        // its text. As a double it is 7.0999999046325684, which 15 significant digits give as
        // 7.09999990463257.
        r.oedInflationRateValue = 7.1f;
        r.oedTaxRateValue = 28.5f;
        r.oedTotalPIValue = 133225.2;
        r.oedTotIntValue = 33225.2;
        // The sum is 0.30000000000000004 in binary, so the 15 digits written read back as 0.3. The
        // golden test adjusts its expected record for this one field.
        r.oedTotalAfterTaxWithdrawalValue = 0.1 + 0.2;
        r.oedTotPmtsValue = 120;
        r.oedTermValue = 10;
        r.oedEndingDateValue = kJan15_2034;
        return r;
    }
};

// Uses the tax row list like the annuity, but its document keeps fewer of the row columns and its
// reader is stricter about missing ones.
struct FutureValue : SeriesEntry<FutureValue, TFVStreamHeader, &TTlyraFileReadWrite::SaveFutureValue,
                                 &TTlyraFileReadWrite::LoadFutureValue> {
    using Rec = TcalcFVTransferRec;
    using Rows = TTaxTransactionsList;
    static constexpr const char* kFile = "sample.fv";
    static constexpr const char* kRoot = "FutureValue";
    static constexpr const char* kCalculator = "FV";
    static constexpr const char* kLastInput = "oedTermValue";
    static Rec sample()
    {
        Rec r;
        r.oedPVValue = 0;
        r.oedNumPmtsValue = 120;
        r.oedRateValue = 6;
        r.oedDepositValue = 100;
        r.oedStartingDateValue = kJan15_2024;
        r.oedStartingDayValue = "Monday";
        r.cbxPYRXfer = 5;
        r.cbxCmpPYRXfer = 6;
        r.cbxDaysInYearXfer = 2;
        r.oedMarginalTaxRateValue = 7.1f;
        r.oedInflationRateValue = 3;
        // 120 deposits of 100 make the principal of 12000, and 16387.93 - 12000 = 4387.93 is the
        // gain.
        r.oedFVValue = 16387.93;
        r.oedPrincipalValue = 12000;
        r.oedGainValue = 4387.93;
        r.oedRealFVValue = 16387.93;
        r.oedEndingDateValue = kJan15_2034;
        r.oedTermValue = 10;
        return r;
    }
};

// The one kind here with the plain row list. The sample rows put into it are still tax rows, while
// the rows a load creates are plain ones.
struct PVSeries : SeriesEntry<PVSeries, TPVStreamHeader, &TTlyraFileReadWrite::SavePVSeries,
                              &TTlyraFileReadWrite::LoadPVSeries> {
    using Rec = TcalcPVSeriesTransferRec;
    using Rows = TTransactionsList;
    static constexpr const char* kFile = "sample.pvs";
    static constexpr const char* kRoot = "PVofASeries";
    static constexpr const char* kCalculator = "PVS";
    static constexpr const char* kLastInput = "oedTotalYearsValue";
    static Rec sample()
    {
        Rec r;
        r.oedCashFlowAmountValue = 100;
        r.oedStartDateValue = kJan15_2024;
        r.oedNumPmtsValue = 120;
        // This is the 7.1f that the golden test looks for, so the rate is not the 6 percent behind
        // the present value below.
        r.oedRateValue = 7.1f;
        r.cbxPYRXfer = 5;
        r.cbxCmpPYRXfer = 6;
        r.cbxDaysInYearXfer = 2;
        r.oedPVValue = 9007.35;
        r.oedTotCFValue = 12000;
        r.oedTotalYearsValue = 10;
        return r;
    }
};

// Two rows with every column a member may store set (and a tax column none stores for the present
// value of a series); the second row's date carries a time of day.
template <class Rows>
void addSampleRows(Rows& rows)
{
    // Later tests edit these values by their written text, such as 1110.21, 200 or 02/15/2024, so
    // a change here must be carried into those edits and into the golden files.
    for (int i = 0; i < 2; ++i) {
        auto r = std::make_unique<TTaxTransactionClass>();
        // Dates count days, so 31.75 days after January 15 is February 15 at 18:00. Only the day
        // part, 31, is expected back.
        r->Date = i == 0 ? kJan15_2024 : kJan15_2024 + 31.75;
        r->Kind = static_cast<std::uint8_t>(i + 1);
        r->RowIndex = static_cast<std::int16_t>(i - 1);  // a negative row number too
        // The second label holds characters that XML must escape; it is written as 2 &lt;&amp;&gt;
        // and has to come back unescaped.
        r->PmtNoYr = i == 0 ? "1/2024" : "2 <&>";
        r->Advance = 100;
        r->Balance = 100.5 + i * 100.5;
        r->InterestAccrued = 0.5 * i;
        r->NetChange = 100.5;
        // For the first row this product is minus zero, not plain zero, so rewriting the
        // expression could change the bytes saved.
        r->Payment = -1110.21 * i;
        r->AnnualRate = 0.06;
        r->TotalInterest = 0.5 * i;
        r->TotalPayments = 1110.21 * i;
        r->TotalAdvances = 100 + i * 100;
        r->PeriodicRate = 0.005;  // stored by no member
        r->Tax = 1.25 * i;
        r->InflationLoss = 0.25 * i;
        r->NetCashFlow = 1110.21 * i;
        r->AfterTaxCashFlow = 1000.5 * i;
        r->InflatedBalance = 99.75 + i;
        rows.Add(std::move(r));
    }
}

// Gives each test its own folder and a filled account record. The folder name needs the root name
// as well as the test name, because a typed test has the same name for every kind.
template <class Kind>
class SeriesDocument : public ::testing::Test {
protected:
    // Saving takes the account from this global record, so it has to be filled before saveSample
    // runs.
    void SetUp() override { AccountInfo() = sampleAccount(); }
    // The record outlives the fixture; clearing it keeps one test's account from reaching the
    // next.
    void TearDown() override { AccountInfo() = {}; }
    std::filesystem::path dir = freshFolder("series-" + std::string(Kind::kRoot) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The sample saved as `name`; returns its bytes.
    std::string saveSample(const std::string& name, const platform::text::FormatSettings& format = platform::text::unitedStates())
    {
        typename Kind::Rows rows;
        addSampleRows(rows);
        TTlyraFileReadWrite rw(format);
        Kind::save(rw, path(name), rows, Kind::sample());
        return readBytes(dir / name);
    }
};

using Members = ::testing::Types<Annuity, FutureValue, PVSeries>;
// Must stand before the first TYPED_TEST of the suite. Each test body is then built once per kind,
// and reaches fixture members through `this->` because the base class depends on the type.
TYPED_TEST_SUITE(SeriesDocument, Members);

// Pins the exact bytes of each kind, then loads them with a decimal comma profile. Regional
// settings must affect neither what is written nor how it is read.
TYPED_TEST(SeriesDocument, IsItsGoldenFileAndLoadsBackUnderADecimalCommaProfile)
{
    using Kind = TypeParam;
    const std::string bytes = this->saveSample(Kind::kFile);
    // With this variable set, the golden file is replaced by the current output first, so the
    // comparison that follows passes by construction. Run again without it to compare for real.
    if (std::getenv("TALLYRA_UPDATE_GOLDEN"))
        writeBytes(golden(Kind::kFile), bytes);
    EXPECT_EQ(bytes, readBytes(golden(Kind::kFile)));
    EXPECT_EQ(this->saveSample("comma", platform::text::decimalComma()), bytes);
    // The search starts at 1 to skip the declaration at the very start; a second one anywhere
    // would be found.
    EXPECT_EQ(bytes.find("<?xml", 1), std::string::npos);
    // Searching backwards from position 0 can match only at position 0, so this tests that the
    // document starts with the given text.
    EXPECT_EQ(bytes.rfind(std::string("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<") + Kind::kRoot +
                              " Calculator=\"" + Kind::kCalculator + "\" MajorVersion=\"1\" MinorVersion=\"0\">\r\n",
                          0),
              0u);
    EXPECT_NE(bytes.find(">7.09999990463257</"), std::string::npos);
    // The time of day is not written.
    EXPECT_NE(bytes.find("\t\t\t<dTransDate>02/15/2024</dTransDate>\r\n"), std::string::npos);

    // Emptied so that the later comparison with sampleAccount() can hold only if the load filled
    // it.
    AccountInfo() = {};
    TTlyraFileReadWrite reader(platform::text::decimalComma());
    typename Kind::Rows rows;
    // A row already in the list shows that loading replaces the contents: the count must end at 2,
    // not 3.
    rows.Add(std::make_unique<TTaxTransactionClass>());
    typename Kind::Rec rec;
    ASSERT_TRUE(Kind::load(reader, this->path(Kind::kFile), rows, rec));
    auto expected = Kind::sample();
    if constexpr (std::is_same_v<Kind, Annuity>)
        expected.oedTotalAfterTaxWithdrawalValue = 0.3;  // 0.1 + 0.2 to 15 digits
    EXPECT_EQ(rec, expected);
    EXPECT_EQ(AccountInfo(), sampleAccount());
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows[1]->Date, kJan15_2024 + 31);
    EXPECT_EQ(rows[1]->PmtNoYr, "2 <&>");
    EXPECT_EQ(rows[0]->RowIndex, -1);
    EXPECT_EQ(rows[1]->TotalAdvances, 200);
    EXPECT_EQ(rows[1]->PeriodicRate, 0);  // not stored: zero
    // The future value document stores the inflation loss but not the net cash flow, so the
    // sample's 1110.21 comes back as 0.
    if constexpr (std::is_same_v<Kind, FutureValue>) {
        EXPECT_EQ(static_cast<TTaxTransactionClass*>(rows[1])->InflationLoss, 0.25);
        EXPECT_EQ(static_cast<TTaxTransactionClass*>(rows[1])->NetCashFlow, 0);
    }
    // The loader creates plain rows here, so the cast to the tax row type yields null.
    if constexpr (std::is_same_v<Kind, PVSeries>) {
        EXPECT_EQ(dynamic_cast<TTaxTransactionClass*>(rows[1]), nullptr);
    }

    // Saving the loaded data again gives the same bytes: every stored column came back.
    std::string again = this->path("again");
    AccountInfo() = sampleAccount();
    // The record passed is the sample and not the loaded one, so this step tests the rows; the
    // loaded record was compared above.
    Kind::save(reader, again, rows, Kind::sample());
    EXPECT_EQ(readBytes(again), bytes);
}

// An empty list is written without any schedule element, and loading such a document must still
// clear the rows the caller had.
TYPED_TEST(SeriesDocument, NoRowsWritesNoScheduleAndLoadsAnEmptyList)
{
    using Kind = TypeParam;
    TTlyraFileReadWrite rw;
    Kind::save(rw, this->path("empty"), typename Kind::Rows{}, Kind::sample());
    EXPECT_EQ(readBytes(this->path("empty")).find("Schedule"), std::string::npos);
    typename Kind::Rows rows;
    addSampleRows(rows);
    typename Kind::Rec rec;
    ASSERT_TRUE(Kind::load(rw, this->path("empty"), rows, rec));
    EXPECT_EQ(rows.Count(), 0);
}

// An older record's rows may carry no period label, or blanks: the document written from them opens
// again with each label as it was (none as one blank, since the reader requires a label).
TYPED_TEST(SeriesDocument, BlankPeriodLabelsOfOlderRecordsSaveToADocumentThatOpens)
{
    using Kind = TypeParam;
    // The three labels are none, one blank and three blanks. The last must return as three, so
    // neither side may trim it.
    for (const char* label : {"", " ", "   "}) {
        SCOPED_TRACE(std::string("\"") + label + "\"");
        typename Kind::Rows rows;
        addSampleRows(rows);
        rows[1]->PmtNoYr = label;
        TTlyraFileReadWrite rw;
        Kind::save(rw, this->path("blank"), rows, Kind::sample());
        typename Kind::Rows read;
        typename Kind::Rec rec;
        ASSERT_TRUE(Kind::load(rw, this->path("blank"), read, rec));
        ASSERT_EQ(read.Count(), 2);
        EXPECT_EQ(read[0]->PmtNoYr, "1/2024");
        // The first character is the terminator only for the empty label, which is expected back
        // as one blank.
        EXPECT_EQ(read[1]->PmtNoYr, *label ? label : " ");
    }
}

// Lists the departures from the written form that the reader accepts, and what it makes of them.
// Tightening the reader in any of these points breaks this test.
TYPED_TEST(SeriesDocument, LenientFormsThatLoad)
{
    using Kind = TypeParam;
    std::string text = this->saveSample("a");
    // The version is compared as a number, so a leading zero does no harm.
    editText(text, "MajorVersion=\"1\"", "MajorVersion=\"01\"");
    // Overlong text is cut, not refused: the state keeps two characters, AB, and the period label
    // 123456789 further down keeps eight, 12345678.
    editText(text, "<State>IL</State>", "<State>ABCDE</State>");
    editText(text, "<FName>Ann</FName>", "<FName></FName>");  // empty keeps the account's field
    editText(text, "<strPmtNoYr>1/2024</strPmtNoYr>", "<strPmtNoYr>123456789</strPmtNoYr>");
    // Rows are accepted under another element name, since both still load.
    editText(text, "\t\t<Flow>", "\t\t<Row>");
    editText(text, "\t\t</Flow>", "\t\t</Row>");
    // For the annuity, a running total that is absent or empty reads as zero. The future value
    // reader refuses the absent one, as the refusal test shows.
    if constexpr (std::is_same_v<Kind, Annuity>) {
        editText(text, "<fltRunningPmt>1110.21</fltRunningPmt>", "");
        editText(text, "<fltRunningAdvance>200</fltRunningAdvance>", "<fltRunningAdvance/>");
    }
    writeBytes(this->dir / "lenient", text);
    // Differs from the sample's Ann, so the check below can tell a field left alone from one that
    // was read.
    AccountInfo().FName = "Kept";
    TTlyraFileReadWrite rw;
    typename Kind::Rows rows;
    typename Kind::Rec rec;
    ASSERT_TRUE(Kind::load(rw, this->path("lenient"), rows, rec));
    EXPECT_EQ(AccountInfo().State, "AB");
    EXPECT_EQ(AccountInfo().FName, "Kept");
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows[0]->PmtNoYr, "12345678");
    if constexpr (std::is_same_v<Kind, Annuity>) {
        EXPECT_EQ(rows[1]->TotalPayments, 0);
        EXPECT_EQ(rows[1]->TotalAdvances, 0);
    }

    // Without PreparedFor the account record stays as it was.
    text = this->saveSample("b");
    auto from = text.find("\t<PreparedFor>");
    // 17 is the length of the closing line searched for: a tab, the 14 characters of the tag, and
    // the line break of two. The erased range thus ends just after that line.
    text.erase(from, text.find("\t</PreparedFor>\r\n") + 17 - from);
    writeBytes(this->dir / "noaccount", text);
    TAccountInfo other;
    other.LName = "Other";
    AccountInfo() = other;
    ASSERT_TRUE(Kind::load(rw, this->path("noaccount"), rows, rec));
    EXPECT_EQ(AccountInfo(), other);
}

// A load is all or nothing: when it returns false, the record, the rows, the account and the
// reader's document text must be as before. A loader therefore has to finish every check before it
// hands anything over.
TYPED_TEST(SeriesDocument, RefusalsLeaveRecordRowsAndAccountAsTheyWere)
{
    using Kind = TypeParam;
    const std::string good = this->saveSample("a");
    // Each pair is one edit, old text and new, that alone must make the good document fail. The
    // number cases exceed what a row can hold: 300 is over the 255 of an 8-bit kind, and 70000 is
    // over the 32767 of a 16-bit row number.
    std::vector<std::pair<std::string, std::string>> refusals = {
        {std::string("Calculator=\"") + Kind::kCalculator + "\"", "Calculator=\"FVS\""},
        {"MinorVersion=\"0\"", "MinorVersion=\"1\""},
        {" MajorVersion=\"1\"", ""},
        {std::string("<") + Kind::kLastInput + ">", std::string("<") + Kind::kLastInput + "/><Unnamed>"},
        {"<strPmtNoYr>2 &lt;&amp;&gt;</strPmtNoYr>", "<strPmtNoYr></strPmtNoYr>"},
        {"<dTransDate>02/15/2024</dTransDate>", "<dTransDate>February</dTransDate>"},
        {"<Event>2</Event>", "<Event>300</Event>"},
        {"<iTransNo>0</iTransNo>", "<iTransNo>70000</iTransNo>"},
        {"<cbxCmpPYRXfer>6</cbxCmpPYRXfer>", "<cbxCmpPYRXfer>6.5</cbxCmpPYRXfer>"},
        {"\t\t</Flow>", "\t\t</Flow>\r\n\t\ttext between rows"},
    };
    // These two are required in a future value document only as far as this test goes: a starting
    // day that is not empty, and the running advance of each row.
    if constexpr (std::is_same_v<Kind, FutureValue>) {
        refusals.push_back({"<oedStartingDayValue>Monday</oedStartingDayValue>", "<oedStartingDayValue/>"});
        refusals.push_back({"<fltRunningAdvance>200</fltRunningAdvance>", ""});
    }
    // Builds new objects for each file, so a leftover from one refusal cannot hide or cause
    // another. The single unlabelled row shows whether the list was cleared or added to.
    auto check = [&](const std::string& file, const std::string& what) {
        AccountInfo() = {};
        TTlyraFileReadWrite rw;
        typename Kind::Rows rows;
        rows.Add(std::make_unique<TTaxTransactionClass>());
        typename Kind::Rec rec;
        EXPECT_FALSE(Kind::load(rw, file, rows, rec)) << what;
        EXPECT_EQ(rec, typename Kind::Rec{}) << what;
        ASSERT_EQ(rows.Count(), 1) << what;
        EXPECT_EQ(rows[0]->PmtNoYr, "") << what;
        EXPECT_EQ(AccountInfo(), TAccountInfo{}) << what;
        EXPECT_EQ(rw.DocumentText(), "") << what;
    };
    for (const auto& [from, to] : refusals) {
        std::string text = good;
        editText(text, from, to);
        // The first edit closes the element empty and opens Unnamed around its old value. The
        // closing tag has to be renamed too, or the file would be refused for mismatched tags and
        // not for the lost value.
        if (to.find("<Unnamed>") != std::string::npos)
            editText(text, std::string("</") + Kind::kLastInput + ">", "</Unnamed>");
        writeBytes(this->dir / "bad", text);
        check(this->path("bad"), from);
    }
    // This name is never written in the fresh folder, so the file does not exist.
    check(this->path("missing"), "no file");
    // Keeping two thirds of the bytes leaves the root element unclosed.
    writeBytes(this->dir / "cut", good.substr(0, good.size() * 2 / 3));
    check(this->path("cut"), "cut");
}

// A future value document is no annuity, and an annuity document that says "FV" is none either.
TEST(SeriesDocuments, EachLoaderRefusesTheOtherMembers)
{
    // This test has no fixture, so it makes its own folder and uses the account record as it
    // stands.
    auto dir = freshFolder("series-members");
    TTlyraFileReadWrite rw;
    TTaxTransactionsList taxRows;
    TTransactionsList rows;
    FutureValue::save(rw, (dir / "x.fv").string(), taxRows, FutureValue::sample());
    Annuity::save(rw, (dir / "x.aty").string(), taxRows, Annuity::sample());
    PVSeries::save(rw, (dir / "x.pvs").string(), rows, PVSeries::sample());
    TcalcAnnuityTransferRec annuity;
    TcalcFVTransferRec fv;
    TcalcPVSeriesTransferRec pv;
    // The files are passed round in a ring, so each loader meets a document of another kind.
    EXPECT_FALSE(rw.LoadAnnuity((dir / "x.fv").string(), taxRows, annuity));
    EXPECT_FALSE(rw.LoadFutureValue((dir / "x.pvs").string(), taxRows, fv));
    EXPECT_FALSE(rw.LoadPVSeries((dir / "x.aty").string(), rows, pv));
    // Only the attribute changes; the root element and all the fields are still those of an
    // annuity. The loader must therefore check the calculator name as well as the root.
    edit(dir / "x.aty", "Calculator=\"Annuity\"", "Calculator=\"FV\"");
    EXPECT_FALSE(rw.LoadAnnuity((dir / "x.aty").string(), taxRows, annuity));
    EXPECT_EQ(annuity, TcalcAnnuityTransferRec{});
    EXPECT_EQ(fv, TcalcFVTransferRec{});
    EXPECT_EQ(pv, TcalcPVSeriesTransferRec{});
}

// Every schedule loader on truncated, garbled and deeply nested copies of the four samples: none
// crashes, and a refusal leaves the caller's data alone.
TEST(ScheduleDocuments, DamagedFilesNeverCrashALoaderAndChangeNothing)
{
    auto dir = freshFolder("schedule-damaged");
    const std::string file = (dir / "damaged").string();
    AccountInfo() = sampleAccount();
    // True while the list still has its one marked row and the global account is the sample.
    auto untouched = [](const TTransactionsList& rows) {
        return rows.Count() == 1 && rows[0]->PmtNoYr == "before" && AccountInfo() == sampleAccount();
    };
    // Each entry returns true if the load succeeded or if it was refused with all its outputs
    // unchanged. Damaged input may still load, so success is no failure here. The outputs are
    // created anew in every call.
    const std::function<bool(TTlyraFileReadWrite&)> loaders[] = {
        [&](TTlyraFileReadWrite& rw) {
            TTransactionsList rows;
            rows.Add(std::make_unique<TTransactionClass>())->PmtNoYr = "before";
            TcalcAmortTransferRec inputs;
            TLoanRec loan;
            // The amortization loader returns the account through this argument, so it is compared
            // in addition to the global record.
            TAccountInfo account;
            long double apr = 0;
            TfrmAprInfoTransferClass info;
            return rw.LoadAmortization(file, rows, inputs, loan, account, apr, info) ||
                   (untouched(rows) && inputs == TcalcAmortTransferRec{} && loan == TLoanRec{} &&
                    account == TAccountInfo{} && apr == 0 && info == TfrmAprInfoTransferClass{});
        },
        [&](TTlyraFileReadWrite& rw) {
            TTaxTransactionsList rows;
            rows.Add(std::make_unique<TTaxTransactionClass>())->PmtNoYr = "before";
            TcalcAnnuityTransferRec rec;
            return rw.LoadAnnuity(file, rows, rec) || (untouched(rows) && rec == TcalcAnnuityTransferRec{});
        },
        [&](TTlyraFileReadWrite& rw) {
            TTaxTransactionsList rows;
            rows.Add(std::make_unique<TTaxTransactionClass>())->PmtNoYr = "before";
            TcalcFVTransferRec rec;
            return rw.LoadFutureValue(file, rows, rec) || (untouched(rows) && rec == TcalcFVTransferRec{});
        },
        [&](TTlyraFileReadWrite& rw) {
            TTransactionsList rows;
            rows.Add(std::make_unique<TTransactionClass>())->PmtNoYr = "before";
            TcalcPVSeriesTransferRec rec;
            return rw.LoadPVSeries(file, rows, rec) || (untouched(rows) && rec == TcalcPVSeriesTransferRec{});
        },
    };
    // The fixed seed, and a generator whose sequence the C++ standard defines, give the same
    // damaged copies in every run.
    std::mt19937 random(20261215);
    for (const char* sample : {"sample.amo", "sample.aty", "sample.fv", "sample.pvs"}) {
        const std::string bytes = readBytes(golden(sample));
        std::vector<std::string> variants;
        // The step gives at most 50 cuts whatever the size: 5000 bytes give a step of 101 and cuts
        // at 0, 101 and so on to 4949. The first variant is an empty file, and the whole file is
        // not among them.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 50)
            variants.push_back(bytes.substr(0, cut));
        // Each copy gets six random writes; a position may repeat or receive the byte it already
        // had, so fewer than six may differ.
        for (int n = 0; n < 30; ++n) {
            std::string garbled = bytes;
            for (int k = 0; k < 6; ++k)
                garbled[random() % garbled.size()] = static_cast<char>(random() % 256);
            variants.push_back(garbled);
        }
        // 200,000 nested elements inside the first row.
        std::string nested = bytes;
        // Adding 6, the length of the tag, puts the insertion point just inside the row.
        auto flow = nested.find("<Flow>") + 6;
        std::string deep;
        for (int i = 0; i < 200000; ++i)
            deep += "<a>";
        for (int i = 0; i < 200000; ++i)
            deep += "</a>";
        // Opening and closing tags balance, so only the depth is unusual. A reader that calls
        // itself once per level would need 200,000 stack frames.
        nested.insert(flow, deep);
        variants.push_back(nested);
        // Every loader gets every variant, including those made from other kinds, and one reader
        // object serves all four in turn, so a refusal must leave it usable.
        for (const auto& v : variants) {
            writeBytes(file, v);
            TTlyraFileReadWrite rw;
            for (const auto& load : loaders)
                EXPECT_TRUE(load(rw)) << sample;
        }
    }
    // There is no fixture to do this, and the sample account must not stay behind for later tests.
    AccountInfo() = {};
}

}  // namespace
