// The schedule file reader. Files are written in the fixed form ("." decimals, month-first dates); a
// number or date that does not read so is tried in the user's own settings, as files of older versions
// carried them. pugixml resolves no external entity and loads no DTD, so a file can name nothing else
// on the disk or the network.
#include "cashflow/qledger_file_reader.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "cashflow/qledger_file_elements.h"
#include "core/common_classes.h"
#include "documents/document_fields.h"
#include "platform/files.h"
#include "platform/text_format.h"

namespace {

using platform::xml::findChild;

constexpr const char* kBadFormat = "Bad file format.";

[[noreturn]] void badFormat(std::string_view element)
{
    throw EQLedgerFileError(EQLedgerFileError::kBadFormat, std::string(kBadFormat) + " (" + std::string(element) + ")");
}

std::string text(pugi::xml_node parent, const char* name) { return platform::xml::text(findChild(parent, name)); }
bool has(pugi::xml_node parent, const char* name) { return !findChild(parent, name).empty(); }

std::optional<long long> integerOf(const std::string& raw)
{
    const std::string_view t = docfields::trim(raw);
    if (t == "True")
        return 1;
    if (t == "False")
        return 0;
    return docfields::parseInt(t);
}

// A required integer within [low, high]; anything else refuses the file naming the element.
long long integer(pugi::xml_node parent, const char* name, long long low, long long high)
{
    const std::optional<long long> v = integerOf(text(parent, name));
    if (!v || *v < low || *v > high)
        badFormat(name);
    return *v;
}

// An integer read only when the element holds text; empty keeps the document's value.
std::optional<long long> optionalInteger(pugi::xml_node parent, const char* name, long long low, long long high)
{
    if (docfields::trim(text(parent, name)).empty())
        return std::nullopt;
    return integer(parent, name, low, high);
}

// The number of a text; non-finite values are no amounts.
double realOf(const std::string& raw, const char* name)
{
    const std::optional<double> v = docfields::parseReal(docfields::trim(raw), platform::text::current());
    if (!v || !std::isfinite(*v))
        badFormat(name);
    return *v;
}
double real(pugi::xml_node parent, const char* name) { return realOf(text(parent, name), name); }

// Back to the fifteen significant digits the writer kept, so that 0.085 reads as 8.5 and not as
// 8.500000000000002.
double fifteenDigits(double value)
{
    return docfields::parseReal(docfields::realText(value), docfields::fixedForm()).value_or(value);
}
double percentOf(double fraction) { return fifteenDigits(fraction * 100.0); }
double moneyOf(double tenThousandths) { return tenThousandths / 10000.0; }

TDateTime dateOf(pugi::xml_node parent, const char* name)
{
    const std::string raw = text(parent, name).substr(0, 10);
    const std::optional<TDateTime> d = docfields::parseDate(docfields::trim(raw), platform::text::current());
    if (!d)
        badFormat(name);
    return *d;
}

// The text before the first NUL, its lines joined with CR LF: what a file padded or cut by another
// program still holds.
std::string repairedText(const std::string& bytes)
{
    const std::string body = bytes.substr(0, bytes.find('\0'));
    std::string joined;
    joined.reserve(body.size() + 2);
    std::size_t i = 0;
    while (i < body.size()) {
        const std::size_t end = body.find_first_of("\r\n", i);
        joined.append(body, i, end == std::string::npos ? std::string::npos : end - i);
        joined += "\r\n";
        if (end == std::string::npos)
            break;
        i = end + (body[end] == '\r' && end + 1 < body.size() && body[end + 1] == '\n' ? 2 : 1);
    }
    return joined;
}

constexpr std::size_t kMaxFileBytes = 64u << 20;
// Font sizes a report can print: 1 to 999 points.
constexpr long long kMinFontTenths = 10, kMaxFontTenths = 9999;

bool validEventCode(long long code) { return code == 4 || (code >= 8 && code <= 23); }

bool isScheduleRoot(std::string_view name) { return name == "QLedgerCfm" || name == "TValueCfm"; }

// Counts the Event elements of a schedule's root in bytes as they arrive, so that a file of more events
// than the document holds is refused at the first one too many instead of after parsing all of it.
// It walks only the markup (comments, CDATA, declarations and quoted attribute values skipped) and stops
// at a NUL, at the end of the root or at another root: a miscounted file is left to the parser, which
// counts again, so the count here only ever refuses what the parser would refuse.
class EventCounter {
public:
    // Raises the format error naming Event once the bytes so far hold more events than the limit.
    void feed(std::string_view bytes)
    {
        while (!done_ && pos_ < bytes.size()) {
            const std::size_t lt = bytes.find('<', pos_);
            const std::size_t textEnd = lt == std::string_view::npos ? bytes.size() : lt;
            if (bytes.substr(pos_, textEnd - pos_).find('\0') != std::string_view::npos) {
                done_ = true;
                return;
            }
            if (lt == std::string_view::npos) {
                pos_ = bytes.size();
                return;
            }
            const std::size_t next = markupEnd(bytes, lt);
            if (next == std::string_view::npos)
                return;  // the construct goes on in the next piece
            pos_ = next;
        }
    }

private:
    // The position after the construct that starts at lt, npos while it is incomplete.
    std::size_t markupEnd(std::string_view bytes, std::size_t lt)
    {
        const std::string_view rest = bytes.substr(lt);
        auto after = [&](std::string_view close, std::size_t from) {
            const std::size_t at = bytes.find(close, lt + from);
            return at == std::string_view::npos ? at : at + close.size();
        };
        if (rest.size() < 9 && (std::string_view("<!--").starts_with(rest) ||
                                std::string_view("<![CDATA[").starts_with(rest)))
            return std::string_view::npos;
        if (rest.starts_with("<!--"))
            return after("-->", 4);
        if (rest.starts_with("<![CDATA["))
            return after("]]>", 9);
        if (rest.starts_with("<?"))
            return after("?>", 2);
        if (rest.size() < 2)
            return std::string_view::npos;
        const std::size_t end = tagEnd(bytes, lt + 1);
        if (end == std::string_view::npos || rest[1] == '!')
            return end;  // a declaration counts for nothing
        if (rest[1] == '/') {
            if (--depth_ <= 0)
                done_ = true;  // the root is closed, or the markup is not what the parser will read
            return end;
        }
        std::size_t nameEnd = lt + 1;
        while (nameEnd < end && std::string_view(" \t\r\n/>").find(bytes[nameEnd]) == std::string_view::npos)
            ++nameEnd;
        const std::string_view name = bytes.substr(lt + 1, nameEnd - lt - 1);
        if (depth_ == 0 && !isScheduleRoot(name)) {
            done_ = true;  // the parser refuses the root
            return end;
        }
        if (depth_ == 1 && name == "Event" && ++events_ > TbufQLedger::kMaxLines)
            badFormat("Event");
        if (bytes[end - 2] != '/')
            ++depth_;
        return end;
    }

