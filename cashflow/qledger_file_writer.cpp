// The schedule file writer. Values are written in the fixed form of every document ("." decimals,
// month-first dates), so a file reads back the same on any system.
#include "cashflow/qledger_file_writer.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "cashflow/qledger_file_elements.h"
#include "documents/document_fields.h"
#include "platform/text_format.h"

// Turns the writer's fields and a line list into an element tree and saves it as one file.
// SaveToFile checks the layout, has WriteHeader clear the tree and write the settings, adds one
// Event per line and, when the first line is a loan advance, a closing PointsAndFees. Layout picks
// the root name, the code tables and which elements are left out, so it must stay the same through
// a save. Elements that repeat under one name are appended with add; put finds an element by name
// and replaces its text. SaveToFile tells WriteEvents through lineIsRateChange_ whether the
// current line is a rate change.
std::unique_ptr<TQLedgerFileReadWrite> ScheduleFileWriter;

namespace {

using platform::xml::child;
using platform::xml::setText;

// The event codes of the loan kinds' advances: a schedule starting with one carries points and fees.
bool isLoanAdvance(int code) { return code == 8 || code == 12 || code == 16 || code == 17; }

std::string intText(long long value) { return std::to_string(value); }
// The sign is dropped, so a 16-bit Boolean true of -1 is written as "1"; other nonzero values keep
// their size.
std::string flagText(long long value) { return value != 0 ? intText(std::llabs(value)) : "0"; }
std::string boolText(bool value) { return value ? "True" : "False"; }
std::string generalText(double value) { return docfields::realText(value); }
// Ten-thousandths of the currency unit.
std::string moneyText(double amount) { return generalText(amount * 10000.0); }
// A percent as a fraction with exactly fifteen decimals.
std::string rate15Text(long double percent)
{
    // The argument is in percent, so 6.25 becomes "0.062500000000000". Callers must not pass a
    // fraction.
    return platform::text::formatFloat("##0.000000000000000", percent / 100.0L, docfields::fixedForm());
}
// Only the whole day number is kept: 45000.75 gives "45000".
std::string dayText(TDateTime date) { return intText(static_cast<long long>(std::trunc(date))); }

// By name: the parent's child of that name (created when missing) takes the text.
void put(pugi::xml_node parent, const char* name, const std::string& value) { setText(child(parent, name), value); }
// Appended: always a new element at the end.
pugi::xml_node add(pugi::xml_node parent, const char* name, const std::string& value = {})
{
    pugi::xml_node node = parent.append_child(name);
    // An empty value still leaves the new element in the tree, just without text; WriteEvents
    // marks unknown amounts and counts that way.
    if (!value.empty())
        setText(node, value);
    return node;
}

// Narrows the range from both ends past every byte up to 32, which takes in spaces, tabs and line
// ends. Text made only of such bytes comes back empty.
std::string trimControls(const std::string& text)
{
    std::size_t first = 0, last = text.size();
    // The cast matters where char is signed: bytes above 127, as in UTF-8 letters, would compare
    // as negative and be trimmed.
    while (first < last && static_cast<unsigned char>(text[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32)
        --last;
    return text.substr(first, last - first);
}

}  // namespace

bool TQLedgerFileReadWrite::IsRateChangeLine(int index, const TBufferInputsList& lines)
{
    // The index is 1-based while At counts from 0; an index below 1 never reaches At.
    const TBufferInputClass* line = index >= 1 ? lines.At(index - 1) : nullptr;
    return line && line->KindCode == 4;
}

// The swap undoes itself: 1 gives 2 and 2 gives 1 again, while 0 and any other code pass through.
int TQLedgerFileReadWrite::SwapAlignmentCode(int code) { return code == 1 ? 2 : code == 2 ? 1 : code; }

int TQLedgerFileReadWrite::TValueCode(int code)
{
    // Continuous, Daily, Weekly, BiWeekly, Twice Monthly, Every 4 Weeks, Monthly, BiMonthly, Quarterly,
    // 4 Month, Semiannually, Annually, Exact/Simple.
    static constexpr int kCodes[13] = {0, 2, 3, 4, 5, 10, 6, 7, 8, 9, 11, 12, 1};
    // The own code is the position in the table: Every 4 Weeks, 5, gives 10, Exact/Simple, 12,
    // gives 1, and Monthly stays 6. The range check comes first, so a negative or larger code
    // gives 13 and never reads outside the table.
    return code >= 0 && code <= 12 ? kCodes[code] : 13;
}

pugi::xml_node TQLedgerFileReadWrite::root() { return xml_.root(Layout == 2 ? "TValueCfm" : "QLedgerCfm"); }

void TQLedgerFileReadWrite::SaveToFile(const std::filesystem::path& fileName, const TBufferInputsList& lines)
{
    // Checked before WriteHeader resets the tree, so a refused layout leaves the tree of the last
    // save as it was.
    if (Layout != 1 && Layout != 2)
        throw EQLedgerFileError(EQLedgerFileError::kLayout, "Unknown schedule file layout.");
    WriteHeader();
    bool points = false;
    for (int i = 1; i <= lines.Count(); ++i) {
        const TBufferInputClass& line = *lines.At(i - 1);
        // Only the first line decides; an advance further down the list does not bring in points
        // and fees.
        if (i == 1 && isLoanAdvance(line.KindCode))
            points = true;
        // Must be set before WriteEvents, which reads it to choose the rate-change elements; a
        // value left from the line before would give this line the wrong ones.
        lineIsRateChange_ = IsRateChangeLine(i, lines);
        WriteEvents(line);
    }
    // Written after the loop so that the element follows the last Event.
    if (points)
        WritePointsAndFees();
    xml_.save(fileName);
}

void TQLedgerFileReadWrite::WriteHeader()
{
    // Drops the tree of the previous save. Events and fonts are appended, so without this a second
    // save would carry the old ones as well.
    xml_.dom().reset();
    pugi::xml_node r = root();
    const bool native = Layout == 1;
    put(r, native ? "Q-LedgerVersion" : "TValueVersion", native ? "1.00.1" : "5.05.1");
    put(r, "LocaleID", "1024");
    put(r, "DateFormat", "0");
    put(r, "DateSeparator", docfields::fixedForm().dateSeparator.substr(0, 1));
    put(r, "DecimalPlaces", intText(docfields::fixedForm().currencyDecimals));
    // The serializer ends every line with CR LF itself; a CR LF handed through would come out CR CR LF.
    std::string label = trimControls(LabelText);
    // Erasing one character at the match removes the CR and keeps the LF, so "A", CR, LF, "B"
    // becomes "A", LF, "B".
    for (std::size_t at = label.find("\r\n"); at != std::string::npos; at = label.find("\r\n", at))
        label.erase(at, 1);
    put(r, "CFMLabel", label);
    static constexpr int kMethodCodes[4] = {0, 2, 3, 1};  // Normal, U.S. Rule, Canadian, Rule of 78
    // The field is a position in the table: 3, Rule of 78, is written as "1". A value of 4 or more
    // has no file code and leaves the element out.
    if (ComputeMethod < 4)
        put(r, "ComputeMethod", intText(kMethodCodes[ComputeMethod]));
    static constexpr int kYearDays[4] = {360, 364, 365, 366};
    // Also a position in a table: the default 2 is written as "365".
    if (YearLength < 4)
        put(r, "YearLength", intText(kYearDays[YearLength]));
    // Any other basis has no file code, and the element is left out.
    if (CanadianBasis == 10 || CanadianBasis == 11)
        put(r, "CanadianBasis", CanadianBasis == 10 ? "0" : "1");
    put(r, "CanadianOddDays", intText(CanadianOddDays));
    if (native) {
        put(r, "LongInterestPmtMthd", intText(LongInterestPmtMthd));
        put(r, "ShortInterestPmtMthd", intText(ShortInterestPmtMthd));
    }
    put(r, "RoundingOption", intText(RoundingTarget));
    if (native) {
        // The native layout takes the program's own codes unchanged. The TValue layout gets only a
        // translated compounding, and no payment frequency in the header.
        put(r, "Compounding", intText(Compounding));
        put(r, "PmtFrequency", intText(PmtFrequency));
    } else if (Compounding <= 12) {
        // The limit of 12 keeps TValueCode's fallback of 13 out of the header.
        put(r, "Compounding", intText(TValueCode(Compounding)));
    }
    if (RateUnknown) {
        put(r, "NominalAnnualRate", "Unknown");
    } else {
        // Through the 15-digit general form first, so that 8.5 percent gives 0.085000000000000 exactly.
        const auto fraction = platform::text::strToFloat(generalText(AnnualRate / 100.0), docfields::fixedForm());
        // Multiplied by 100 again because rate15Text divides by it: 8.5 goes to 0.085, back to 8.5
        // and out as a fraction. A text that cannot be read back counts as 0.
        put(r, "NominalAnnualRate", rate15Text(fraction.value_or(0.0) * 100.0L));
    }
    put(r, "DefaultCompoundPeriod", intText(CompoundIndex));
    put(r, "DefaultEventType", intText(DefaultEventType));
    put(r, "WholeDollarOnly", flagText(WholeDollar));
    // The field says the opposite of the element, so its default of true is written as "False".
    put(r, "DefaultSecondEventDateSameAsFirst", boolText(!DateOnePeriodAfter));
    if (native)
        WriteAprDisclosure(r);
    WriteEventNames(r);
    WriteReportOptions(r);
}

void TQLedgerFileReadWrite::WriteAprDisclosure(pugi::xml_node r)
{
    pugi::xml_node apr = child(r, "APRDisclosure");
    const TfrmAprInfoTransferClass& a = AprInfo;
    const std::pair<const char*, const std::string*> texts[] = {
        {"ACFirstName", &a.FName},          {"ACMidName", &a.Initial},         {"ACLastName", &a.LName},
        {"ACBusiness", &a.Business},        {"ACAddress1", &a.Adrs1},          {"ACAddress2", &a.Adrs2},
        {"ACCity", &a.City},                {"ACState", &a.State},             {"ACZip", &a.Zip},
        {"ACCountry", &a.Country},          {"ACPhone1", &a.Phone1},           {"ACPhone2", &a.Phone2},
        {"ACExt", &a.Extn},                 {"CRCreditor", &a.Creditor},       {"CRLoanOfficer", &a.LoanOfficer},
        {"CRAddress1", &a.CrediorAddrs1},   {"CRAddress2", &a.CreditorAdrs2},  {"CRCity", &a.CreditorCity},
        {"CRState", &a.CreditorState},      {"CRZip", &a.CreditorZip},         {"CRCountry", &a.CreditorCountry},
        {"CRPhone1", &a.CreditorPh1},       {"CRPhone2", &a.CreditorPh2},      {"CRExt", &a.CreditorExt},
    };
    // Empty texts are put too, so each name in the table has its element in the file.
    for (const auto& [name, value] : texts)
        put(apr, name, *value);
    // The first flag set wins: amtNo gives "0" even when amtYes is also set, and neither gives
    // "2".
    put(apr, "Itemization", a.amtNo ? "0" : a.amtYes ? "1" : "2");
    put(apr, "Insurance", a.Insurance);
    // With none of the three flags set there is no InsuranceType element; otherwise CreditLife
    // goes before CreditDisability, and that before Both.
    if (a.CreditLife || a.CreditDisability || a.Both)
        put(apr, "InsuranceType", a.CreditLife ? "0" : a.CreditDisability ? "1" : "2");
    put(apr, "SecurityGoodsPurchased", boolText(a.SecProperty));
    put(apr, "Security", a.SecAsset);
    put(apr, "Security2", boolText(a.SecOther));
    // These three amounts are plain numbers, not the ten-thousandths of moneyText: 25.5 is written
    // as "25.5".
    put(apr, "FillingFees", generalText(a.FilingFees));
    put(apr, "LateCharge", generalText(a.LateCharge));
    put(apr, "NonFillingInsurance", generalText(a.NonFiling));
    put(apr, "PrepaymentPenalty", boolText(a.PrepaymtPenalty));
    put(apr, "PrepaymentRefund", boolText(a.prepaymentRefund));
}

void TQLedgerFileReadWrite::WriteEventNames(pugi::xml_node r)
{
    pugi::xml_node names = child(r, "EventNames");
    put(names, "IncludeStandardTValueEvent", flagText(StdEvents));
    put(names, "IncludeUserLoanAndPaymentEvents", flagText(UserLoanPmtEvents));
    put(names, "IncludeUserDepositAndWithdrawalEvents", flagText(UserDepositWithdrawEvents));
    static constexpr const char* kLoanNames[6] = {"UserLoanName1", "UserPaymentName1", "UserLoanName2",
                                                  "UserPaymentName2", "UserLoanName3", "UserPaymentName3"};
    static constexpr const char* kDepositNames[6] = {"UserDepositName1", "UserWithdrawalName1", "UserDepositName2",
                                                     "UserWithdrawalName2", "UserDepositName3", "UserWithdrawalName3"};
    // Each array alternates its two kinds, so position 2 is the second loan name and position 3
    // the second payment name. The order of the names must match that of the strings.
    for (int i = 0; i < 6; ++i)
        put(names, kLoanNames[i], UserLoanPmtStrs[size_t(i)]);
    for (int i = 0; i < 6; ++i)
        put(names, kDepositNames[i], UserDepositWithdrawStrs[size_t(i)]);
}

void TQLedgerFileReadWrite::WriteReportOptions(pugi::xml_node r)
{
    pugi::xml_node o = child(r, "ReportOptions");
    const std::pair<const char*, bool> flags[] = {
        {"CombineUserColumns", CombineColumns},
        {"TotalsOnly", TotalsOnly},
        {"IncludeCompoundPeriod", DisplayCompound},
        {"IncludePageBreakBeforeAmortization", AmortPageBreak},
        {"IncludeLabel", DisplayLabel},
        {"IncludeDate", DisplayDate},
        {"IncludeTime", DisplayTime},
        {"IncludeQuarterlyTotals", QtrTotals},
        {"IncludeAnnualTotals", YearTotals},
        {"IncludeGrandTotals", GrandTotals},
        {"IncludeAPRInformation", APRInfo},
        {"IncludeNominalRate", IncludeNominalRate},
        {"IncludeEffectiveRate", IncludeEffectiveRate},
        {"IncludePeriodicRate", IncludePeriodicRate},
        {"IncludeDailyRate", IncludeDailyRate},
        {"IncludeRateChanges", IncludeRateChanges},
    };
    for (const auto& [name, on] : flags)
        put(o, name, flagText(on));
    put(o, "RoundingMessageLocation", intText(RoundingMessage));
    if (CashFlowPosition >= 0 && CashFlowPosition <= 2)
        put(o, "CashFlowDataLocation", intText((CashFlowPosition + 1) % 3));  // start 1, end 2, none 0
    // The file counts months from 0: the default 12 is written as "11".
    put(o, "FiscalYearEndMonth", intText(FiscalYearEnd - 1));
    put(o, "ReportRange", flagText(ReportRange));
    // The dates go out as whole day numbers, unlike the event dates, and as "0" when no range is
    // set, whatever the fields hold.
    put(o, "ReportRangeFromDate", ReportRange ? dayText(ReportStartDate) : "0");
    put(o, "ReportRangeToDate", ReportRange ? dayText(ReportEndDate) : "0");
    put(o, "TopMargin", generalText(TopMargin));
    put(o, "BottomMargin", generalText(BottomMargin));
    put(o, "LeftMargin", generalText(LeftMargin));
    put(o, "RightMargin", generalText(RightMargin));
    auto aligned = [&](const char* textName, const std::string& text, const char* showName, bool show,
                       const char* alignName, int alignment) {
        put(o, textName, text);
        // The four templates pass no name here, as they have no show flag; their show argument is
        // then ignored.
        if (showName)
            put(o, showName, flagText(show));
        put(o, alignName, intText(SwapAlignmentCode(alignment)));
    };
    aligned("AmortizationHeader", HeaderText, "ShowHeader", ShowHeader, "HeaderAlignment", HeaderAlignment);
    aligned("AmortizationFooter", FooterText, "ShowFooter", ShowFooter, "FooterAlignment", FooterAlignment);
    aligned("HeaderTemplateA", HeaderTextA, nullptr, false, "HeaderTemplateAAlignment", HeaderAlignmentA);
    aligned("HeaderTemplateB", HeaderTextB, nullptr, false, "HeaderTemplateBAlignment", HeaderAlignmentB);
    aligned("FooterTemplateA", FooterTextA, nullptr, false, "FooterTemplateAAlignment", FooterAlignmentA);
    aligned("FooterTemplateB", FooterTextB, nullptr, false, "FooterTemplateBAlignment", FooterAlignmentB);
    // The position in this array is the FontType written to the file, so reordering the entries
    // would assign fonts to the wrong parts of the report.
    const TReportFontRec* fonts[10] = {HeaderFont, HeaderFontA, HeaderFontB, FooterFont, FooterFontA,
                                       FooterFontB, LabelFont,   TitlesFont,  BodyFont,   TotalsFont};
    for (int type = 0; type < 10; ++type)
        WriteReportFonts(fonts[type], type);
}

void TQLedgerFileReadWrite::WriteReportFonts(const TReportFontRec* font, int fontType)
{
    static const TReportFontRec kDefault;
    const TReportFontRec& f = font ? *font : kDefault;
    // Appended because all ten fonts share this element name; put would keep overwriting a single
    // one.
    pugi::xml_node item = add(child(root(), "ReportOptions"), "AmortizationFont");
    put(item, "FontType", intText(fontType));
    put(item, "FontHeight", intText(f.Height));
    put(item, "FontWeight", f.Bold ? "700" : "400");
    put(item, "Italic", flagText(f.Italic));
    put(item, "Underline", flagText(f.Underline));
    put(item, "StrikeOut", flagText(f.StrikeOut));
    put(item, "CharacterSet", intText(f.CharSet));
    // This element carries the pixels per inch at which FontHeight is measured.
    put(item, "OutPrecision", intText(f.PixelsPerInch));
    put(item, "FontName", f.Name);
    put(item, "PointSizeTimes10", intText(f.Size * 10LL));
    put(item, "FontColor", intText(f.Color));
}

void TQLedgerFileReadWrite::WriteEvents(const TBufferInputClass& line)
{
    pugi::xml_node event = add(root(), "Event");
    // An unknown value is recognised by its text, not its number; the number is then ignored and
    // the element stays empty.
    const bool amountUnknown = line.AmountText == kUnknownText;
    const bool numberUnknown = line.CountText == kUnknownText;
    // A rate change happens once, whatever count a file gave it; its period goes with that count, or the
    // saved file would read back with another line than the one written.
    const auto number = static_cast<std::int16_t>(line.KindCode == 4 ? 1 : line.Count);
    add(event, "EventType", intText(line.KindCode));
    add(event, "EventIndex", intText(line.EventNameIndex));
    add(event, "EventDate", docfields::dateText(line.Date));
    // 1250.75 is written as "12507500". For a rate change this is replaced further down.
    add(event, "EventAmount", amountUnknown ? std::string() : moneyText(line.Amount));
    add(event, "EventNumber", numberUnknown ? std::string() : intText(number));
    // A period only means something between repeated events, so a count of 1 or less has none.
    if (!numberUnknown && number > 1)
        add(event, "EventPeriod", intText(frequencyCode(line.PmtFreq)));
    add(event, "EventCmpFreq", intText(frequencyCode(line.CmpFreq)));
    add(event, "EventScheduledDate", docfields::dateText(line.ScheduledDate));
    if (line.SpecialKind > 0) {
        pugi::xml_node series = add(event, "EventSpecialSeries");
        // A line that names a special kind but has no record is written with the record's default
        // values.
        static const TSpecialSeriesClass kNone;
        const TSpecialSeriesClass& s = line.Special ? *line.Special : kNone;
        switch (line.SpecialKind) {
        // Kinds 1, 2 and 4 have no values of their own; the presence of the element is all that is
        // written.
        case 1: child(series, "SSInterestOnly"); break;
        case 2: child(series, "SSFixedPrincipal"); break;
        case 3: {
            pugi::xml_node n = add(series, "SSExistingFixed");
            put(n, "SSExistingFixedNoteBalance", moneyText(s.NoteBalance));
            put(n, "SSExistingFixedRateForNote", rate15Text(s.NoteRate));
            break;
        }
        case 4: child(series, "SSPrincipalFirst"); break;
        case 5: {
            pugi::xml_node n = add(series, "SSAmountStep");
            put(n, "SSAmountStepChangePerLevel", moneyText(s.StepAmount));
            put(n, "SSAmountStepNumBeforeChange", intText(s.StepAmountEvery));
            break;
        }
        case 6: {
            // The line keeps its step in percent.
            pugi::xml_node n = add(series, "SSPercentStep");
            put(n, "SSPercentStepChangePerLevel", rate15Text(s.StepPercent));
            put(n, "SSPercentStepNumBeforeChange", intText(s.StepPercentEvery));
            break;
        }
        case 7: {
            pugi::xml_node n = add(series, "SSSkipPayment");
            put(n, "SSSkipPaymentNumToMake", intText(s.NumToMake));
            put(n, "SSSkipPaymentNumToSkip", intText(s.NumToSkip));
            put(n, "SSSkipPaymentAmountDuringSkip", moneyText(s.SkipAmount));
            break;
        }
        case 8: {
            pugi::xml_node n = add(series, "SSMonthlySkip");
            // SkipMonths and the element names run in the same order, one flag for each of the
            // twelve months.
            for (int m = 0; m < 12; ++m)
                put(n, qledger_file::kMonthlySkipElements[m], flagText(s.SkipMonths[size_t(m)]));
            put(n, "SSMonthlySkipAmountDuringSkip", moneyText(s.MonthlySkipAmount));
            break;
        }
        default: break;
        }
    }
    if (lineIsRateChange_) {
        // Must be put, not add: EventAmount already exists, and a second one would follow it. A
        // rate change keeps its percent in Amount, so 7.25 had been written above as the money
        // amount "72500".
        put(event, "EventAmount", "0");
        // A rate change without a compounding of its own compounds as the schedule does; "none" would be
        // a file no reader takes.
        const int compounding = line.RateCompounding >= 0 ? line.RateCompounding : Compounding;
        add(event, "EventRateCompounding", intText(frequencyCode(compounding)));
        // The percent becomes a fraction in general form, 7.25 giving "0.0725", without the
        // fifteen fixed decimals of other rates. An unknown rate leaves the element empty.
        add(event, "EventRate",
            line.AmountText.find(kUnknownText) != std::string::npos ? std::string() : generalText(line.Amount / 100.0));
    }
}

void TQLedgerFileReadWrite::WritePointsAndFees()
{
    pugi::xml_node p = add(root(), "PointsAndFees");
    // The points are a percent of the loan and are written as a fraction: 1.5 gives
    // "0.015000000000000".
    add(p, "PointsPaidOnLoan", rate15Text(PointsPercent));
    add(p, "PrePaidInterestDays", intText(PrepaidDays));
    add(p, "OtherCharges", moneyText(static_cast<double>(OtherCharges)));
    add(p, "WithOrigination", flagText(WithOrigination));
    add(p, "WithFirst", flagText(WithFirst));
}
