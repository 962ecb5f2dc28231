// The settings store and its catalogue of typed settings.
#include "shell/app_info_xml.h"
#include "shell/stored_values_probe.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <optional>
#include <unistd.h>
#include <vector>
#include <utility>

#include "cashflow/qledger_file_writer.h"
#include "core/restoring_guard.h"
#include "platform/calendar.h"
#include "platform/files.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/account_info.h"
#include "shell/stored_number.h"

namespace fs = std::filesystem;

namespace {

// The probes living now, the newest first.
TStoredValuesProbe*& NewestProbe()
{
    // Handed out by reference, so that the constructor and destructor can relink the head through
    // the call. One list serves the whole program; Seen tells the probes apart by store and
    // section.
    static TStoredValuesProbe* newest = nullptr;
    return newest;
}

}  // namespace

// outer_ has to take the old head before the body makes this probe the new one. The probes are
// linked through outer_, so an inner probe leaves the outer ones listening.
TStoredValuesProbe::TStoredValuesProbe(const TAppInfoXML* store, std::string section)
    : store_(store), outer_(NewestProbe()), section_(std::move(section))
{
    NewestProbe() = this;
}

// Puts back the head this probe found, which is right only when probes die in the reverse order of
// their making, as locals in nested scopes do. With A and then B alive, ending A first would
// unlink B as well, and ending B would put the dead A back at the head.
TStoredValuesProbe::~TStoredValuesProbe() { NewestProbe() = outer_; }

// ReadString calls this once it has a non-empty stored text, so a default answered for a missing
// or empty key leaves found_ as it was. The whole list is walked, not just the newest probe: two
// nested probes on the same store and section both learn of one read.
void TStoredValuesProbe::Seen(const TAppInfoXML* store, std::string_view section, bool fromRoot)
{
    if (fromRoot || !store)
        return;
    for (TStoredValuesProbe* p = NewestProbe(); p; p = p->outer_)
        if (p->store_ == store && p->section_ == section)
            p->found_ = true;
}

std::filesystem::path AppDataPath;
std::filesystem::path DocumentsFolder;
std::filesystem::path SettingsFileName;
// Null until InitializeSettings and again after FinalizeSettings, so code using the pointer has to
// allow for there being no store, as AssumedStartDate() does.
std::unique_ptr<TAppInfoXML> AppInfo;

