// The matrix documents: both pages' inputs through the document reader and writer, checked before the
// buffer takes them.
#include <cmath>

#include "calculators/matrices/matrix_buffers.h"
#include "documents/tlyra_xml_classes.h"

namespace {

// The two frequencies go out as indexes alone. Their texts stay behind and are looked up again by
// Select when the values come back through Take.
TMatrixPageValues ValuesOf(const TMatrixPageRec& p)
{
    TMatrixPageValues v;
    v.PVValue = p.Amount;
    v.PaymentAmt = p.Payment;
    v.RateValue = p.Rate;
    v.RateStepValue = p.RateStep;
    v.PYRXfer = p.PaymentFrequency.Index;
    v.cmbPYRXfer = p.Compounding.Index;
    v.NumPmtsStepValue = p.PeriodStep;
    v.NumPmtsValue = p.Periods;
    return v;
}

// A page the calculator can show and compute: finite amounts and rates, frequencies in their lists.
bool Acceptable(const TMatrixPageValues& v, const TMatrixPageRec& lists)
{
    // A NaN or an infinity in any of the four floating-point inputs rejects the page. The integer
    // inputs, periods and period step, are not range-checked here.
    const bool finite = std::isfinite(v.PVValue) && std::isfinite(v.PaymentAmt) && std::isfinite(v.RateValue) &&
                        std::isfinite(v.RateStepValue);
    // With 11 names, indexes 0 to 10 pass, while -1 and 11 fail. An empty list accepts no index,
    // so the page's Names must be filled before a load can succeed.
    auto inList = [](std::int32_t i, const TMatrixChoice& c) {
        return i >= 0 && static_cast<std::size_t>(i) < c.Names.size();
    };
    return finite && inList(v.PYRXfer, lists.PaymentFrequency) && inList(v.cmbPYRXfer, lists.Compounding);
}

// Expects values that Acceptable has passed against the same page's lists; labels and Names are
// left as they are.
void Take(const TMatrixPageValues& v, TMatrixPageRec& p)
{
    p.Amount = v.PVValue;
    p.Payment = v.PaymentAmt;
    p.Rate = v.RateValue;
    p.RateStep = v.RateStepValue;
    // Select is used instead of writing Index, so that Text changes with it. The report prints
    // Text, and a bare index would leave the old name there.
    p.PaymentFrequency.Select(v.PYRXfer);
    p.Compounding.Select(v.cmbPYRXfer);
    p.PeriodStep = v.NumPmtsStepValue;
    p.Periods = v.NumPmtsValue;
}

template <class Rec>
Rec RecordOf(const TMatrixTransferValues& values)
{
    Rec rec;
    // The cast assigns just the base part, the two pages' values. Whatever Rec adds to it keeps
    // its default state.
    static_cast<TMatrixTransferValues&>(rec) = values;
    return rec;
}

// A kind's save and load routines of the reader and writer, on its own record type.
template <class Rec, void (TTlyraFileReadWrite::*SaveFn)(const std::string&, const TDocumentFileHeader&, const Rec&),
          bool (TTlyraFileReadWrite::*LoadFn)(const std::string&, Rec&)>
struct DocumentOf {
    static void Save(TTlyraFileReadWrite& io, const std::string& file, const TDocumentFileHeader& header,
                     const TMatrixTransferValues& values)
    {
        (io.*SaveFn)(file, header, RecordOf<Rec>(values));
    }
    static bool Load(TTlyraFileReadWrite& io, const std::string& file, TMatrixTransferValues& values)
    {
        // The document is read into a local record of the kind's own type, and the shared base
        // part is copied out only after the routine reports success, so a failed read leaves
        // values as it was.
        Rec rec;
        if (!(io.*LoadFn)(file, rec)) return false;
        values = rec;
        return true;
    }
};

// One constant per kind with static storage, which is why the functions below can return
// references to it.
template <class Doc>
constexpr TMatrixDocumentIO kIO{Doc::Save, Doc::Load};

}  // namespace

const TMatrixDocumentIO& LoanMatrixDocuments()
{
    return kIO<DocumentOf<TcalcLoanMatrixTransferRec, &TTlyraFileReadWrite::SaveLoanMatrix,
                          &TTlyraFileReadWrite::LoadLoanMatrix>>;
}
const TMatrixDocumentIO& FVMatrixDocuments()
{
    return kIO<DocumentOf<TcalcFVMatrixTransferRec, &TTlyraFileReadWrite::SaveFVMatrix, &TTlyraFileReadWrite::LoadFVMatrix>>;
}
const TMatrixDocumentIO& AnnuityMatrixDocuments()
{
    return kIO<DocumentOf<TcalcAnnuityMatrixTransferRec, &TTlyraFileReadWrite::SaveAnnuityMatrix,
                          &TTlyraFileReadWrite::LoadAnnuityMatrix>>;
}

void TbufMatrix::SaveToFile(const std::string& fileName) const
{
    TDocumentFileHeader header;
    // The tag is at most 16 characters: a longer name is cut there, a shorter one is used whole.
    header.Tag = std::string(kind_.FileInfoName).substr(0, 16);
    header.MajorVersion = 1;
    header.MinorVersion = 0;
    TMatrixTransferValues values;
    values.PaymentPage = ValuesOf(rec_.PaymentPage);
    values.AmountPage = ValuesOf(rec_.AmountPage);
    TTlyraFileReadWrite io;
    kind_.Documents().Save(io, fileName, header, values);
}

bool TbufMatrix::LoadFromFile(const std::string& fileName)
{
    TMatrixTransferValues values;
    try {
        TTlyraFileReadWrite io;
        // Reading fills a local, not rec_. A false result and a standard exception, for instance
        // from opening or parsing the file, both end as a plain false for the caller.
        if (!kind_.Documents().Load(io, fileName, values)) return false;
    } catch (const std::exception&) {
        return false;
    }
    // Both pages are checked before either is taken. Checking and taking them one at a time could
    // leave a new payment page beside an old amount page when the second one fails.
    if (!Acceptable(values.PaymentPage, rec_.PaymentPage) || !Acceptable(values.AmountPage, rec_.AmountPage))
        return false;
    // Only inputs change here. Rows computed earlier stay in the tables until Calculate or a clear
    // replaces them.
    Take(values.PaymentPage, rec_.PaymentPage);
    Take(values.AmountPage, rec_.AmountPage);
    return true;
}
