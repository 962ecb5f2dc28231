/*
 * Saves and loads the European and American option documents, which hold the same record type.
 * Both start with the fields of marketFields and then list the remaining ones in their own order.
 * Saving runs a list over a Writer between BeginSaveAs and FinishSave; loading runs it through
 * docfields::readInto inside the LoadChecked callback.
 */
#include "documents/adviser_fields.h"
#include "documents/document_fields.h"
#include "documents/tlyra_xml_classes.h"

namespace {

// The two calculators write the same values in different orders after these.
template <class IO, class R>
void marketFields(IO& io, R& r)
{
    io.num("StockPrice", r.StockPrice);
    io.num("StrikePrice", r.StrikePrice);
    io.num("Velocity", r.Velocity);
    io.num("Interest", r.Interest);
    io.date("TradeDate", r.TradeDate);
    io.date("ExpiryDate", r.ExpiryDate);
    io.date("ExDividendDate", r.ExDividendDate);
}

template <class IO, class R>
void europeanFields(IO& io, R& r)
{
    marketFields(io, r);
    io.num("DaysToExpire", r.DaysToExpire);
    io.num("OptionType", r.OptionType);
    io.num("AnalyseBy", r.AnalyseBy);
    io.num("MeasureBy", r.MeasureBy);
    io.num("ExNoDays", r.ExNoDays);
    io.num("TreeSteps", r.TreeSteps);
    io.num("ExAmt", r.ExAmt);
    io.num("PricingMthd", r.PricingMthd);
}

// The American calculator has no pricing method of its own: its loader does not read it.
template <class IO, class R>
void americanFields(IO& io, R& r, bool withPricingMethod)
{
    marketFields(io, r);
    io.num("ExNoDays", r.ExNoDays);
    io.num("ExAmt", r.ExAmt);
    io.num("TreeSteps", r.TreeSteps);
    io.num("DaysToExpire", r.DaysToExpire);
    io.num("OptionType", r.OptionType);
    io.num("AnalyseBy", r.AnalyseBy);
    io.num("MeasureBy", r.MeasureBy);
    // Saving passes true and loading false, so the element is present in the document but this
    // list leaves the member alone when reading.
    if (withPricingMethod)
        io.num("PricingMthd", r.PricingMthd);
}

}  // namespace

void TTlyraFileReadWrite::SaveEuropeanOption(const std::string& fileName, const TDocumentFileHeader& header,
                                             const TcalcOptionsTransferClass& rec)
{
    // The tag's spelling is part of the file format: LoadEuropeanOption passes the same string,
    // and the two must change together.
    docfields::Writer w(BeginSaveAs("EuropianOptionPricing", header));
    europeanFields(w, rec);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadEuropeanOption(const std::string& fileName, TcalcOptionsTransferClass& rec)
{
    return LoadChecked(fileName, "EuropianOptionPricing", docframe::kEuropeanOptions, [&](pugi::xml_node root) {
        // The lambda is needed because europeanFields is a function template, whose bare name
        // cannot be passed as an argument for readInto to deduce.
        docfields::readInto(root, format_, rec, [](auto& io, auto& r) { europeanFields(io, r); });
    });
}

void TTlyraFileReadWrite::SaveAmericanOption(const std::string& fileName, const TDocumentFileHeader& header,
                                             const TcalcOptionsTransferClass& rec)
{
    docfields::Writer w(BeginSaveAs("AmericanOptionPricing", header));
    americanFields(w, rec, true);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadAmericanOption(const std::string& fileName, TcalcOptionsTransferClass& rec)
{
    return LoadChecked(fileName, "AmericanOptionPricing", docframe::kAmericanOptions, [&](pugi::xml_node root) {
        docfields::readInto(root, format_, rec, [](auto& io, auto& r) { americanFields(io, r, false); });
    });
}
