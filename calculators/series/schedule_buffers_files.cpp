// The series calculators' documents (XML, else the older record files), their last-calculation and
// options settings and their recent-file lists.
#include <cmath>
#include <string>

#include "calculators/series/schedule_buffers.h"
#include "core/common_classes.h"
#include "documents/document_fields.h"
#include "documents/document_schedules.h"
#include "documents/series_record_files.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"

namespace {

// Dates in settings are written in the fixed month-first form, so a two-digit year never reads back in
// the wrong century.
std::string SettingsDate(TDateTime date)
{
    // The isfinite test turns a NaN or infinite date into an empty string, so a date that was not
    // set leaves its key blank instead of going through the formatter. The fixed form is passed
    // explicitly, so the user's own date settings do not affect what is stored.
    return std::isfinite(date) ? platform::text::formatDateTime("mm/dd/yyyy", date, docfields::fixedForm()) : std::string();
}

// Builds the header for the three SaveFile methods. It works for a type that has Name,
// MajorVersion and MinorVersion, and takes the values from the calculator's KindInfo, so the name
// and version are kept in one place.
template <class Header>
Header StreamHeader(const docframe::KindInfo& kind)
{
    Header h;
    // At most 16 characters are kept; a shorter name is copied whole.
    h.Name = std::string(kind.calculator).substr(0, 16);
    // Both version numbers are narrowed to one byte, so they must stay within 0 to 255: 256 would
    // be stored as 0.
    h.MajorVersion = static_cast<std::uint8_t>(kind.major);
    h.MinorVersion = static_cast<std::uint8_t>(kind.minor);
    return h;
}

// Gives what follows the last slash, so "docs/plan.xml" becomes "plan.xml". A path without a slash
// comes back whole, and one that ends in a slash gives an empty string.
std::string FileNamePart(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Restores a saved choice by its index. Index and Text change together or not at all, so the text
// shown cannot drift from the index.
void ReadChoice(TAppInfoXML& s, const std::string& section, const char* key, TSeriesChoice& c)
{
    // The present index is the default, so a missing key ends up choosing the same item again.
    const int v = s.ReadInteger(section, key, c.Index);
    // The test comes before the lookup because c.Items is indexed without a check of its own. With
    // three items the bounds are 0 to 2, so a stored 3 leaves the choice as it was; with no items
    // the upper bound is -1 and no index can fit.
    if (StoredNumberFits<int>(v, {0, static_cast<double>(c.Items.size()) - 1})) {
        c.Index = v;
        c.Text = c.Items[static_cast<std::size_t>(v)];
    }
}

// The rate passed in serves as the default and is also the fallback: a stored value that
// SeriesDefaultRateFits rejects leaves it untouched. The test is made on the double, before the
// value is narrowed to float.
void ReadRate(TAppInfoXML& s, const std::string& section, const char* key, float& rate)
{
    const double v = s.ReadFloat(section, key, rate);
    if (SeriesDefaultRateFits(v)) rate = static_cast<float>(v);
}

}  // namespace

// ---- recent files ----

void TSeriesScheduleBuffer::LoadRecentFiles(TAppInfoXML& store)
{
    // Keys count from 1 and the array from 0, so RecentFileName1 fills entry 0 and RecentFileName4
    // entry 3. A missing key gives an empty entry, which replaces whatever was there before.
    for (int i = 0; i < 4; ++i)
        RecentFiles[static_cast<std::size_t>(i)] =
            store.ReadString(Section, "RecentFileName" + std::to_string(i + 1), "");
}

// Sets one entry in memory and in the store together. Positions run from 1 to 4, and one outside
// that range is ignored.
void TSeriesScheduleBuffer::SetRecentFileName(int position, const std::string& name, TAppInfoXML& store)
{
    if (position < 1 || position > 4) return;
    std::string& entry = RecentFiles[static_cast<std::size_t>(position - 1)];
    // An unchanged entry returns here, which spares the store a write; UpdateRecentFiles relies on
    // this when it shifts blank entries onto blank ones.
    if (entry == name) return;
    entry = name;
    store.WriteString(Section, "RecentFileName" + std::to_string(position), name);
}

// Puts a newly used file at the head of the list and drops the last one. A name already listed
// changes nothing, not even the order.
void TSeriesScheduleBuffer::UpdateRecentFiles(const std::string& name, const std::string& autosaveName,
                                              TAppInfoXML& store)
{
    // The autosave file is recognised by its name without the folder, so it stays out of the list
    // wherever it is kept. An empty name has to stop here too, as it would otherwise push a real
    // entry out.
    if (name.empty() || FileNamePart(name) == autosaveName) return;
    for (const std::string& entry : RecentFiles)
        if (entry == name) return;
    // The shift reads from a copy, so the order of the four calls below does not matter. With A,
    // B, C, D in the list and E opened, the result is E, A, B, C.
    const auto old = RecentFiles;
    SetRecentFileName(4, old[2], store);
    SetRecentFileName(3, old[1], store);
    SetRecentFileName(2, old[0], store);
    SetRecentFileName(1, name, store);
}

// The three SaveOptions methods share this, so the start switches are written the same way for
// each calculator, under the buffer's own Section.
void TSeriesScheduleBuffer::SaveStartFlags(TAppInfoXML& s, const TSeriesStartOptions& f) const
{
    WriteStartSwitches(s, Section, f);
}

void TSeriesScheduleBuffer::LoadStartFlags(TAppInfoXML& s, TSeriesStartOptions& f) const
{
    ReadStartSwitches(s, Section, f);
}

// ---- future value ----

void TbufFV::SaveFile(const std::string& fileName) const
{
    TTlyraFileReadWrite io;
    io.SaveFutureValue(fileName, StreamHeader<TFVStreamHeader>(docframe::kFVSeries), TypedLines(), Rec);
}

bool TbufFV::LoadFile(const std::string& fileName)
{
    // The XML reader is tried first and the record file reader runs when it returns false; the
    // result is false when both fail. Both fill the rows and rec that LoadWith hands in, not the
    // members directly. Note that the two readers take these arguments in opposite order.
    return LoadWith([&](TTaxTransactionsList& rows, TcalcFVTransferRec& rec) {
        TTlyraFileReadWrite io;
        return io.LoadFutureValue(fileName, rows, rec) || LoadFVRecordFile(fileName, rec, rows);
    });
}

// Stores the inputs of the calculation, not its results. Choices are stored as their Xfer numbers,
// not as the text shown. The key strings are the stored names, so changing one cuts it off from
// settings already saved.
void TbufFV::SaveLastCalc(TAppInfoXML& s) const
{
    s.WriteFloat(Section, "lPVText", static_cast<double>(Rec.oedPVValue));
    s.WriteInteger(Section, "lNumPmtsText", Rec.oedNumPmtsValue);
    s.WriteFloat(Section, "lMarginalTaxRateText", Rec.oedMarginalTaxRateValue);
    s.WriteFloat(Section, "lInflationRateText", Rec.oedInflationRateValue);
    s.WriteString(Section, "lStartingDateText", SettingsDate(Rec.oedStartingDateValue));
    s.WriteInteger(Section, "lPmtMthdText", Rec.cbxPmtMthdXfer);
    s.WriteInteger(Section, "lPYRText", Rec.cbxPYRXfer);
    s.WriteInteger(Section, "lCmpPYRText", Rec.cbxCmpPYRXfer);
    s.WriteFloat(Section, "lDepositText", static_cast<double>(Rec.oedDepositValue));
    s.WriteFloat(Section, "lRateText", Rec.oedRateValue);
    s.WriteInteger(Section, "KlDaysInYearText", Rec.cbxDaysInYearXfer);
    s.WriteString(Section, "lStartingDayText", Rec.oedStartingDayValue);
}

// For the choices just the index is stored; LoadOptions takes the text from Items again. The order
// of those lists is therefore part of the saved format: moving an item would change what an older
// setting means.
void TbufFV::SaveOptions(TAppInfoXML& s) const
{
    s.WriteInteger(Section, "DefaultlDefaultPYRText", Options.DefaultPYR.Index);
    s.WriteInteger(Section, "DefaultlDefaultCmpPYRText", Options.DefaultCmpPYR.Index);
    s.WriteInteger(Section, "DefaultlDefaultPmtMthdText", Options.DefaultPmtMthd.Index);
    s.WriteInteger(Section, "DefaultlDefaultlDaysPerYearText", Options.DefaultDaysInYear.Index);
    s.WriteInteger(Section, "DefaultlDefaultStartingDateText", Options.DefaultStartingDate.Index);
    s.WriteFloat(Section, "DefaultlDefaultRateText", Options.DefaultRate);
    s.WriteFloat(Section, "DefaultlDefaultMarginalTaxRateText", Options.DefaultMarginalTaxRate);
    s.WriteFloat(Section, "DefaultlDefaultInflationRateText", Options.DefaultInflationRate);
    SaveStartFlags(s, Options);
}

// Reads the keys that SaveOptions writes, so the two must be changed together. Rates and choices
// that are missing or out of range keep the values Options already holds, so Options needs its
// defaults before this is called.
void TbufFV::LoadOptions(TAppInfoXML& s)
{
    LoadStartFlags(s, Options);
    ReadRate(s, Section, "DefaultlDefaultRateText", Options.DefaultRate);
    ReadRate(s, Section, "DefaultlDefaultMarginalTaxRateText", Options.DefaultMarginalTaxRate);
    ReadRate(s, Section, "DefaultlDefaultInflationRateText", Options.DefaultInflationRate);
    ReadChoice(s, Section, "DefaultlDefaultPYRText", Options.DefaultPYR);
    ReadChoice(s, Section, "DefaultlDefaultCmpPYRText", Options.DefaultCmpPYR);
    ReadChoice(s, Section, "DefaultlDefaultPmtMthdText", Options.DefaultPmtMthd);
    ReadChoice(s, Section, "DefaultlDefaultlDaysPerYearText", Options.DefaultDaysInYear);
    ReadChoice(s, Section, "DefaultlDefaultStartingDateText", Options.DefaultStartingDate);
}

// ---- annuity ----

void TbufAnnuity::SaveFile(const std::string& fileName) const
{
    TTlyraFileReadWrite io;
    io.SaveAnnuity(fileName, StreamHeader<TAnnuityStreamHeader>(docframe::kAnnuity), TypedLines(), Rec);
}

bool TbufAnnuity::LoadFile(const std::string& fileName)
{
    // Same order as for the future value: XML first, then the record file if that fails.
    return LoadWith([&](TTaxTransactionsList& rows, TcalcAnnuityTransferRec& rec) {
        TTlyraFileReadWrite io;
        return io.LoadAnnuity(fileName, rows, rec) || LoadAnnuityRecordFile(fileName, rec, rows);
    });
}

// Unlike the future value, this stores results as well, such as the total interest, the term and
// the ending date.
void TbufAnnuity::SaveLastCalc(TAppInfoXML& s) const
{
    s.WriteFloat(Section, "lPVText", Rec.oedPVValue);
    s.WriteFloat(Section, "lWithdrawalText", Rec.oedWithdrawalValue);
    s.WriteString(Section, "lStartingDateText", SettingsDate(Rec.oedStartingDateValue));
    s.WriteInteger(Section, "lPYRText", Rec.cbxPYRXfer);
    s.WriteInteger(Section, "lPmtMthdText", Rec.cbxPmtMthdXfer);
    s.WriteInteger(Section, "lCmpPYRText", Rec.cbxCmpPYRXfer);
    s.WriteInteger(Section, "KlDaysInYearText", Rec.cbxDaysInYearXfer);
    s.WriteFloat(Section, "lRateText", Rec.oedRateValue);
    s.WriteFloat(Section, "lInflationRateText", Rec.oedInflationRateValue);
    s.WriteFloat(Section, "TaxRateText", Rec.oedTaxRateValue);
    s.WriteFloat(Section, "lTotalPIText", Rec.oedTotalPIValue);
    s.WriteFloat(Section, "lTotIntText", Rec.oedTotIntValue);
    // The number of payments goes in as a float here, while the other two calculators write a key
    // of this name as an integer.
    s.WriteFloat(Section, "lNumPmtsText", Rec.oedTotPmtsValue);
    s.WriteString(Section, "lEndingDateText", SettingsDate(Rec.oedEndingDateValue));
    s.WriteFloat(Section, "lTermText", Rec.oedTermValue);
    s.WriteFloat(Section, "lTotalAfterTaxWithdrawalText", Rec.oedTotalAfterTaxWithdrawalValue);
}

void TbufAnnuity::SaveOptions(TAppInfoXML& s) const
{
    s.WriteFloat(Section, "DefaultlDefaultRateText", Options.DefaultRate);
    s.WriteInteger(Section, "DefaultlDefaultPYRText", Options.DefaultPYR.Index);
    s.WriteInteger(Section, "DefaultlDefaultCmpPYRText", Options.DefaultCmpPYR.Index);
    s.WriteInteger(Section, "DefaultlDefaultPmtMthdText", Options.DefaultPmtMthd.Index);
    SaveStartFlags(s, Options);
}

// Mirrors SaveOptions key for key; a new default has to be added to both.
void TbufAnnuity::LoadOptions(TAppInfoXML& s)
{
    ReadRate(s, Section, "DefaultlDefaultRateText", Options.DefaultRate);
    ReadChoice(s, Section, "DefaultlDefaultPYRText", Options.DefaultPYR);
    ReadChoice(s, Section, "DefaultlDefaultCmpPYRText", Options.DefaultCmpPYR);
    ReadChoice(s, Section, "DefaultlDefaultPmtMthdText", Options.DefaultPmtMthd);
    LoadStartFlags(s, Options);
}

// ---- present value of a series ----

void TbufPVSeries::SaveFile(const std::string& fileName) const
{
    TTlyraFileReadWrite io;
    io.SavePVSeries(fileName, StreamHeader<TPVStreamHeader>(docframe::kPVSeries), TypedLines(), Rec);
}

bool TbufPVSeries::LoadFile(const std::string& fileName)
{
    // The rows are a plain TTransactionsList here, not the tax list that the other two calculators
    // load.
    return LoadWith([&](TTransactionsList& rows, TcalcPVSeriesTransferRec& rec) {
        TTlyraFileReadWrite io;
        return io.LoadPVSeries(fileName, rows, rec) || LoadPVSeriesRecordFile(fileName, rec, rows);
    });
}

void TbufPVSeries::SaveLastCalc(TAppInfoXML& s) const
{
    s.WriteFloat(Section, "lCashFlowAmountText", Rec.oedCashFlowAmountValue);
    s.WriteInteger(Section, "lNumPmtsText", Rec.oedNumPmtsValue);
    s.WriteInteger(Section, "lPYRText", Rec.cbxPYRXfer);
    s.WriteInteger(Section, "lCmpPYRText", Rec.cbxCmpPYRXfer);
    s.WriteInteger(Section, "KlDaysInYearText", Rec.cbxDaysInYearXfer);
    s.WriteFloat(Section, "lRateText", Rec.oedRateValue);
    s.WriteFloat(Section, "lPVText", Rec.oedPVValue);
    s.WriteFloat(Section, "lTotalYearsText", Rec.oedTotalYearsValue);
    // The key is lStartDateText here, not the lStartingDateText of the other two calculators.
    s.WriteString(Section, "lStartDateText", SettingsDate(Rec.oedStartDateValue));
    s.WriteFloat(Section, "lTotCFText", Rec.oedTotCFValue);
}

void TbufPVSeries::SaveOptions(TAppInfoXML& s) const
{
    s.WriteFloat(Section, "DefaultlDefaultRateText", Options.DefaultRate);
    s.WriteInteger(Section, "DefaultlDefaultPYRText", Options.DefaultPYR.Index);
    s.WriteInteger(Section, "DefaultlDefaultCmpPYRText", Options.DefaultCmpPYR.Index);
    SaveStartFlags(s, Options);
}

// A rate or choice that is absent or does not fit leaves the present default in place.
void TbufPVSeries::LoadOptions(TAppInfoXML& s)
{
    ReadRate(s, Section, "DefaultlDefaultRateText", Options.DefaultRate);
    ReadChoice(s, Section, "DefaultlDefaultPYRText", Options.DefaultPYR);
    ReadChoice(s, Section, "DefaultlDefaultCmpPYRText", Options.DefaultCmpPYR);
    LoadStartFlags(s, Options);
}