    // The position after the '>' that closes the tag from `from`, outside quoted values; npos when it
    // is not in the bytes yet. A declaration's bracketed internal subset is skipped whole.
    static std::size_t tagEnd(std::string_view bytes, std::size_t from)
    {
        char quote = 0;
        int brackets = 0;
        for (std::size_t i = from; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                return i + 1;
            }
        }
        return std::string_view::npos;
    }

    std::size_t pos_ = 0;
    int depth_ = 0;
    int events_ = 0;
    bool done_ = false;
};

}  // namespace

int TXMLReadWrite::TValueCodeToCompounding(int code)
{
    static constexpr int kCodes[14] = {0, 12, 1, 2, 3, 4, 6, 7, 8, 9, 5, 10, 11, 12};
    return code >= 0 && code <= 13 ? kCodes[code] : 6;
}

int TXMLReadWrite::SwapAlignmentCode(int code) { return TQLedgerFileReadWrite::SwapAlignmentCode(code); }

void TXMLReadWrite::Parse(const std::filesystem::path& fileName)
{
    std::string bytes;
    EventCounter counter;
    try {
        bytes = platform::files::readFile(fileName, kMaxFileBytes, [&](std::string_view soFar) { counter.feed(soFar); });
    } catch (const platform::files::EFileError& e) {
        if (std::filesystem::is_regular_file(fileName))
            throw EQLedgerFileError(EQLedgerFileError::kBadFormat, kBadFormat);  // too large to be a schedule
        throw platform::xml::EXmlError(platform::xml::EXmlError::kRead, e.what());
    }
    try {
        xml_ = platform::xml::Document::parse(bytes);
    } catch (const platform::xml::EXmlError&) {
        try {
            xml_ = platform::xml::Document::parse(repairedText(bytes));
        } catch (const platform::xml::EXmlError&) {
            throw EQLedgerFileError(EQLedgerFileError::kBadFormat, kBadFormat);
        }
    }
    root_ = xml_.dom().document_element();
    const std::string name = root_.name();
    if (!isScheduleRoot(name))
        throw EQLedgerFileError(EQLedgerFileError::kNotSchedule, std::string(kBadFormat) + " (" + name + ")");
    events_.clear();
    for (pugi::xml_node e : root_.children("Event")) {
        if (static_cast<int>(events_.size()) >= TbufQLedger::kMaxLines)
            badFormat("Event");
        events_.push_back(e);
    }
}