namespace {

// Both the name of the document's top element and, in the catalogue, the section of the keys right
// below it. Comparing an entry's section with this name decides fromRoot in loadCatalogue and
// SetText.
constexpr std::string_view kRootName = "Tallyra";
constexpr std::string_view kCommon = "CommonProperties";
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";

// Chooses the parser a stored text has to pass while the catalogue loads; Int and Bool share the
// integer one. The setters do not look at it, so SetText accepts any text for a key of any kind.
enum class Kind { Text, Int, Bool, Float };

// The key alone identifies a setting in memory and in entryFor, so it must be unique across the
// sections. A second entry with the same key would overwrite the first one's value on loading,
// while SetText would still write to the first one's section.
struct Entry {
    std::string_view section;  // kRootName: keys directly under the root
    std::string_view key;
    Kind kind;
    // For a number or a switch this must itself parse as its kind, because loadCatalogue puts it
    // in place of a bad value without checking it again.
    std::string_view def;  // default as stored text
};

// Every setting the store loads at construction, in load order, with its default.
constexpr Entry kCatalogue[] = {
    {kRootName, "ProgramVersion", Kind::Text, "-1"},
    {kRootName, "RunTimes", Kind::Int, "0"},
    {kRootName, "FirstRunDate", Kind::Text, "Bad Date"},
    {kCommon, "DataPath", Kind::Text, ""},  // default computed from the data folder
    {kCommon, "DupeTValueBugs", Kind::Int, "1"},
    {kCommon, "UserName", Kind::Text, ""},
    {kCommon, "Organization", Kind::Text, ""},
    {kCommon, "SkinPath", Kind::Text, "./skins/"},
    {kCommon, "ShowHints", Kind::Bool, "1"},
    {kCommon, "ShowBtnHints", Kind::Bool, "1"},
    {kCommon, "ShowToolBarHints", Kind::Bool, "1"},
    {kCommon, "SaveCalculatorPos", Kind::Bool, "1"},
    {kCommon, "RestoreCalcPos", Kind::Bool, "1"},
    {kCommon, "ColorBackground", Kind::Bool, "1"},
    {kCommon, "Preparer", Kind::Text, ""},
    {kCommon, "PreparerCompany", Kind::Text, ""},
    {kCommon, "ShowBar", Kind::Bool, "1"},
    {kCommon, "RateText", Kind::Float, "0"},
    {kCommon, "PointsText", Kind::Float, "0"},
    {kCommon, "AmortPointsAreText", Kind::Int, "1"},
    {kCommon, "CmpPYRText", Kind::Int, "6"},
    {kCommon, "PYRText", Kind::Int, "5"},
    {kCommon, "AmortMthdText", Kind::Int, "0"},
    {kCommon, "YearLengthText", Kind::Int, "0"},
    {kCommon, "ApplyUS", Kind::Int, "0"},
    {kCommon, "PmtMthdText", Kind::Int, "0"},
    {kCommon, "AmortAccelMthdText", Kind::Int, "0"},
    {kCommon, "AccelPctText", Kind::Int, "0"},
    {kCommon, "PIPUText", Kind::Int, "0"},
    {kCommon, "RateTypeTextEq", Kind::Int, "2"},
    {kCommon, "UseforStartingDateText", Kind::Int, "0"},
    {kCommon, "TwiceMonthlyText", Kind::Int, "0"},
    {kCommon, "AmortLongInterestPmtMthdText", Kind::Int, "3"},
    {kCommon, "AmortLongInterestCalcMthdText", Kind::Int, "2"},
    {kCommon, "AmortShortInterestPmtMthdText", Kind::Int, "2"},
    {kCommon, "AmortShortInterestCalcMthdText", Kind::Int, "2"},
    {kCommon, "MACRSBusinessUsePctText", Kind::Int, "0"},
    {kCommon, "MACRSDeprecionMthdText", Kind::Int, "1"},
    {kCommon, "MACRSIRSConventionText", Kind::Int, "0"},
    {kCommon, "PVText", Kind::Float, "0"},
    {kCommon, "TaxEffectText", Kind::Int, "0"},
    {kCommon, "FIRText", Kind::Float, "0"},
    {kCommon, "SIRText", Kind::Float, "0"},
    {kCommon, "DeductText", Kind::Int, "0"},
    {kCommon, "DiscRateText", Kind::Float, "0"},
    {kCommon, "PPText", Kind::Float, "0"},
    {kCommon, "MarginalTaxRateText", Kind::Float, "0"},
    {kCommon, "InflationRateText", Kind::Float, "0"},
    {"IRR", "IRRTabKeyCell2Cell", Kind::Bool, "1"},
    {"NetPV", "NPVTabKeyCell2Cell", Kind::Bool, "1"},
    {"PurchasePwr", "PurchasePwrTabKeyCell2Cell", Kind::Bool, "1"},
    {"Printer", "DefaultPrinter", Kind::Text, "DefaultPrinter"},
    {"Printer", "DefaultPaperWidth", Kind::Float, "8.5"},
    {"Account", "AccountFirstName", Kind::Text, ""},
    {"Account", "AccountInitial", Kind::Text, ""},
    {"Account", "AccountLastName", Kind::Text, ""},
    {"Account", "AccountBusiness", Kind::Text, ""},
    {"Account", "AccountAddress1", Kind::Text, ""},
    {"Account", "AccountAddress2", Kind::Text, ""},
    {"Account", "AccountCity", Kind::Text, ""},
    {"Account", "AccountState", Kind::Text, ""},
    {"Account", "AccountZip", Kind::Text, ""},
    {"Account", "AccountCountry", Kind::Text, ""},
    {"Account", "AccountPhone1", Kind::Text, ""},
    {"Account", "AccountPhone2", Kind::Text, ""},
    {"Account", "AccountExtn", Kind::Text, ""},
    {"Loan", "LoanPropertyAddress", Kind::Text, ""},
    {"Loan", "LoanCity", Kind::Text, ""},
    {"Loan", "LoanState", Kind::Text, ""},
    {"Loan", "LoanZIP", Kind::Text, ""},
    {"Loan", "LoanCountry", Kind::Text, ""},
    {"Loan", "LoanBlockNo", Kind::Text, ""},
    {"Loan", "LoanLotNo", Kind::Text, ""},
    {"Loan", "LoanCollateral", Kind::Text, ""},
    {"Loan", "LoanOtherCollateral", Kind::Text, ""},
    {"Creditor", "Creditor", Kind::Text, ""},
    {"Creditor", "CreditorLoanOfficer", Kind::Text, ""},
    {"Creditor", "CreditorAddr1", Kind::Text, ""},
    {"Creditor", "CreditorAddr2", Kind::Text, ""},
    {"Creditor", "CreditorCity", Kind::Text, ""},
    {"Creditor", "CreditorState", Kind::Text, ""},
    {"Creditor", "CreditorZip", Kind::Text, ""},
    {"Creditor", "CreditorCountry", Kind::Text, ""},
    {"Creditor", "CreditorPhone1", Kind::Text, ""},
    {"Creditor", "CreditorPhone2", Kind::Text, ""},
    {"Creditor", "CreditorExt", Kind::Text, ""},
    {"Printer", "PrinterFontName", Kind::Text, "Courier New"},
    {"Printer", "PrinterFontSize", Kind::Int, "10"},
    {kCommon, "MinPmtToCurPmt", Kind::Bool, "1"},
    {kCommon, "ActiveGroupIndex", Kind::Int, "0"},
    // Where the Help menu's links lead: configuration, not code.
    {"Contact", "MakerHomePage", Kind::Text, "https://www.corvane.example/"},
    {"Contact", "ProductHomePage", Kind::Text, "https://www.corvane.example/tallyra/"},
    {"Contact", "SupportEmail", Kind::Text, "support@corvane.example"},
    {"Contact", "WhatsNewEmail", Kind::Text, "whatsnew@corvane.example"},
    {kCommon, "ShowAlternateColor", Kind::Bool, "0"},
    {kCommon, "ShowAlternatecolorGird", Kind::Bool, "0"},
    {kCommon, "HasSkinned", Kind::Bool, "0"},
    {kCommon, "SkinName", Kind::Text, ""},
    {kCommon, "LastHistoricalDataFileName", Kind::Text, ""},
    {kCommon, "LastHistoricalDataOptioName", Kind::Text, ""},
    {kCommon, "AssumedStartDateMthdText", Kind::Int, "3"},
    {kCommon, "AssumedStartDateDefaultText", Kind::Text, ""},  // default: today
    {kCommon, "AssumedStartDateOptedText", Kind::Bool, "0"},
    {kCommon, "ThisPlanIsForText", Kind::Text, ""},
    {kCommon, "ShowQLedgerWizardText", Kind::Bool, "1"},
    {kCommon, "ImportFromTickoraSelected", Kind::Bool, "1"},
    {kCommon, "AnnualTradingDays", Kind::Int, "252"},
    {kCommon, "HistVolatilityNDays", Kind::Int, "365"},
    // Where the price import downloads from ("table.csv" is appended), and its bounds.
    {"QuoteService", "QuoteServiceAddress", Kind::Text, "https://quotes.tickora.example/"},
    {"QuoteService", "QuoteServiceTimeoutMs", Kind::Int, "30000"},
    {"QuoteService", "QuoteServiceMaxKB", Kind::Int, "4096"},
    {kCommon, "FixedIncome", Kind::Int, "0"},
    {kCommon, "FixedIncomeRateBasis", Kind::Int, "0"},
    {kCommon, "FedIncome", Kind::Float, "0"},
    {kCommon, "FedCapGains", Kind::Float, "0"},
    {kCommon, "StateIncome", Kind::Float, "0"},
    {kCommon, "StateCapGains", Kind::Float, "0"},
    {kCommon, "Tips", Kind::Bool, "1"},
};

// Gives SetText the section a key is written to. A key has to be in the table before it can be
// set.
const Entry& entryFor(std::string_view key)
{
    for (const Entry& e : kCatalogue)
        if (e.key == key)
            return e;
    throw std::out_of_range("unknown setting: " + std::string(key));
}

std::string todayText()
{
    return SettingsDateText(TodayDate());
}

// Takes the whole text or nothing. Leading spaces are skipped, but "12 " and "12abc" leave
// from_chars short of the end, and "" and "+5" do not convert at all. A number too large for long
// long comes back as an error code and so as nullopt too.
std::optional<long long> parseInteger(const std::string& text)
{
    long long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first < last && *first == ' ')
        ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// Unlike parseInteger it skips no leading spaces. from_chars ignores the locale, so "8.5" converts
// everywhere, while "8,5" stops at the comma and is refused. It would also read "inf" and "nan";
// the isfinite test turns those away.
std::optional<double> parseFloat(const std::string& text)
{
    double value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::string SettingsFloatText(double value)
{
    // The C locale's form whatever the user's, which a decimal comma would otherwise put into the file.
    char text[64];
    // Fifteen digits drop the noise of binary fractions: 0.1 + 0.2 is written as 0.3. The price is
    // that a value needing 16 or 17 digits does not come back bit for bit. A sign, 15 digits, a
    // point, leading zeros and an exponent fit well within the 64 characters.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    std::string result(text, written.ptr);
    // Negative zero would otherwise be a different text from "0" and count as a change in
    // WriteString and SetText.
    if (result == "-0")
        result = "0";
    return result;
}

// A copy of the catalogued settings kept beside the XML tree. loadCatalogue fills it and SetText
// changes both; a plain WriteString to a catalogued key changes the tree alone, and Text() goes on
// answering the old value. std::less<> lets find take a string_view without building a string.
struct TAppInfoXML::Catalogue {
    std::map<std::string, std::string, std::less<>> values;  // as stored text
};

// Works in two stages: first settle which document there is and whether it may be written, then
// run the start on it. Without a file doc_ stays empty and startValues builds the root.
TAppInfoXML::TAppInfoXML(fs::path fileName, fs::path appDataPath, StartSave startSave)
    : fileName_(std::move(fileName)), appDataPath_(std::move(appDataPath)), values_(std::make_unique<Catalogue>())
{
    std::error_code ec;
    if (fs::exists(fileName_, ec)) {
        // External entities are never resolved: pugixml has no such facility, and DOCTYPE is not parsed.
        pugi::xml_parse_result parsed = doc_.load_file(fileName_.c_str(), pugi::parse_default, pugi::encoding_auto);
        // A file that parses but has another top element is treated as damaged too, since no
        // setting could be found in it.
        pugi::xml_node root = doc_.child(std::string(kRootName).c_str());
        if (!parsed || !root) {
            fs::path aside = fileName_;
            aside += ".damaged";
            // The rename replaces a file already set aside under that name, so just the latest
            // damaged one is kept.
            fs::rename(fileName_, aside, ec);
            if (ec) {
                // Nothing may be written where the damaged file could not even be moved: it stays as it is
                // for the user to look at, and the defaults live in memory only.
                readOnly_ = true;
                damagedNotice_ = _("The settings file ") + fileName_.string() + _(" could not be read (") +
                                 ec.message() +
                                 _(" when setting it aside). The program starts with its default settings "
                                   "and will not save them.");
            } else {
                damagedNotice_ = _("The settings file could not be read and was set aside as ") + aside.string() +
                                 _(". The program starts with its default settings.");
            }
            // pugixml can keep what it parsed before the error. A leftover root would make
            // startValues skip building a new one, so the tree is emptied.
            doc_.reset();
        } else if (::access(fileName_.c_str(), W_OK) != 0) {
            // A file the user made read-only is never replaced behind their back, although the folder
            // would let a rename do it.
            readOnly_ = true;
            damagedNotice_ = _("The settings file ") + fileName_.string() +
                             _(" is read-only. The program uses its settings but will not save any change to them.");
        }
    }
    // The second pass does not try the disk again: setUnsaved has made the store read-only, and
    // save() then returns at once. It runs on the tree the first pass built, so the root is found
    // and not added twice. With Held nothing is saved here, and a refused save shows up in
    // FinishStart instead.
    try {
        startFromDocument(startSave);
    } catch (const platform::files::EFileError& e) {
        setUnsaved(e);
        startFromDocument(StartSave::Now);
    }
}

// A folder that cannot be written: the settings are used from memory and said to be unsaved.
void TAppInfoXML::setUnsaved(const std::exception& e)
{
    readOnly_ = true;
    // An earlier notice, such as that of a damaged file set aside, is kept, because there is room
    // for one message.
    if (damagedNotice_.empty())
        damagedNotice_ = _("The settings cannot be saved (") + std::string(e.what()) +
                         _("). The program starts with its default settings and will not save them.");
}

void TAppInfoXML::startFromDocument(StartSave startSave)
{
    // A first start stores half a dozen values; each saved on its own made the start wait on the disk
    // that many times. The file is the same after the one save, which still fails as each would have.
    {
        TRestoringGuard<bool> hold(holdSaves_, true);
        startValues();
    }
    // Held, the one save waits for FinishStart: on a busy disk, writing and syncing the file took as long
    // as building the main window.
    if (startSave == StartSave::Held) {
        // Has to come after the guard's scope, which puts holdSaves_ back to its earlier value.
        holdSaves_ = true;
        return;
    }
    // Flush and not flushWrite, because a failure has to reach the constructor, which then makes
    // the store read-only.
    Flush();
}

bool TAppInfoXML::FinishStart()
{
    if (!holdSaves_)
        return false;
    // Cleared whether or not the save works; after a failure it is readOnly_ that keeps later
    // writes off the disk.
    holdSaves_ = false;
    try {
        Flush();
    } catch (const platform::files::EFileError& e) {
        setUnsaved(e);
        return true;
    }
    return false;
}

// The order matters: findSection searches below root_, loadCatalogue reads through findSection,
// and Int(), Bool() and Text() throw until the catalogue is loaded.
void TAppInfoXML::startValues()
{
    root_ = doc_.child(std::string(kRootName).c_str());
    if (!root_) {
        root_ = doc_.append_child(std::string(kRootName).c_str());
        root_.append_attribute("MajorVersion") = "2";
        root_.append_attribute("MinorVersion") = "0";
        WriteString(kRootName, "ProgramVersion", "6.1b", true);
    }
    loadCatalogue();
    // FinalizeSettings is what raises RunTimes. When a first run ends without reaching it, the
    // next start counts as a first run again and renews FirstRunDate.
    if (Int("RunTimes") == 0)
        InitFirstRun();
    const TDateTime today = TodayDate();
    // A fixed date the user opted for wins over the method, and today stands in when its text is
    // no date. A method outside 0 to 3 leaves 0 here, which the free function AssumedStartDate()
    // turns into today.
    if (Bool("AssumedStartDateOptedText"))
        assumedStartDate_ = std::floor(SettingsDateValue(Text("AssumedStartDateDefaultText")).value_or(today));
    else
        assumedStartDate_ = StartDateOfMethod(Int("AssumedStartDateMthdText"), today);
}

// Defaulted here, where Catalogue is a complete type, as unique_ptr needs in order to delete it.
// Nothing is saved on the way out, so changes still held are lost unless FinishStart or Flush ran
// before.
TAppInfoXML::~TAppInfoXML() = default;

// With fromRoot the search runs over the document's own children, so the root element is found as
// if it were a section. Names are compared with case, and the first of several equal ones is
// taken. xml_node is a handle into the tree, so a caller can append through the result; a null
// node means not found.
pugi::xml_node TAppInfoXML::findSection(std::string_view section, bool fromRoot) const
{
    const pugi::xml_node& parent = fromRoot ? static_cast<const pugi::xml_node&>(doc_) : root_;
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element && section == child.name())
            return child;
    return {};
}

std::string TAppInfoXML::ReadString(std::string_view section, std::string_view ident, std::string_view def,
                                    bool fromRoot)
{
    pugi::xml_node node = findSection(section, fromRoot);
    if (!node)
        return std::string(def);
    std::string name(ident);
    pugi::xml_node key = node.child(name.c_str());
    // Adding the empty element does not set modified_, so a read by itself causes no save.
    if (!key)
        key = node.append_child(name.c_str());
    std::string text = key.text().get();
    if (text.empty())
        return std::string(def);
    TStoredValuesProbe::Seen(this, section, fromRoot);
    return text;
}

// The default travels through ReadString as text and is parsed back, so a missing key needs no
// case of its own. "3000000000" parses as long long but lies above 2147483647, and the default is
// answered instead of a wrapped number.
int TAppInfoXML::ReadInteger(std::string_view section, std::string_view ident, int def, bool fromRoot)
{
    std::optional<long long> value = parseInteger(ReadString(section, ident, std::to_string(def), fromRoot));
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return def;
    return static_cast<int>(*value);
}

// Any non-zero integer counts as true, so "2" does. A word such as "true" does not parse and gives
// the default.
bool TAppInfoXML::ReadBool(std::string_view section, std::string_view ident, bool def, bool fromRoot)
{
    return ReadInteger(section, ident, def ? 1 : 0, fromRoot) != 0;
}

// A default answered for a missing key has passed through its 15-digit text, so it can differ from
// def in the last bits.
double TAppInfoXML::ReadFloat(std::string_view section, std::string_view ident, double def, bool fromRoot)
{
    return parseFloat(ReadString(section, ident, SettingsFloatText(def), fromRoot)).value_or(def);
}

void TAppInfoXML::WriteString(std::string_view section, std::string_view ident, std::string_view value,
                              bool fromRoot)
{
    // The look-up is the write's own, not a read of what the user stored: a probe does not learn of it. As a
    // read does, it leaves an empty key behind in an existing section.
    pugi::xml_node node = findSection(section, fromRoot);
    std::string name(ident);
    pugi::xml_node key = node ? node.child(name.c_str()) : pugi::xml_node();
    if (node && !key)
        key = node.append_child(name.c_str());
    // Without a section, key is a null node whose text reads as "". An empty value for a missing
    // section therefore ends here and creates nothing.
    if (value == key.text().get())
        return;
    if (!node) {
        node = root_.append_child(std::string(section).c_str());
        key = node.append_child(name.c_str());
    }
    key.text().set(std::string(value).c_str());
    // During a hold, a pending change must survive a later empty value: after "5" for one key and
    // "" for another, modified_ stays true and both go out together. An empty value does not ask
    // for a save of its own.
    modified_ = (holdSaves_ && modified_) || !value.empty();
    if (!holdSaves_)
        flushWrite();
}

void TAppInfoXML::WriteInteger(std::string_view section, std::string_view ident, int value, bool fromRoot)
{
    WriteString(section, ident, std::to_string(value), fromRoot);
}

void TAppInfoXML::WriteBool(std::string_view section, std::string_view ident, bool value, bool fromRoot)
{
    WriteInteger(section, ident, value ? 1 : 0, fromRoot);
}

// WriteString compares the 15-digit texts, so a difference beyond the fifteenth digit is no change
// and saves nothing.
void TAppInfoXML::WriteFloat(std::string_view section, std::string_view ident, double value, bool fromRoot)
{
    WriteString(section, ident, SettingsFloatText(value), fromRoot);
}

TBoundsRect TAppInfoXML::ReadBounds(const TBoundsRect& def, std::string_view section, int screenWidth,
                                    int screenHeight, bool fromRoot)
{
    TBoundsRect r;
    r.Left = ReadInteger(section, "Left", def.Left, fromRoot);
    r.Top = ReadInteger(section, "Top", def.Top, fromRoot);
    // XML names are case-sensitive. The lower-case "width" must stay the same here and in
    // WriteBounds, or stored widths are no longer found.
    r.Width = ReadInteger(section, "width", def.Width, fromRoot);
    r.Height = ReadInteger(section, "Height", def.Height, fromRoot);
    // On a screen 1920 wide a Left of 1870 is kept and 1871 becomes 20. Left and Top are judged
    // separately, and a position taken from def goes through the same test.
    if (r.Left < 0 || r.Left > screenWidth - 50)
        r.Left = 20;
    if (r.Top < 0 || r.Top > screenHeight - 50)
        r.Top = 20;
    // A size that cannot be a window falls back to the design size.
    if (r.Width <= 0 || r.Height <= 0) {
        // One bad size replaces both, so a stored width is not paired with a design height.
        r.Width = def.Width;
        r.Height = def.Height;
    }
    return r;
}

void TAppInfoXML::WriteBounds(const TBoundsRect& rect, std::string_view section, bool fromRoot)
{
    // The four reach the file in one save: each saved on its own, closing a window waited on the disk
    // four times.
    {
        TRestoringGuard<bool> hold(holdSaves_, true);
        WriteInteger(section, "Left", rect.Left < 0 ? 1 : rect.Left, fromRoot);
        WriteInteger(section, "Top", rect.Top < 0 ? 1 : rect.Top, fromRoot);
        WriteInteger(section, "width", rect.Width, fromRoot);
        WriteInteger(section, "Height", rect.Height, fromRoot);
    }
    // By now the guard has put the earlier hold back. Inside a batch or a held start it is still
    // true, and the four values wait for that save.
    if (!holdSaves_)
        flushWrite();
}

void TAppInfoXML::Flush()
{
    if (!modified_)
        return;
    save();
    // Reached only when save() did not throw, so a failed save leaves modified_ set for a later
    // one to pick up. Each save writes the whole document, so changes left over from a failure go
    // out with it.
    modified_ = false;
    writeFailing_ = false;
}

void TAppInfoXML::flushWrite()
{
    // A full disk must not end what a window does with a setting (open, close, count its runs): the value
    // stays in memory and goes with the next write that succeeds; the failure is said once.
    try {
        Flush();
    } catch (const platform::files::EFileError& e) {
        // Only the first of a row of failures is recorded. TakeWriteFailure empties the text but
        // leaves writeFailing_ set, so the text is not filled again until a Flush has succeeded
        // and a new failure follows.
        if (!writeFailing_) {
            writeFailing_ = true;
            writeFailure_ = e.what();
        }
    }
}

void TAppInfoXML::BeginBatch()
{
    // Only the outermost call remembers the earlier state. A nested one would remember the batch's
    // own hold, and EndBatch would then never release it.
    if (batches_++ == 0) {
        heldBeforeBatch_ = holdSaves_;
        holdSaves_ = true;
    }
}

void TAppInfoXML::EndBatch()
{
    // A call with no batch open is ignored. With two nested pairs the count goes from 2 to 1 and
    // then to 0, and the save waits for the 0.
    if (batches_ == 0 || --batches_ > 0)
        return;
    // Back to the state before the batch, not simply to false: a batch inside a held start has to
    // leave the save to FinishStart.
    holdSaves_ = heldBeforeBatch_;
    if (!holdSaves_)
        flushWrite();
}

std::string TAppInfoXML::TakeWriteFailure() { return std::exchange(writeFailure_, {}); }

void TAppInfoXML::save()
{
    // Returns without an error, so Flush counts the change as done and callers need no special
    // case for a read-only store.
    if (readOnly_)
        return;
    // pugixml's own declaration is switched off because kDeclaration goes in front, and two would
    // make the file ill-formed. The default parse options drop comments on reading, so a comment
    // added to the file by hand is gone after the next save.
    std::ostringstream text;
    doc_.save(text, "\t", pugi::format_indent | pugi::format_no_declaration | pugi::format_skip_control_chars,
              pugi::encoding_utf8);
    // Written beside the file and renamed over it, so a crash mid-write leaves the old file whole.
    platform::files::replaceFile(fileName_, std::string(kDeclaration) + "\n" + text.str());
}

void TAppInfoXML::loadCatalogue()
{
    std::error_code ec;
    fs::path dataFolder = appDataPath_ / "Data";
    // The slash at the end is part of the value. With /home/u/app as the data folder the default
    // is "/home/u/app/Data/" when that subfolder exists and "/home/u/app/" when it does not; an
    // error in the check counts as not existing.
    std::string dataDefault = (fs::is_directory(dataFolder, ec) ? dataFolder : appDataPath_).string() + "/";
    for (const Entry& e : kCatalogue) {
        bool fromRoot = e.section == kRootName;
        std::string def(e.def);
        if (e.key == "DataPath")
            def = dataDefault;
        else if (e.key == "AssumedStartDateDefaultText")
            def = todayText();
        std::string stored = ReadString(e.section, e.key, def, fromRoot);
        // A value that does not parse as its type falls back to its default, never stops the program.
        if ((e.kind == Kind::Int || e.kind == Kind::Bool) && !parseInteger(stored))
            stored = def;
        if (e.kind == Kind::Float && !parseFloat(stored))
            stored = def;
        // Just the copy in memory takes the default for a bad value. The text in the tree stays as
        // it was until the setting is given a different value.
        values_->values[std::string(e.key)] = stored;
    }
}

// startValues calls this with saves held, so the writes go out together. DataPath goes through
// WriteString because the copy in memory already holds that value: SetText would see no change and
// store nothing.
void TAppInfoXML::InitFirstRun()
{
    WriteString(kRootName, "FirstRunDate", todayText(), true);
    // WriteString reaches the tree alone, so the copy Text() answers from is set as well.
    values_->values["FirstRunDate"] = todayText();
    // The data path the user starts with is stored, so the settings dialog shows it.
    WriteString(kCommon, "DataPath", Text("DataPath"));
    if (Text("UserName").empty())
        SetText("UserName", platform::files::accountFullName());
    // Comes after UserName, because it takes over that value, whether stored before or filled in
    // just now.
    if (Text("Preparer").empty())
        SetText("Preparer", Text("UserName"));
    if (Text("PreparerCompany").empty())
        SetText("PreparerCompany", Text("Organization"));
}

std::string TAppInfoXML::Text(std::string_view key) const
{
    auto it = values_->values.find(key);
    if (it == values_->values.end())
        throw std::out_of_range("unknown setting: " + std::string(key));
    return it->second;
}

int TAppInfoXML::Int(std::string_view key) const
{
    std::optional<long long> v = parseInteger(Text(key));
    // Text that is no integer reads as 0, which can happen after SetText has put free text under a
    // numeric key.
    return v ? static_cast<int>(*v) : 0;
}

bool TAppInfoXML::Bool(std::string_view key) const { return Int(key) != 0; }

double TAppInfoXML::Float(std::string_view key) const { return parseFloat(Text(key)).value_or(0.0); }

void TAppInfoXML::SetText(std::string_view key, std::string_view value)
{
    // Looked up first, so an unknown key throws before operator[] could add it to the map.
    const Entry& e = entryFor(key);
    std::string& field = values_->values[std::string(key)];
    if (field == value)
        return;
    // The copy changes even when the disk refuses the save: WriteString keeps a file error to
    // itself, and the tree holds the new value too.
    field = value;
    WriteString(e.section, e.key, value, e.section == kRootName);
}

void TAppInfoXML::SetInt(std::string_view key, int value) { SetText(key, std::to_string(value)); }

void TAppInfoXML::SetBool(std::string_view key, bool value) { SetText(key, value ? "1" : "0"); }

void TAppInfoXML::SetFloat(std::string_view key, double value) { SetText(key, SettingsFloatText(value)); }

void InitializeSettings()
{
    AppDataPath = platform::files::appDataFolder();
    DocumentsFolder = AppDataPath / "Data";
    // DocumentsFolder was built from the empty path above, so it is set again here. In this case
    // settings and documents share one folder, without a Data subfolder.
    if (AppDataPath.empty()) {
        // No per-user folder: fall back to the current folder, as the original fell back to its own.
        std::error_code ec;
        AppDataPath = fs::current_path(ec);
        DocumentsFolder = AppDataPath;
    }
    SettingsFileName = AppDataPath / "Tallyra.xml";
    // What saves killed in an earlier run left beside the settings and the documents.
    platform::files::removeStaleSaveTemporaries(AppDataPath);
    platform::files::removeStaleSaveTemporaries(DocumentsFolder);
    AppInfo = std::make_unique<TAppInfoXML>(SettingsFileName, AppDataPath, TAppInfoXML::StartSave::Held);
    ScheduleFileWriter = std::make_unique<TQLedgerFileReadWrite>();
    LoadAccountFromSettings();
}

TDateTime TodayDate() { return platform::calendar::today(); }

// Counted from 15 December 2024, method 1 gives the 16th, method 2 gives 1 December 2024 and
// method 3 gives 1 January 2025. December needs its own branch because month + 1 would be 13. Day
// 1 exists in each month, which is why encodeDate's optional is dereferenced without a test.
TDateTime StartDateOfMethod(int method, TDateTime today)
{
    const platform::text::CivilDate d = platform::text::decodeDate(today);
    switch (method) {
    case 0: return today;
    case 1: return today + 1;
    case 2: return *platform::text::encodeDate(d.year, d.month, 1);
    case 3: return d.month == 12 ? *platform::text::encodeDate(d.year + 1, 1, 1)
                                 : *platform::text::encodeDate(d.year, d.month + 1, 1);
    // 0 means no date; AssumedStartDate() answers today for it.
    default: return 0;
    }
}

std::string SettingsDateText(TDateTime date)
{
    const platform::text::CivilDate d = platform::text::decodeDate(date);
    // Three ints at their widest take 11 characters each; with two slashes and the terminator that
    // makes 36, so 40 is enough.
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.month, d.day, d.year);
    return text;
}

