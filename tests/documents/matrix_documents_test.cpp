/*
 * Checks the loan, future value and annuity matrix documents, which share one set of values made
 * of an amount page and a payment page. The loan file is compared with a text written out by hand.
 * A table of save and load functions then takes the three kinds through the same round trip, and a
 * parallel array supplies the calculator name each loader expects. The other tests edit the
 * hand-written text to fix what the loan loader refuses and what it tolerates; a refusal must
 * leave the caller's record as it was.
 */
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "document_test_support.h"
#include "documents/tlyra_xml_classes.h"

using namespace doctest;

namespace {

class MatrixDocuments : public ::testing::Test {
protected:
    // Named after the running test, so that files such as sample.lmx from two tests do not meet.
    std::filesystem::path dir =
        freshFolder("matrix-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

TMatrixTransferValues sampleMatrix()
{
    TMatrixTransferValues m;
    m.AmountPage = {123456.78L, 1500.25L, 7.1f, 0.25L, 5, 6, 12, 360};
    m.PaymentPage = {250000, 99.99L, 6.3f, 0.125L, 10, 0, 6, -12};
    return m;
}

TDocumentFileHeader header(const char* name) { return {name, 1, 0}; }

// The loan matrix file written out by hand: a Single rate of 7.1 is 7.09999990463257 as a double
// rounded to 15 digits, and each page's solved value is a bare 0.
const std::string kLoanMatrixFile = document({
    "<LoanMatrix Calculator=\"LoanMatrix\" MajorVersion=\"1\" MinorVersion=\"0\">",
    "\t<LOANAMOUNT>",
    "\t\t<PVValue>0</PVValue>",
    "\t\t<PaymentAmt>1500.25</PaymentAmt>",
    "\t\t<RateValue>7.09999990463257</RateValue>",
    "\t\t<RateStepValue>0.25</RateStepValue>",
    "\t\t<PYRXfer>5</PYRXfer>",
    "\t\t<cmbPYRXfer>6</cmbPYRXfer>",
    "\t\t<NumPmtsStepValue>12</NumPmtsStepValue>",
    "\t\t<NumPmtsValue>360</NumPmtsValue>",
    "\t</LOANAMOUNT>",
    "\t<PAYMENTAMOUNT>",
    "\t\t<PVValue>250000</PVValue>",
    "\t\t<PaymentAmt>0</PaymentAmt>",
    "\t\t<RateValue>6.30000019073486</RateValue>",
    "\t\t<RateStepValue>0.125</RateStepValue>",
    "\t\t<PYRXfer>10</PYRXfer>",
    "\t\t<cmbPYRXfer>0</cmbPYRXfer>",
    "\t\t<NumPmtsStepValue>6</NumPmtsStepValue>",
    "\t\t<NumPmtsValue>-12</NumPmtsValue>",
    "\t</PAYMENTAMOUNT>",
    "</LoanMatrix>",
});

TEST_F(MatrixDocuments, LoanMatrixIsTheHandWrittenFile)
{
    TTlyraFileReadWrite rw;
    TcalcLoanMatrixTransferRec rec;
    // Assigning through the base class fills the shared values and leaves the rest of the record
    // at its defaults.
    static_cast<TMatrixTransferValues&>(rec) = sampleMatrix();
    rw.SaveLoanMatrix(path("a.lmx"), header("LoanMatrix"), rec);
    EXPECT_EQ(readBytes(dir / "a.lmx"), kLoanMatrixFile);
    // Ties the golden file to the hand-written text, so refreshing the golden files cannot hide a
    // change of the loan format.
    EXPECT_EQ(readBytes(dir / "a.lmx"), readBytes(golden("sample.lmx")));
}

// Each member: its save, its load, and the golden file of its save.
struct Member {
    // Used for the file in the test's folder and for the golden file alike.
    const char* file;
    std::function<void(TTlyraFileReadWrite&, const std::string&, const TDocumentFileHeader&,
                       const TMatrixTransferValues&)>
        save;
    // The values go in and out through the shared base type, so one test body can drive the three
    // record types.
    std::function<bool(TTlyraFileReadWrite&, const std::string&, TMatrixTransferValues&)> load;
};

// Builds a record of the wanted kind around the shared values; Rec must derive from
// TMatrixTransferValues.
template <class Rec>
Rec as(const TMatrixTransferValues& v)
{
    Rec r;
    static_cast<TMatrixTransferValues&>(r) = v;
    return r;
}

const Member kMembers[] = {
    {"sample.lmx", [](auto& rw, auto& f, auto& h, auto& v) { rw.SaveLoanMatrix(f, h, as<TcalcLoanMatrixTransferRec>(v)); },
     [](auto& rw, auto& f, auto& v) {
         // The record starts from the caller's values and is copied back even after a failed load.
         // A loader that wrote part of a refused file would therefore show up in v, which the
         // refusal test relies on.
         auto r = as<TcalcLoanMatrixTransferRec>(v);
         bool ok = rw.LoadLoanMatrix(f, r);
         v = r;
         return ok;
     }},
    {"sample.fvm", [](auto& rw, auto& f, auto& h, auto& v) { rw.SaveFVMatrix(f, h, as<TcalcFVMatrixTransferRec>(v)); },
     [](auto& rw, auto& f, auto& v) {
         auto r = as<TcalcFVMatrixTransferRec>(v);
         bool ok = rw.LoadFVMatrix(f, r);
         v = r;
         return ok;
     }},
    {"sample.amx",
     [](auto& rw, auto& f, auto& h, auto& v) { rw.SaveAnnuityMatrix(f, h, as<TcalcAnnuityMatrixTransferRec>(v)); },
     [](auto& rw, auto& f, auto& v) {
         auto r = as<TcalcAnnuityMatrixTransferRec>(v);
         bool ok = rw.LoadAnnuityMatrix(f, r);
         v = r;
         return ok;
     }},
};
// In the order of kMembers: the same index picks a kind's functions and its calculator name.
const char* const kNames[] = {"LoanMatrix", "FVMatrix", "AnnuityMatrix"};

TEST_F(MatrixDocuments, EachMemberIsItsGoldenFileAndLoadsBackWithTheSolvedValuesZero)
{
    const bool update = std::getenv("TALLYRA_UPDATE_GOLDEN") != nullptr;
    // The bound is written out and has to match the length of both arrays, here and in the refusal
    // test.
    for (int i = 0; i < 3; ++i) {
        const auto& m = kMembers[i];
        TTlyraFileReadWrite rw;
        m.save(rw, path(m.file), header(kNames[i]), sampleMatrix());
        // In an update run the golden file is written from this output, so the next comparison
        // cannot fail.
        if (update)
            writeBytes(golden(m.file), readBytes(dir / m.file));
        EXPECT_EQ(readBytes(dir / m.file), readBytes(golden(m.file))) << m.file;

        TTlyraFileReadWrite reader(platform::text::decimalComma());
        TMatrixTransferValues back;
        // The 5 and the 7 must give way to the zeros of the file; a loader that skipped the solved
        // values would leave them.
        back.AmountPage.PVValue = 5;
        back.PaymentPage.PaymentAmt = 7;
        ASSERT_TRUE(m.load(reader, path(m.file), back)) << m.file;
        TMatrixTransferValues expected = sampleMatrix();
        expected.AmountPage.PVValue = 0;
        expected.PaymentPage.PaymentAmt = 0;
        // Extended fields come back as their value held in a double.
        expected.AmountPage.PaymentAmt = static_cast<double>(expected.AmountPage.PaymentAmt);
        expected.PaymentPage.PVValue = static_cast<double>(expected.PaymentPage.PVValue);
        EXPECT_EQ(back, expected) << m.file;
        // The object keeps the loaded tree: saving it again gives the same bytes.
        EXPECT_EQ(reader.DocumentText(), readBytes(golden(m.file))) << m.file;
    }
}

TEST_F(MatrixDocuments, LoadersRefuseOtherKindsNamesAndVersionsAndChangeNothing)
{
    TTlyraFileReadWrite rw;
    for (int i = 0; i < 3; ++i)
        kMembers[i].save(rw, path(kMembers[i].file), header(kNames[i]), sampleMatrix());
    // Edits of the loan matrix file that each must refuse it.
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = kLoanMatrixFile;
        auto pos = text.find(from);
        EXPECT_NE(pos, std::string::npos) << from;
        text.replace(pos, from.size(), to);
        // Each call overwrites the same file, so it has to be loaded before the next edit is made.
        writeBytes(dir / "edited.lmx", text);
        return path("edited.lmx");
    };
    // Covers the calculator name (another, empty, missing), the version (other or no number), an
    // element that is empty or missing, a count with a fraction, a word for an amount, and a root
    // that is never closed.
    const std::pair<std::string, std::string> refusals[] = {
        {"Calculator=\"LoanMatrix\"", "Calculator=\"FVMatrix\""},
        {"Calculator=\"LoanMatrix\"", "Calculator=\"\""},
        {"Calculator=\"LoanMatrix\" ", ""},
        {"MinorVersion=\"0\"", "MinorVersion=\"1\""},
        {"MajorVersion=\"1\"", "MajorVersion=\"2\""},
        {"MajorVersion=\"1\"", "MajorVersion=\"one\""},
        {"<RateStepValue>0.125</RateStepValue>", "<RateStepValue></RateStepValue>"},
        {"<PVValue>250000</PVValue>", ""},
        {"<NumPmtsValue>360</NumPmtsValue>", "<NumPmtsValue>3.5</NumPmtsValue>"},
        {"<PaymentAmt>1500.25</PaymentAmt>", "<PaymentAmt>lots</PaymentAmt>"},
        {"</LoanMatrix>", ""},
    };
    for (const auto& [from, to] : refusals) {
        TMatrixTransferValues rec = sampleMatrix();
        TTlyraFileReadWrite reader;
        EXPECT_FALSE(kMembers[0].load(reader, edited(from, to), rec)) << from << " -> " << to;
        // The starting record is full of values, so one overwritten field would be enough to fail
        // this.
        EXPECT_EQ(rec, sampleMatrix()) << from;
        EXPECT_EQ(reader.DocumentText(), "");
    }
    // Another member's document, and a file that is not there.
    TMatrixTransferValues rec = sampleMatrix();
    // The kinds share their values but not their documents: a sound file of one is refused by the
    // loader of another.
    EXPECT_FALSE(kMembers[0].load(rw, path("sample.fvm"), rec));
    EXPECT_FALSE(kMembers[1].load(rw, path("sample.lmx"), rec));
    EXPECT_FALSE(kMembers[2].load(rw, path("missing.amx"), rec));
    EXPECT_EQ(rec, sampleMatrix());
    // A future value matrix named after its root, not its calculator, is refused too.
    TTlyraFileReadWrite w;
    kMembers[1].save(w, path("root-named.fvm"), header("FutureValueMatrix"), sampleMatrix());
    EXPECT_FALSE(kMembers[1].load(w, path("root-named.fvm"), rec));
}

TEST_F(MatrixDocuments, ElementOrderIsFreeAndTheFirstOfTwoCounts)
{
    std::string text = kLoanMatrixFile;
    // Move PVValue of the second page behind the others and add a later duplicate and a stranger.
    auto pos = text.find("\t\t<PVValue>250000</PVValue>\r\n");
    text.erase(pos, std::string("\t\t<PVValue>250000</PVValue>\r\n").size());
    // Searched after the erase, which moved the later text forward.
    pos = text.find("\t</PAYMENTAMOUNT>");
    // The moved 250000 now comes before a second PVValue of 1, and an element the loader does not
    // know follows. The result 250000 shows that the first counts and the stranger is passed over.
    text.insert(pos, "\t\t<PVValue>250000</PVValue>\r\n\t\t<PVValue>1</PVValue>\r\n\t\t<Other>x</Other>\r\n");
    writeBytes(dir / "moved.lmx", text);
    TTlyraFileReadWrite rw;
    TcalcLoanMatrixTransferRec rec;
    ASSERT_TRUE(rw.LoadLoanMatrix(path("moved.lmx"), rec));
    EXPECT_EQ(rec.PaymentPage.PVValue, 250000);
}

TEST_F(MatrixDocuments, PeriodCountBeyondSixteenBitsIsRefused)
{
    std::string text = kLoanMatrixFile;
    auto pos = text.find("<NumPmtsValue>360<");
    // 18 is the length of the text searched for. 70000 exceeds 65535; cut to sixteen bits it would
    // pass as 4464, a believable but wrong count.
    text.replace(pos, 18, "<NumPmtsValue>70000<");
    writeBytes(dir / "big.lmx", text);
    TTlyraFileReadWrite rw;
    TcalcLoanMatrixTransferRec rec;
    EXPECT_FALSE(rw.LoadLoanMatrix(path("big.lmx"), rec));
    // The amount page keeps its default, so nothing of the refused file was handed over.
    EXPECT_EQ(rec.AmountPage.NumPmtsValue, 0);
}

}  // namespace