void TXMLReadWrite::ReadLayout()
{
    const std::string version = text(root_, "Q-LedgerVersion");
    if (has(root_, "FileFormat") && integerOf(text(root_, "FileFormat")) == 1)
        native_ = true;
    else if (version == "1.00.0" || version == "1.00.1")
        native_ = true;
    else if (text(root_, "TValueVersion") == "5.05.1")
        native_ = false;
    else
        throw EQLedgerFileError(EQLedgerFileError::kNewerVersion,
                                std::string("File was created with a newer version of") + " " + "Tallyra!");
    Buffer->ScheduleFileFormat = native_ ? 1 : 2;
}

// A frequency or compounding code of an event: native codes must be the calculator's; TValue codes
// outside its table mean Monthly, as the TValue program itself writes them.
int TXMLReadWrite::frequency(const std::string& name, int value) const
{
    if (!native_)
        return TValueCodeToCompounding(value);
    if (value < 0 || value > 12)
        badFormat(name);
    return value;
}

void TXMLReadWrite::ReadHeader()
{
    TbufQLedger& b = *Buffer;
    b.SetLabelText(text(root_, "CFMLabel"));
    const std::string rate = text(root_, "NominalAnnualRate");
    b.RateUnknown = docfields::trim(rate).empty() || rate.find(kUnknownText) != std::string::npos;
    if (!b.RateUnknown)
        b.SetAnnualRate(percentOf(realOf(rate, "NominalAnnualRate")));
    if (auto c = optionalInteger(root_, "Compounding", native_ ? 0 : -0x7fffffffLL, native_ ? 12 : 0x7fffffffLL)) {
        if (native_ || (*c >= 0 && *c <= 12)) {
            const auto code = static_cast<std::uint8_t>(native_ ? *c : TValueCodeToCompounding(int(*c)));
            b.Compounding = b.CompoundingChoice = b.DefaultCompounding = code;
        }
    }
    if (auto f = optionalInteger(root_, "PmtFrequency", 0, 12))
        b.DefaultFrequency = static_cast<std::uint8_t>(*f);
    else
        b.DefaultFrequency = b.Compounding >= 2 && b.Compounding <= 11 ? b.Compounding : 6;
    if (auto v = optionalInteger(root_, "DefaultCompoundPeriod", 0, 255))
        b.CompoundIndex = static_cast<std::uint8_t>(*v);
    if (auto v = optionalInteger(root_, "DefaultEventType", 4, 23)) {
        if (!validEventCode(*v))
            badFormat("DefaultEventType");
        DefaultEventType = static_cast<int>(*v);
    }
    const std::string second = std::string(docfields::trim(text(root_, "DefaultSecondEventDateSameAsFirst")));
    if (!second.empty()) {
        const std::optional<bool> same = platform::text::strToBool(second, docfields::fixedForm());
        if (!same)
            badFormat("DefaultSecondEventDateSameAsFirst");
        b.DateOnePeriodAfter = !*same;
    }
    if (auto v = optionalInteger(root_, "WholeDollarOnly", -0x7fffffffLL, 0x7fffffffLL))
        b.WholeDollar = (*v & 0xff) != 0;
    if (auto v = optionalInteger(root_, "ComputeMethod", 0, 3)) {
        static constexpr std::uint8_t kMethods[4] = {0, 3, 1, 2};  // Normal, Rule of 78, U.S. Rule, Canadian
        b.ComputeMethod = kMethods[*v];
    }
    if (auto v = optionalInteger(root_, "YearLength", 0, 0x7fffffffLL)) {
        static constexpr int kDays[4] = {360, 364, 365, 366};
        for (std::uint8_t i = 0; i < 4; ++i)
            if (*v == kDays[i])
                b.YearLength = i;
    }
    if (auto v = optionalInteger(root_, "CanadianBasis", 0, 1))
        b.CanadianBasis = *v == 0 ? 10 : 11;
    if (auto v = optionalInteger(root_, "CanadianOddDays", 0, 255))
        b.CanadianOddDays = static_cast<std::uint8_t>(*v);
    if (native_) {
        if (auto v = optionalInteger(root_, "LongInterestPmtMthd", 0, 255))
            b.LongInterestPmtMthd = static_cast<std::uint8_t>(*v);
        if (auto v = optionalInteger(root_, "ShortInterestPmtMthd", 0, 255))
            b.ShortInterestPmtMthd = static_cast<std::uint8_t>(*v);
        b.RoundingMethod = static_cast<std::uint8_t>(integer(root_, "RoundingOption", 0, 5));
    } else {
        // The TValue program knows neither the interest payment methods nor rounding targets: its
        // schedules always pay long and short interest the standard way and round the open balance.
        b.LongInterestPmtMthd = 3;
        b.ShortInterestPmtMthd = 2;
        b.RoundingMethod = 4;
    }
}