std::optional<TDateTime> SettingsDateValue(std::string_view text)
{
    int month = 0, day = 0, year = 0;
    char tail = 0;
    // The trailing %c catches anything after the year: "12/31/2024" converts three fields and
    // passes, "12/31/2024x" converts four and "12/31" two, and both are refused. A two-digit year
    // is taken as it stands, so "5/1/24" means the year 24. Month and day are not checked here;
    // encodeDate's answer is passed on.
    if (std::sscanf(std::string(text).c_str(), "%d/%d/%d%c", &month, &day, &year, &tail) != 3 || year < 1 ||
        year > 9999)
        return std::nullopt;
    return platform::text::encodeDate(year, month, day);
}

TDateTime AssumedStartDate()
{
    // The test for more than 0 covers a store whose method gave no date.
    if (AppInfo && AppInfo->AssumedStartDate() > 0)
        return AppInfo->AssumedStartDate();
    return TodayDate();
}

void FinalizeSettings()
{
    ScheduleFileWriter.reset();
    if (!AppInfo)
        return;
    // Must come before the count. While the start is still held, SetInt would change memory alone,
    // and reset() would drop both it and the start's values, because the destructor saves nothing.
    AppInfo->FinishStart();
    AppInfo->SetInt("RunTimes", CountedOnceMore(AppInfo->Int("RunTimes")));
    AppInfo.reset();
}
