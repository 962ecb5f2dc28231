/*
 * Saves and loads the loan, future value and annuity matrix documents, which share one layout of
 * two groups, an amount page and a payment page. The public methods differ only in the root tag,
 * the first group's name and the calculator name they pass to saveMatrixKind or loadMatrixKind.
 * Those run the same pageFields list over both pages, with a writer or a reader that adds a `zero`
 * call for the page's solved value.
 */
#include "documents/adviser_fields.h"
#include "documents/document_fields.h"
#include "documents/tlyra_xml_classes.h"

using docfields::ReadFailure;

namespace {

// The page's own solved value is written as a bare 0 in place of the field.
template <class IO, class P>
void pageFields(IO& io, P& p, bool amountPage)
{
    // The flag swaps which of two fields is solved. A payment page holding PVValue 100000 and
    // PaymentAmt 600 is written as 100000 and 0; an amount page with the same values as 0 and 600.
    if (amountPage)
        io.zero("PVValue", p.PVValue);
    else
        io.num("PVValue", p.PVValue);
    if (amountPage)
        io.num("PaymentAmt", p.PaymentAmt);
    else
        io.zero("PaymentAmt", p.PaymentAmt);
    io.num("RateValue", p.RateValue);
    io.num("RateStepValue", p.RateStepValue);
    io.num("PYRXfer", p.PYRXfer);
    io.num("cmbPYRXfer", p.cmbPYRXfer);
    io.num("NumPmtsStepValue", p.NumPmtsStepValue);
    io.num("NumPmtsValue", p.NumPmtsValue);
}

struct MatrixWriter : docfields::Writer {
    using Writer::Writer;
    // Drops the value it is given. The std::int32_t makes the 0 go out as an integer, not as a
    // long double.
    void zero(const char* name, long double) { num(name, std::int32_t{0}); }
};

struct MatrixReader : docfields::Reader {
    using Reader::Reader;
    // Ignores the name and never looks the element up: a document with 250 there still loads as 0.
    void zero(const char*, long double& v) { v = 0; }
};

// The second group has this name in all three kinds, so only the first group's name is passed
// around.
const char* const kPaymentGroup = "PAYMENTAMOUNT";

void saveMatrix(pugi::xml_node root, const char* firstGroup, const TMatrixTransferValues& rec)
{
    MatrixWriter first(root.append_child(firstGroup));
    pageFields(first, rec.AmountPage, true);
    MatrixWriter second(root.append_child(kPaymentGroup));
    pageFields(second, rec.PaymentPage, false);
}

// Reads both pages into a copy; `rec` changes only when the whole document was read.
void loadMatrix(pugi::xml_node root, const char* firstGroup, const platform::text::FormatSettings& format,
                TMatrixTransferValues& rec)
{
    TMatrixTransferValues read = rec;
    MatrixReader first(root.child(firstGroup), format);
    pageFields(first, read.AmountPage, true);
    MatrixReader second(root.child(kPaymentGroup), format);
    pageFields(second, read.PaymentPage, false);
    rec = read;
}

}  // namespace

void TTlyraFileReadWrite::saveMatrixKind(const std::string& fileName, const TDocumentFileHeader& header,
                                         const char* rootTag, const char* firstGroup,
                                         const TMatrixTransferValues& rec)
{
    saveMatrix(BeginSaveAs(rootTag, header), firstGroup, rec);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::loadMatrixKind(const std::string& fileName, const char* rootTag, const char* calculator,
                                         const char* firstGroup, TMatrixTransferValues& rec)
{
    // Only the calculator name comes from the caller's docframe constant; the 1 and 0 are fixed
    // here for the three kinds, so changing those parts of a constant has no effect on matrix
    // loads.
    return LoadChecked(fileName, rootTag, {calculator, 1, 0},
                       [&](pugi::xml_node root) { loadMatrix(root, firstGroup, format_, rec); });
}

void TTlyraFileReadWrite::SaveLoanMatrix(const std::string& fileName, const TDocumentFileHeader& header,
                                         const TcalcLoanMatrixTransferRec& rec)
{
    saveMatrixKind(fileName, header, "LoanMatrix", "LOANAMOUNT", rec);
}

bool TTlyraFileReadWrite::LoadLoanMatrix(const std::string& fileName, TcalcLoanMatrixTransferRec& rec)
{
    return loadMatrixKind(fileName, "LoanMatrix", docframe::kLoanMatrix.calculator, "LOANAMOUNT", rec);
}

void TTlyraFileReadWrite::SaveFVMatrix(const std::string& fileName, const TDocumentFileHeader& header,
                                       const TcalcFVMatrixTransferRec& rec)
{
    saveMatrixKind(fileName, header, "FutureValueMatrix", "FVAMOUNT", rec);
}

bool TTlyraFileReadWrite::LoadFVMatrix(const std::string& fileName, TcalcFVMatrixTransferRec& rec)
{
    return loadMatrixKind(fileName, "FutureValueMatrix", docframe::kFVMatrix.calculator, "FVAMOUNT", rec);
}

void TTlyraFileReadWrite::SaveAnnuityMatrix(const std::string& fileName, const TDocumentFileHeader& header,
                                            const TcalcAnnuityMatrixTransferRec& rec)
{
    // XML names are case-sensitive, so this mixed-case group name must stay identical in
    // LoadAnnuityMatrix.
    saveMatrixKind(fileName, header, "AnnuityMatrix", "AnnuityAMOUNT", rec);
}

bool TTlyraFileReadWrite::LoadAnnuityMatrix(const std::string& fileName, TcalcAnnuityMatrixTransferRec& rec)
{
    return loadMatrixKind(fileName, "AnnuityMatrix", docframe::kAnnuityMatrix.calculator, "AnnuityAMOUNT", rec);
}