void TXMLReadWrite::ReadAprDisclosure(pugi::xml_node apr)
{
    TfrmAprInfoTransferClass& a = Buffer->AprInfo;
    const struct {
        const char* name;
        std::string* field;
        std::size_t width;
    } texts[] = {
        {"ACFirstName", &a.FName, 25},          {"ACMidName", &a.Initial, 1},
        {"ACLastName", &a.LName, 25},           {"ACBusiness", &a.Business, 40},
        {"ACAddress1", &a.Adrs1, 40},           {"ACAddress2", &a.Adrs2, 40},
        {"ACCity", &a.City, 40},                {"ACState", &a.State, 2},
        {"ACZip", &a.Zip, 10},                  {"ACCountry", &a.Country, 40},
        {"ACPhone1", &a.Phone1, 12},            {"ACPhone2", &a.Phone2, 12},
        {"ACExt", &a.Extn, 4},                  {"CRCreditor", &a.Creditor, 35},
        {"CRLoanOfficer", &a.LoanOfficer, 35},  {"CRAddress1", &a.CrediorAddrs1, 40},
        {"CRAddress2", &a.CreditorAdrs2, 40},   {"CRCity", &a.CreditorCity, 30},
        {"CRState", &a.CreditorState, 2},       {"CRZip", &a.CreditorZip, 10},
        {"CRCountry", &a.CreditorCountry, 30},  {"CRPhone1", &a.CreditorPh1, 12},
        {"CRPhone2", &a.CreditorPh2, 12},       {"CRExt", &a.CreditorExt, 4},
        {"Insurance", &a.Insurance, 40},        {"Security", &a.SecAsset, 25},
    };
    for (const auto& t : texts)
        *t.field = ShortString(text(apr, t.name), t.width);
    const long long itemization = integer(apr, "Itemization", 0, 2);
    a.amtNo = itemization == 0;
    a.amtYes = itemization == 1;
    if (has(apr, "InsuranceType")) {
        const long long type = integer(apr, "InsuranceType", 0, 2);
        a.CreditLife = type == 0;
        a.CreditDisability = type == 1;
        a.Both = type == 2;
    }
    a.SecProperty = integer(apr, "SecurityGoodsPurchased", 0, 1) == 1;
    a.SecOther = integer(apr, "Security2", 0, 1) == 1;
    a.PrepaymtPenalty = integer(apr, "PrepaymentPenalty", 0, 1) == 1;
    a.prepaymentRefund = integer(apr, "PrepaymentRefund", 0, 1) == 1;
    const std::pair<const char*, double*> amounts[] = {
        {"FillingFees", &a.FilingFees}, {"LateCharge", &a.LateCharge}, {"NonFillingInsurance", &a.NonFiling}};
    for (const auto& [name, field] : amounts)
        if (!docfields::trim(text(apr, name)).empty())
            *field = real(apr, name);
}

