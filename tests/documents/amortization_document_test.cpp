/*
 * Saves amortization documents through TTlyraFileReadWrite, loads them again and compares both the
 * bytes and the values. The sample builders supply one consistent loan, which the fixture's save
 * writes into a folder of the running test. Tests then compare that file with the golden copy or
 * edit its text, and load the result into a Loaded, whose fields stand for the caller's own data.
 * What a test puts in a Loaded before the load matters: it shows whether a value was replaced,
 * kept or emptied.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "document_samples.h"
#include "documents/tlyra_xml_classes.h"

using namespace doctest;

namespace {

// 100,000 at 7.1 % over 360 months: a spreadsheet's PMT(7.1%/12, 360, -100000) is 672.03; the first
// month's interest is 591.67 and its principal 80.36, the second's 591.19 and 80.84.
TcalcAmortTransferRec sampleInputs()
{
    TcalcAmortTransferRec in;
    in.oedPVValue = 100000;
    in.oedNumPmtsValue = 360;
    in.oedRateValue = 7.1f;
    in.oedPmtValue = 672.03;
    in.oedOrgDateValue = kJan15_2024;
    // Dates are day counts, so 31 days after January 15 is February 15, 2024.
    in.oedFirstPmtDateValue = kJan15_2024 + 31;
    // Differs from the loan record's PYR of 6, so a load that mixed up the two records would fail
    // the comparison.
    in.cbxPYRXfer = 5;
    in.cbxCmpPYRXfer = 6;
    in.oedPointsValue = 1.25f;
    in.cbxAmortMthdXfer = 0;
    return in;
}

// The values agree with sampleInputs where both hold the same thing, and the texts between them
// cover characters XML must escape and one outside ASCII. The refusal and lenient tests search for
// these exact values in the saved text, so a change here needs the same change in their edit
// tables and in the golden file.
TLoanRec sampleLoan()
{
    TLoanRec l;
    l.LoanNo = "L-2024/07 <first> & only";
    l.fltPV = 100000;
    l.iNumPmts = 360;
    l.sRate = 7.1f;
    l.fltPmt = 672.03;
    l.dOrgDate = kJan15_2024;
    l.dFirstPmtDate = kJan15_2024 + 31;
    l.PYR = 6;
    l.CmpPYR = 6;
    l.sPoints = 1.25f;
    l.AmortMthd = 0;
    l.DaysInYear = 2;
    l.AccelMthd = 0;
    l.PointsPaidMthd = 1;
    l.AdjustLastMthd = 0;
    l.USRule = true;
    l.LongInterestPmtMthd = 3;
    l.ShortInterestPmtMthd = 2;
    // 360 payments of 672.03 make 241,930.80.
    l.fltTotalPmts = 241930.8;
    l.fltLongOddPeriodInt = 0;
    // 1.25 % of 100,000 is 1,250.
    l.fltPointsInMoney = 1250;
    l.iTotalDaysToFirstPmt = 31;
    l.iUnitPeriodsToFirstPmt = 1;
    l.fltFracPeriodsToFirstPmt = 0.1;
    // Thirty years from January 15, 2024 are 30 * 365 days plus 8 leap days, 10,958.
    l.iTotalDays = 10958;
    l.iPYR = 12;
    l.OptimizePmts = true;
    l.Collateral = "House";
    l.BlockNo = "12";
    l.LotNo = "7a";
    l.PropertyAddress = "1 Main Street";
    l.City = "Springfield";
    l.State = "IL";
    l.Zip = "62701";
    l.Country = "United States of America";
    // The bytes here are UTF-8 while the saved file declares windows-1252, so the round trip also
    // covers text that is not the same in both.
    l.OtherCollateral = "Garage \xE2\x82\xAC";
    l.BalloonPmt = -1;
    l.CashFlowCount = 3;
    return l;
}

// Fields not set here keep their defaults and are saved too: SecOtherChecked appears as False in
// the file, and a refusal below edits it.
TfrmAprInfoTransferClass sampleAprInformation()
{
    TfrmAprInfoTransferClass a;
    a.FName = "Bea";
    a.LName = "Jones";
    a.Extn = "12";
    a.State = "IL";
    a.Creditor = "First Bank";
    a.CreditorCity = "Chicago";
    a.LoanOfficer = "C. Lee";
    a.FilingFees = 35.5;
    a.LateCharge = 5;
    a.SecProperty = true;
    a.SecAsset = "Car";
    a.Both = true;
    a.Insurance = "12.50 monthly";
    a.amtYes = true;
    a.prepaymentRefund = true;
    a.rbgLatechargeIdx = 1;
    return a;
}

// Builds one schedule row owned by the caller, ready to be moved into a list. The rates are fixed
// at the sample's 7.1 %, as a year's, a month's and a 365-day year's daily fraction, and both
// frequencies are 6 unless the caller changes them afterwards.
std::unique_ptr<TTransactionClass> row(TDateTime date, std::uint8_t event, std::int16_t number, double payment,
                                       double interest, double principal, double balance, const char* label)
{
    auto r = std::make_unique<TTransactionClass>();
    r->Date = date;
    r->Kind = event;
    r->RowIndex = number;
    r->Payment = payment;
    // Event 1 is the row that pays the loan out, so its balance is also its advance: 100,000 for
    // the first sample row, 0 for the payment rows.
    r->Advance = event == 1 ? balance : 0;
    r->InterestAccrued = interest;
    r->Principal = principal;
    r->PrincipalBalance = balance;
    r->Balance = balance;
    r->AnnualRate = 0.071;
    r->PeriodicRate = 0.071 / 12;
    r->DailyRate = 0.071 / 365;
    r->PmtFreq = 6;
    r->CmpFreq = 6;
    r->PmtNoYr = label;
    return r;
}

void addSampleRows(TTransactionsList& rows)
{
    rows.Add(row(kJan15_2024, 1, 0, 0, 0, 0, 100000, "Loan"));
    rows.Add(row(kJan15_2024 + 31, 2, 1, 672.03, 591.67, 80.36, 99919.64, "1/2024"));
    auto second = row(kJan15_2024 + 60, 2, 2, 672.03, 591.19, 80.84, 99838.8, "2/2024");
    second->IsExtraPmt = 1;
    // Running totals of both payments: 2 * 672.03 = 1,344.06, principal 80.36 + 80.84 = 161.20,
    // interest 591.67 + 591.19 = 1,182.86.
    second->TotalPayments = 1344.06;
    second->TotalPrincipal = 161.2;
    second->TotalInterest = 1182.86;
    second->CmpFreq = 12;  // its own compounding, not the loan's
    // The list takes the row over here, and the pointer is null afterwards, so the changes to the
    // row have to come before this line.
    rows.Add(std::move(second));
}

// The state every refusal must leave alone.
struct Loaded {
    TTransactionsList rows;
    TcalcAmortTransferRec inputs;
    TLoanRec loan;
    TAccountInfo account;
    long double apr = 0;
    TfrmAprInfoTransferClass aprInformation;

    // Passes the members as the load's output arguments and returns its result, so a test can fill
    // them first and look at them after success or refusal.
    bool load(TTlyraFileReadWrite& rw, const std::string& file)
    {
        return rw.LoadAmortization(file, rows, inputs, loan, account, apr, aprInformation);
    }
};

class AmortizationDocument : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture for the test about to run, so its name is already known
    // here and keeps the files of different tests apart.
    std::filesystem::path dir =
        freshFolder("amortization-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The name is saved as the Calculator attribute, which the loader compares with its case:
    // "Flex amort" is refused below.
    TAmortStreamHeader header() const
    {
        TAmortStreamHeader h;
        h.Name = "Flex Amort";
        h.MajorVersion = 1;
        h.MinorVersion = 0;
        return h;
    }
    // Just the file name and the rows vary between tests; the other parts come from the sample
    // builders, so two saves with equal rows must give equal bytes.
    void save(TTlyraFileReadWrite& rw, const std::string& name, const TTransactionsList& rows)
    {
        rw.SaveAmortization(path(name), header(), sampleAccount(), sampleLoan(), rows, sampleInputs(), 7.3364L,
                            sampleAprInformation());
    }
};

// Compares the fields the tests vary or edit, not the whole row, and prints the row's index on a
// mismatch. Payment and Balance are narrowed to double first, since digits beyond a double's do
// not survive the file.
void expectRow(const TTransactionClass& r, const TTransactionClass& e, std::size_t i)
{
    EXPECT_EQ(r.Date, e.Date) << i;
    EXPECT_EQ(r.Kind, e.Kind) << i;
    EXPECT_EQ(r.IsExtraPmt, e.IsExtraPmt) << i;
    EXPECT_EQ(r.RowIndex, e.RowIndex) << i;
    EXPECT_EQ(r.PmtNoYr, e.PmtNoYr) << i;
    EXPECT_EQ(static_cast<double>(r.Payment), static_cast<double>(e.Payment)) << i;
    EXPECT_EQ(static_cast<double>(r.Balance), static_cast<double>(e.Balance)) << i;
    EXPECT_EQ(r.TotalInterest, e.TotalInterest) << i;
    EXPECT_EQ(r.PmtFreq, e.PmtFreq) << i;
    EXPECT_EQ(r.CmpFreq, e.CmpFreq) << i;
}

// The bytes must not depend on the writer's country profile, and a reader with another profile
// must get the same values from them. The final save, from loaded data, has to give the same file
// again.
TEST_F(AmortizationDocument, IsItsGoldenFileAndLoadsBackUnderADecimalCommaProfile)
{
    TTransactionsList rows;
    addSampleRows(rows);
    TTlyraFileReadWrite rw;
    save(rw, "sample.amo", rows);
    // With this variable set, the golden file is rewritten before the comparison below, so such a
    // run accepts the current output; look over the change to the golden file before keeping it.
    if (std::getenv("TALLYRA_UPDATE_GOLDEN"))
        writeBytes(golden("sample.amo"), readBytes(dir / "sample.amo"));
    const std::string bytes = readBytes(dir / "sample.amo");
    EXPECT_EQ(bytes, readBytes(golden("sample.amo")));
    TTlyraFileReadWrite commaWriter(platform::text::decimalComma());
    save(commaWriter, "comma.amo", rows);
    EXPECT_EQ(readBytes(dir / "comma.amo"), bytes);
    // Searching from offset 1 finds a second XML declaration, as the one allowed stands at offset
    // 0.
    EXPECT_EQ(bytes.find("<?xml", 1), std::string::npos);
    // With a start position of 0, rfind can match nowhere but at the beginning, so this is a
    // starts-with check.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Amortization Calculator=\"Flex Amort\" "
                          "MajorVersion=\"1\" MinorVersion=\"0\">\r\n\t<oedPVValue>100000</oedPVValue>\r\n",
                          0),
              0u);
    // A Single rate of 7.1 widened to double and cut to 15 digits.
    EXPECT_NE(bytes.find("\t<oedRateValue>7.09999990463257</oedRateValue>\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\t<sRate>7.09999990463257</sRate>\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\t\t\t<IsExtraPmt>True</IsExtraPmt>\r\n"), std::string::npos);

    // A profile with "," decimals and day-first dates reads the same bytes to the same values.
    TTlyraFileReadWrite reader(platform::text::decimalComma());
    Loaded got;
    // A row already in the list: the count below comes out one too high if loading appends instead
    // of replacing.
    got.rows.Add(std::make_unique<TTransactionClass>());
    ASSERT_TRUE(got.load(reader, path("sample.amo")));
    EXPECT_EQ(got.inputs, sampleInputs());
    // The 15 digits in the text are far closer to 7.1f than to its neighbouring Singles, so
    // narrowing gives back exactly the value saved.
    EXPECT_EQ(got.inputs.oedRateValue, 7.1f);
    EXPECT_EQ(got.loan, sampleLoan());
    EXPECT_EQ(got.account, sampleAccount());
    // The rate was saved from a long double literal but comes back as the nearest double, so the
    // expected value is a double widened again, not 7.3364L.
    EXPECT_EQ(got.apr, static_cast<long double>(7.3364));
    EXPECT_EQ(got.aprInformation, sampleAprInformation());
    ASSERT_EQ(got.rows.Count(), rows.Count());
    for (int i = 0; i < got.rows.Count(); ++i) {
        expectRow(*got.rows[i], *rows[i], static_cast<std::size_t>(i));
        // Rows come back as taxable rows whose tax columns are zero.
        const auto* tax = dynamic_cast<const TTaxTransactionClass*>(got.rows[i]);
        // A fatal check, because the pointer is used on the next lines.
        ASSERT_NE(tax, nullptr);
        EXPECT_EQ(tax->Tax, 0);
        EXPECT_EQ(tax->NetCashFlow, 0);
    }

    // Saving again through the reader that holds the loaded tree writes every element once.
    reader.SaveAmortization(path("again.amo"), header(), got.account, got.loan, got.rows, got.inputs, got.apr,
                            got.aprInformation);
    EXPECT_EQ(readBytes(dir / "again.amo"), bytes);
}

TEST_F(AmortizationDocument, NoRowsMeansNoScheduleAndAnEmptiedList)
{
    TTlyraFileReadWrite rw;
    save(rw, "empty.amo", TTransactionsList{});
    EXPECT_EQ(readBytes(dir / "empty.amo").find("Schedule"), std::string::npos);
    // The sample loan states three cash flows whatever the rows are. A count that disagrees with
    // the rows is refused, so it has to be 0 before this file can load.
    edit(dir / "empty.amo", "<CashFlowCount>3<", "<CashFlowCount>0<");
    Loaded got;
    addSampleRows(got.rows);
    ASSERT_TRUE(got.load(rw, path("empty.amo")));
    EXPECT_EQ(got.rows.Count(), 0);
}

TEST_F(AmortizationDocument, ThreeHundredSixtyOneRowsComeBackInOrder)
{
    TTransactionsList rows;
    // Row 0 is the loan and rows 1 to 360 are payments. Each balance is one lower than the last,
    // so a lost or swapped row shows at its index; the labels run from 1/2024 through 1/2025 at
    // row 12 to 1/2054 at row 360.
    for (int i = 0; i <= 360; ++i)
        rows.Add(row(kJan15_2024 + 30 * i, i == 0 ? 1 : 2, static_cast<std::int16_t>(i), i == 0 ? 0 : 672.03, 0, 0,
                     100000 - i, (std::to_string(i % 12 + 1) + "/" + std::to_string(2024 + i / 12)).c_str()));
    TTlyraFileReadWrite rw;
    save(rw, "long.amo", rows);
    Loaded got;
    ASSERT_TRUE(got.load(rw, path("long.amo")));
    ASSERT_EQ(got.rows.Count(), 361);
    for (int i = 0; i <= 360; ++i)
        expectRow(*got.rows[i], *rows[i], static_cast<std::size_t>(i));
}

// Applies many tolerated departures to one file and loads it once. Missing or empty values fall
// back to the caller's, the loan's or zero, depending on the field, and long texts are cut.
TEST_F(AmortizationDocument, OptionalAndLenientFormsLoad)
{
    TTransactionsList rows;
    addSampleRows(rows);
    TTlyraFileReadWrite rw;
    save(rw, "a.amo", rows);
    std::string text = readBytes(dir / "a.amo");
    const std::pair<std::string, std::string> edits[] = {
        {"\t<oedPmtValue>672.03</oedPmtValue>\r\n", ""},
        {"\t<cbxAmortMthdXfer>0</cbxAmortMthdXfer>\r\n", ""},
        {"<LoanNo>L-2024/07 &lt;first&gt; &amp; only</LoanNo>", "<LoanNo/>"},
        {"\t<Apr>7.3364</Apr>\r\n", ""},
        {"<Collateral>House</Collateral>", "<Collateral></Collateral>"},
        {"<State>IL</State>", "<State>ILL</State>"},
        {"MajorVersion=\"1\"", "MajorVersion=\"01\""},
        {"<USRule>True</USRule>", "<USRule>tRUE</USRule>"},
        {"<OptimizePmts>True</OptimizePmts>", "<OptimizePmts>1</OptimizePmts>"},
        {"<FNameValue>Bea</FNameValue>", "<FNameValue>Bartholomew-Alexander-Maximilian</FNameValue>"},
        {"<ExtnValue>12</ExtnValue>", "<ExtnValue>12345</ExtnValue>"},
        {"<oedPVValue>100000</oedPVValue>", "<oedPVValue>100000</oedPVValue><oedPVValue>5</oedPVValue>"},
        // The first row: another element name, no frequencies, no running interest.
        {"\t\t<Flow>", "\t\t<Payment>"},
        {"\t\t</Flow>", "\t\t</Payment>"},
        {"\t\t\t<PmtFreq>6</PmtFreq>\r\n", ""},
        {"\t\t\t<CmpFreq>6</CmpFreq>\r\n", ""},
        {"<fltRunningInterestAccrued>1182.86</fltRunningInterestAccrued>", ""},
        {"<PYR>6</PYR>", "<PYR>4</PYR>"},
        {"<CmpPYR>6</CmpPYR>", "<CmpPYR>3</CmpPYR>"},
    };
    // The edits build up in a single text, so a search text must still be there after the edits
    // above it in the table.
    for (const auto& [from, to] : edits)
        editText(text, from, to);
    writeBytes(dir / "lenient.amo", text);

    Loaded got;
    // These differ from both the saved values and the defaults, so finding them after the load
    // shows they were left alone.
    got.inputs.oedPmtValue = 1.5;
    got.inputs.cbxAmortMthdXfer = 4;
    got.apr = 2.5L;
    got.loan.LoanNo = "kept";
    got.loan.Collateral = "kept";
    ASSERT_TRUE(got.load(rw, path("lenient.amo")));
    EXPECT_EQ(got.inputs.oedPmtValue, 1.5);
    EXPECT_EQ(got.inputs.cbxAmortMthdXfer, 4);
    EXPECT_EQ(got.apr, 2.5L);
    EXPECT_EQ(got.loan.LoanNo, "kept");
    EXPECT_EQ(got.loan.Collateral, "kept");
    // State is cut to two characters, FName to 25 and Extn to four.
    EXPECT_EQ(got.loan.State, "IL");
    EXPECT_TRUE(got.loan.USRule);
    EXPECT_TRUE(got.loan.OptimizePmts);
    // Of the two oedPVValue elements the first counts, not the 5 that follows it.
    EXPECT_EQ(got.inputs.oedPVValue, 100000);
    EXPECT_EQ(got.aprInformation.FName, "Bartholomew-Alexander-Max");
    EXPECT_EQ(got.aprInformation.Extn, "1234");
    ASSERT_EQ(got.rows.Count(), 3);
    // The missing frequencies are the loan record's as read from this document.
    EXPECT_EQ(got.rows[0]->PmtFreq, 4);
    EXPECT_EQ(got.rows[0]->CmpFreq, 3);
    // This row still has its own frequency, so the loan's 4 must not replace it.
    EXPECT_EQ(got.rows[1]->PmtFreq, 6);
    EXPECT_EQ(got.rows[2]->CmpFreq, 12);
    // A missing running total reads as zero, while the other totals of the same row still load.
    EXPECT_EQ(got.rows[2]->TotalInterest, 0);
    EXPECT_EQ(got.rows[2]->TotalPayments, 1344.06);
}

// Loading is all or nothing: a fault found late, such as in the APR part after the rows, must
// still leave the caller's rows and records untouched.
TEST_F(AmortizationDocument, RefusalsLeaveEverythingAsItWas)
{
    TTransactionsList rows;
    addSampleRows(rows);
    TTlyraFileReadWrite rw;
    save(rw, "a.amo", rows);
    const std::string good = readBytes(dir / "a.amo");
    TTlyraFileReadWrite other;
    TAnnuityStreamHeader annuityHeader;
    annuityHeader.Name = "Annuity";
    annuityHeader.MajorVersion = 1;
    other.SaveAnnuity(path("other.aty"), annuityHeader, TTaxTransactionsList{}, TcalcAnnuityTransferRec{});

    // Each pair spoils one thing. Some numbers are chosen for their width: 262 is 256 + 6 and
    // would pass as a 6 if cut to a byte, 300 does not fit the row's 8-bit event, and 40000
    // exceeds the 16-bit row number's 32,767.
    const std::pair<std::string, std::string> refusals[] = {
        {"<Amortization ", "<amortization "},
        {"Calculator=\"Flex Amort\"", "Calculator=\"Flex amort\""},
        {"MajorVersion=\"1\"", "MajorVersion=\"2\""},
        {" MinorVersion=\"0\"", ""},
        {"<oedPVValue>100000</oedPVValue>", "<oedPVValue></oedPVValue>"},
        {"\t<oedPVValue>100000</oedPVValue>\r\n", ""},
        {"<oedOrgDateValue>01/15/2024</oedOrgDateValue>", "<oedOrgDateValue>15.01.2024x</oedOrgDateValue>"},
        {"<oedNumPmtsValue>360</oedNumPmtsValue>", "<oedNumPmtsValue>70000</oedNumPmtsValue>"},
        {"<PYR>6</PYR>", "<PYR>262</PYR>"},
        {"<USRule>True</USRule>", "<USRule>yes</USRule>"},
        {"<CashFlowCount>3</CashFlowCount>", "<CashFlowCount>4</CashFlowCount>"},
        {"<strPmtNoYr>2/2024</strPmtNoYr>", "<strPmtNoYr></strPmtNoYr>"},
        {"<Event>2</Event>", "<Event>300</Event>"},
        {"<iTransNo>1</iTransNo>", "<iTransNo>40000</iTransNo>"},
        {"<LateChargeValue>5</LateChargeValue>", "<LateChargeValue>five</LateChargeValue>"},
        {"<SecOtherChecked>False</SecOtherChecked>", "<SecOtherChecked>perhaps</SecOtherChecked>"},
        {"</Amortization>", ""},  // truncated
    };
    // Marks one field in each of the caller's records, expects the load to fail, and compares
    // whole records with fresh ones marked the same way, so a single field loaded too early is
    // noticed.
    auto check = [&](const std::string& file, const std::string& what) {
        Loaded got;
        got.rows.Add(std::make_unique<TTransactionClass>());
        got.inputs.oedPVValue = 7;
        got.loan.LoanNo = "before";
        got.account.FName = "before";
        got.apr = 1;
        got.aprInformation.Creditor = "before";
        EXPECT_FALSE(got.load(rw, file)) << what;
        EXPECT_EQ(got.rows.Count(), 1) << what;
        // The sample rows carry labels, so an empty one shows this is still the caller's row and
        // not one from the file.
        EXPECT_EQ(got.rows[0]->PmtNoYr, "") << what;
        TcalcAmortTransferRec inputs;
        inputs.oedPVValue = 7;
        EXPECT_EQ(got.inputs, inputs) << what;
        TLoanRec loan;
        loan.LoanNo = "before";
        EXPECT_EQ(got.loan, loan) << what;
        TAccountInfo account;
        account.FName = "before";
        EXPECT_EQ(got.account, account) << what;
        EXPECT_EQ(got.apr, 1) << what;
        TfrmAprInfoTransferClass apr;
        apr.Creditor = "before";
        EXPECT_EQ(got.aprInformation, apr) << what;
        // The same object saved a document earlier in the test; after a refusal it must hold no
        // document text.
        EXPECT_EQ(rw.DocumentText(), "") << what;
    };
    for (const auto& [from, to] : refusals) {
        std::string text = good;
        editText(text, from, to);
        // The end tag follows the start tag, so the XML stays well formed and the refusal comes
        // from the root's name, not from a parse error.
        if (from == "<Amortization ")
            editText(text, "</Amortization>", "</amortization>");
        writeBytes(dir / "bad.amo", text);
        check(path("bad.amo"), from);
    }
    // A complete document of another calculator, refused for its kind and not for damage.
    check(path("other.aty"), "another kind");
    writeBytes(dir / "cut.amo", good.substr(0, good.size() / 2));
    check(path("cut.amo"), "cut in half");
    check(path("missing.amo"), "no file");
}

}  // namespace