void TXMLReadWrite::ReadEventNames(pugi::xml_node names)
{
    TbufQLedger& b = *Buffer;
    const std::pair<const char*, bool*> flags[] = {
        {"IncludeStandardTValueEvent", &b.StdEvents},
        {"IncludeUserLoanAndPaymentEvents", &b.UserLoanPmtEvents},
        {"IncludeUserDepositAndWithdrawalEvents", &b.UserDepositWithdrawEvents},
    };
    for (const auto& [name, field] : flags)
        if (auto v = optionalInteger(names, name, -0x7fffffffLL, 0x7fffffffLL))
            *field = (*v & 0xff) != 0;
    static constexpr const char* kLoanNames[6] = {"UserLoanName1", "UserPaymentName1", "UserLoanName2",
                                                  "UserPaymentName2", "UserLoanName3", "UserPaymentName3"};
    static constexpr const char* kDepositNames[6] = {"UserDepositName1", "UserWithdrawalName1", "UserDepositName2",
                                                     "UserWithdrawalName2", "UserDepositName3", "UserWithdrawalName3"};
    TEventNames loans, deposits;
    for (std::size_t i = 0; i < 6; ++i) {
        loans[i] = text(names, kLoanNames[i]);
        deposits[i] = text(names, kDepositNames[i]);
    }
    b.UserLoanPmtStrs = loans;
    b.UserDepositWithdrawStrs = deposits;
}

void TXMLReadWrite::ReadReportOptions(pugi::xml_node o)
{
    TbufQLedger& b = *Buffer;
    auto flag = [&](const char* name) { return (integer(o, name, -0x7fffffffLL, 0x7fffffffLL) & 0xff) != 0; };
    const std::pair<const char*, bool*> flags[] = {
        {"CombineUserColumns", &b.CombineColumns},
        {"TotalsOnly", &b.TotalsOnly},
        {"IncludeCompoundPeriod", &b.DisplayCompound},
        {"IncludePageBreakBeforeAmortization", &b.AmortPageBreak},
        {"IncludeLabel", &b.DisplayLabel},
        {"IncludeDate", &b.DisplayDate},
        {"IncludeTime", &b.DisplayTime},
        {"IncludeQuarterlyTotals", &b.QtrTotals},
        {"IncludeAnnualTotals", &b.YearTotals},
        {"IncludeGrandTotals", &b.GrandTotals},
        {"IncludeAPRInformation", &b.APRInfo},
        {"IncludeNominalRate", &b.IncludeNominalRate},
        {"IncludeEffectiveRate", &b.IncludeEffectiveRate},
        {"IncludePeriodicRate", &b.IncludePeriodicRate},
        {"IncludeDailyRate", &b.IncludeDailyRate},
        {"IncludeRateChanges", &b.IncludeRateChanges},
    };
    for (const auto& [name, field] : flags)
        *field = flag(name);
    b.RoundingMessageLocation = static_cast<int>(integer(o, "RoundingMessageLocation", 0, 3));
    const long long position = integer(o, "CashFlowDataLocation", -0x7fffffffLL, 0x7fffffffLL);
    if (position >= 0 && position <= 2)
        b.CashFlowPosition = static_cast<int>((position + 2) % 3);  // none 2, start 0, end 1
    b.FiscalYearEnd = static_cast<int>(integer(o, "FiscalYearEndMonth", 0, 11)) + 1;
    b.ReportRange = flag("ReportRange");
    if (b.ReportRange) {
        // Day numbers of the calendar the program handles, 1 January 1900 to 31 December 9999.
        b.ReportStartDate = static_cast<TDateTime>(integer(o, "ReportRangeFromDate", 2, 2958465));
        b.ReportEndDate = static_cast<TDateTime>(integer(o, "ReportRangeToDate", 2, 2958465));
    }
    const std::pair<const char*, double*> margins[] = {
        {"TopMargin", &b.TopMargin}, {"BottomMargin", &b.BottomMargin},
        {"LeftMargin", &b.LeftMargin}, {"RightMargin", &b.RightMargin}};
    for (const auto& [name, field] : margins) {
        const double inches = real(o, name);
        if (inches < 0 || inches > 100)
            badFormat(name);
        *field = inches;
    }
    b.HeaderText = text(o, "AmortizationHeader");
    b.ShowHeader = flag("ShowHeader");
    b.FooterText = text(o, "AmortizationFooter");
    b.ShowFooter = flag("ShowFooter");
    b.HeaderTextA = text(o, "HeaderTemplateA");
    b.HeaderTextB = text(o, "HeaderTemplateB");
    b.FooterTextA = text(o, "FooterTemplateA");
    b.FooterTextB = text(o, "FooterTemplateB");
    const std::pair<const char*, std::uint8_t*> alignments[] = {
        {"HeaderAlignment", &b.HeaderAlignment},          {"FooterAlignment", &b.FooterAlignment},
        {"HeaderTemplateAAlignment", &b.HeaderAlignmentA}, {"HeaderTemplateBAlignment", &b.HeaderAlignmentB},
        {"FooterTemplateAAlignment", &b.FooterAlignmentA}, {"FooterTemplateBAlignment", &b.FooterAlignmentB}};
    for (const auto& [name, field] : alignments)
        *field = static_cast<std::uint8_t>(SwapAlignmentCode(static_cast<int>(integer(o, name, 0, 2))));
    ReadReportFonts(o);
}

void TXMLReadWrite::ReadReportFonts(pugi::xml_node o)
{
    TbufQLedger& b = *Buffer;
    TReportFontRec* fonts[10] = {&b.HeaderFont, &b.HeaderFontA, &b.HeaderFontB, &b.FooterFont, &b.FooterFontA,
                                 &b.FooterFontB, &b.LabelFont,   &b.TitlesFont,  &b.BodyFont,   &b.TotalsFont};
    for (pugi::xml_node item : o.children("AmortizationFont")) {
        const long long type = integer(item, "FontType", -0x7fffffffLL, 0x7fffffffLL);
        TReportFontRec f = b.DefaultFont;
        f.Italic = integer(item, "Italic", -0x7fffffffLL, 0x7fffffffLL) == 1;
        f.Underline = integer(item, "Underline", -0x7fffffffLL, 0x7fffffffLL) == 1;
        f.StrikeOut = integer(item, "StrikeOut", -0x7fffffffLL, 0x7fffffffLL) == 1;
        f.Bold = has(item, "FontWeight") && integer(item, "FontWeight", 0, 1000) == 700;
        f.CharSet = static_cast<int>(integer(item, "CharacterSet", 0, 255));
        f.Name = text(item, "FontName");
        f.Size = static_cast<int>(integer(item, "PointSizeTimes10", kMinFontTenths, kMaxFontTenths) / 10);
        f.Color = static_cast<std::int32_t>(integer(item, "FontColor", INT32_MIN, INT32_MAX));
        // The height follows from the size at the screen's resolution; the file's own is for information.
        f.Height = -((f.Size * f.PixelsPerInch + 36) / 72);
        if (type >= 0 && type < 10)
            *fonts[type] = f;
    }
}

void TXMLReadWrite::ReadPointsAndFees()
{
    TbufQLedger& b = *Buffer;
    const pugi::xml_node p = findChild(root_, "PointsAndFees");
    if (!has(p, "PointsPaidOnLoan"))
        return;
    const double points = percentOf(real(p, "PointsPaidOnLoan"));
    if (points < 0 || points > 100)
        badFormat("PointsPaidOnLoan");
    b.PointsPercent = points;
    b.PrepaidDays = static_cast<std::int32_t>(integer(p, "PrePaidInterestDays", 0, 366));
    // A decimal: the charges are ten-thousandths of any size, not a 32-bit count.
    const double charges = real(p, "OtherCharges");
    if (charges < 0)
        badFormat("OtherCharges");
    b.OtherCharges = moneyOf(charges);
}

void TXMLReadWrite::ReadSettings()
{
    ReadLayout();
    ReadHeader();
    if (has(root_, "APRDisclosure"))
        ReadAprDisclosure(findChild(root_, "APRDisclosure"));
    ReadEventNames(findChild(root_, "EventNames"));
    if (!has(root_, "ReportOptions"))
        badFormat("ReportOptions");
    ReadReportOptions(findChild(root_, "ReportOptions"));
    EventCount = static_cast<int>(events_.size());
    ReadPointsAndFees();
}

void TXMLReadWrite::ReadFile(const std::filesystem::path& fileName)
{
    Parse(fileName);
    ReadSettings();
}

std::uint8_t TXMLReadWrite::StartingCompounding() const
{
    return Buffer->ComputeMethod == 2 ? Buffer->CanadianBasis : Buffer->Compounding;
}

std::unique_ptr<TBufferInputClass> TXMLReadWrite::ReadEvents(int index, std::uint8_t& running)
{
    if (index < 0 || index >= static_cast<int>(events_.size()))
        return nullptr;
    const pugi::xml_node e = events_[static_cast<std::size_t>(index)];
    TbufQLedger& b = *Buffer;
    auto line = std::make_unique<TBufferInputClass>();
    line->RowNumber = static_cast<std::int16_t>(index + 1);
    line->RefreshRowNumberText();
    line->CmpFreq = running;
    line->ExactDays = false;

    const long long code = integer(e, "EventType", 4, 23);
    if (!validEventCode(code))
        badFormat("EventType");
    line->KindCode = static_cast<std::uint8_t>(code);
    const std::optional<long long> nameIndex = integerOf(text(e, "EventIndex"));
    if (!docfields::trim(text(e, "EventIndex")).empty() && (!nameIndex || *nameIndex > 0x7fff))
        badFormat("EventIndex");
    line->EventNameIndex = nameIndex && *nameIndex > 0 ? static_cast<std::int32_t>(*nameIndex) : 0;
    line->Date = dateOf(e, "EventDate");
    line->RefreshDateText();
    if (auto v = optionalInteger(e, "EventCmpFreq", -0x7fffffffLL, 0x7fffffffLL))
        line->CmpFreq = static_cast<std::uint8_t>(frequency("EventCmpFreq", static_cast<int>(*v)));
    line->ExactDays = line->CmpFreq == 12;
    if (b.ComputeMethod == 2)
        line->CompoundingInForce = line->CmpFreq = b.CanadianBasis;
    else
        line->CompoundingInForce = line->CmpFreq == 12 ? 6 : line->CmpFreq;
    line->ScheduledDate = docfields::trim(text(e, "EventScheduledDate")).empty() ? line->Date
                                                                                  : dateOf(e, "EventScheduledDate");

    const std::string amount = std::string(docfields::trim(text(e, "EventAmount")));
    if (amount.empty()) {
        line->Amount = 0;
        line->AmountText = kUnknownText;
    } else {
        // The line's text is the user's writing of its amount, as a typed or worked-out amount is: it is what
        // the cell's Copy gives and what a Paste reads back in the user's format.
        line->Amount = moneyOf(real(e, "EventAmount"));
        line->RefreshAmountText();
    }
    if (index == 0) {
        b.PointsLoanAmount = line->Amount;
        b.PointsAmount = line->Amount * b.PointsPercent / 100;
    }
    if (docfields::trim(text(e, "EventNumber")).empty()) {
        line->Count = -1;
        line->CountText = kUnknownText;
    } else {
        line->Count = static_cast<std::int16_t>(integer(e, "EventNumber", 0, 0x7fff));
        line->RefreshCountText();
    }
    line->Unknown = line->AmountIsUnknown() || line->CountIsUnknown() ? -1 : 0;
    if (!line->CountIsUnknown() && line->Count > 1 && has(e, "EventPeriod")) {
        const long long period = integer(e, "EventPeriod", -0x7fffffffLL, 0x7fffffffLL);
        line->PmtFreq = static_cast<std::uint8_t>(frequency("EventPeriod", static_cast<int>(period)));
    }
    line->EndDate = 0;
    line->EndDateText.clear();
    line->NoteText.clear();
    line->RateCompounding = -1;
    line->SpecialKind = 0;

    // A rate change written without its compounding compounds as the schedule does: it is read so, and
    // written back so, rather than as "none", which no reader takes.
    const bool rateCompounding = has(e, "EventRateCompounding");
    if (rateCompounding || line->KindCode == 4) {
        if (rateCompounding) {
            const long long rc = integer(e, "EventRateCompounding", -0x7fffffffLL, 0x7fffffffLL);
            line->RateCompounding = frequency("EventRateCompounding", static_cast<int>(rc));
        } else {
            line->RateCompounding = b.Compounding;
        }
        line->CmpFreq = static_cast<std::uint8_t>(line->RateCompounding);
        line->CompoundingInForce = line->CmpFreq == 12 ? 6 : line->CmpFreq;
        line->ExactDays = line->CmpFreq == 12;
        running = line->CmpFreq;
    }

    const pugi::xml_node series = findChild(e, "EventSpecialSeries");
    auto filled = [&](const char* name) { return !findChild(series, name).first_child().empty(); };
    int kind = 0;
    if (has(series, "SSInterestOnly"))
        kind = 1;
    else if (has(series, "SSFixedPrincipal"))
        kind = 2;
    else if (filled("SSExistingFixed"))
        kind = 3;
    else if (has(series, "SSPrincipalFirst"))
        kind = 4;
    else if (filled("SSAmountStep"))
        kind = 5;
    else if (filled("SSPercentStep"))
        kind = 6;
    else if (filled("SSSkipPayment"))
        kind = 7;
    else if (filled("SSMonthlySkip"))
        kind = 8;
    line->SpecialKind = static_cast<std::uint8_t>(kind);
    line->SpecialSeriesChoice = kind;
    line->Special = std::make_unique<TSpecialSeriesClass>();
    TSpecialSeriesClass& s = *line->Special;
    constexpr long long kMaxCount = 0x7fff;
    switch (kind) {
    case 3: {
        const pugi::xml_node n = findChild(series, "SSExistingFixed");
        s.NoteBalance = moneyOf(real(n, "SSExistingFixedNoteBalance"));
        s.NoteRate = percentOf(real(n, "SSExistingFixedRateForNote"));
        break;
    }
    case 5: {
        const pugi::xml_node n = findChild(series, "SSAmountStep");
        s.StepAmount = moneyOf(real(n, "SSAmountStepChangePerLevel"));
        s.StepAmountEvery = static_cast<std::int32_t>(integer(n, "SSAmountStepNumBeforeChange", 0, kMaxCount));
        break;
    }
    case 6: {
        // The line keeps its step in percent.
        const pugi::xml_node n = findChild(series, "SSPercentStep");
        s.StepPercent = percentOf(real(n, "SSPercentStepChangePerLevel"));
        s.StepPercentEvery = static_cast<std::int32_t>(integer(n, "SSPercentStepNumBeforeChange", 0, kMaxCount));
        break;
    }
    case 7: {
        const pugi::xml_node n = findChild(series, "SSSkipPayment");
        s.NumToMake = static_cast<std::int32_t>(integer(n, "SSSkipPaymentNumToMake", 0, kMaxCount));
        s.NumToSkip = static_cast<std::int32_t>(integer(n, "SSSkipPaymentNumToSkip", 0, kMaxCount));
        s.SkipAmount = moneyOf(real(n, "SSSkipPaymentAmountDuringSkip"));
        break;
    }
    case 8: {
        const pugi::xml_node n = findChild(series, "SSMonthlySkip");
        for (std::size_t m = 0; m < 12; ++m)
            s.SkipMonths[m] =
                (integer(n, qledger_file::kMonthlySkipElements[m], -0x7fffffffLL, 0x7fffffffLL) & 0xff) != 0;
        s.MonthlySkipAmount = moneyOf(real(n, "SSMonthlySkipAmountDuringSkip"));
        break;
    }
    default: break;
    }

    // A rate change keeps its new rate in EventRate alone (empty when it is the unknown): without the element
    // the file lost it, and a rate of 0 beside payments solved at the old rate would be a guess.
    if (line->KindCode == 4 && !has(e, "EventRate"))
        badFormat("EventRate");
    if (has(e, "EventRate")) {
        const std::string rate = text(e, "EventRate");
        if (docfields::trim(rate).empty() || rate.find(kUnknownText) != std::string::npos) {
            line->Amount = 0;
            line->AmountText = kUnknownText;
            line->Unknown = -1;
            line->RateUnknown = -1;
        } else {
            // The file keeps a fraction, the line a percent; its text is the percent the cell shows (the
            // fraction's text copied and pasted back would be a rate a hundred times too small).
            line->Amount = percentOf(realOf(rate, "EventRate"));
            line->RefreshAmountText();
        }
    }
    return line;
}

void TXMLReadWrite::ReadAll(TbufQLedger& doc)
{
    doc.NewSchedule();
    Buffer = &doc;
    ReadSettings();
    std::uint8_t running = StartingCompounding();
    for (int i = 0; i < EventCount; ++i) {
        std::unique_ptr<TBufferInputClass> line;
        try {
            line = ReadEvents(i, running);
        } catch (const EQLedgerFileError& e) {
            // The user finds the damage by the line it would have been in the grid.
            throw EQLedgerFileError(e.Code(), std::string(e.what()) + " Line " + std::to_string(i + 1) + " cannot be read.");
        }
        doc.AddInputRow(std::move(line), i != 0);
    }
}

void TXMLReadWrite::LoadDocument(const std::filesystem::path& fileName, TbufQLedger& doc)
{
    Parse(fileName);
    // Everything that can refuse the file depends on the file alone, so a complete read into a fresh
    // document proves that the read into the user's one cannot stop half-way.
    {
        TbufQLedger trial;
        trial.DefaultFont = doc.DefaultFont;
        ReadAll(trial);
    }
    ReadAll(doc);
}
