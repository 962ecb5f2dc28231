// The net worth statement's model, files and texts.
#include "calculators/budget/net_worth_buffer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/common_types.h"
#include "documents/record_files.h"
#include "platform/calendar.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"
#include "shell/report_classes.h"
#include "shell/start_switches.h"
#include "shell/window_utils.h"

namespace {

using G = TNetWorthGroup;
using platform::text::format;

// Holds one net worth statement as 35 amounts with their captions and turns it into totals, files,
// clipboard text and printed pages. The order of this table fixes the index of each line, and
// NetWorthSpan cuts the same order into groups, so the two must change together. Calculate takes
// the amounts into Equation and formats the three grand totals as texts in Transfer. The printed
// statement reads Equation while the window and the clipboard read those texts, so Calculate has
// to run after a change and before output. Loading works on copies and commits them only when the
// file was accepted.
const std::array<TNetWorthLine, kNetWorthLines> kLines = {{
    {"CreditCards", G::ShortTerm, N_("C&redit Cards Due?:")},
    {"OtherCharges", G::ShortTerm, N_("Other Charges &Due?:")},
    {"ShortTermLoans", G::ShortTerm, N_("Short Term Loans?:")},
    {"Taxes", G::ShortTerm, N_("&Taxes Payable?:")},
    {"OtherShortTerm", G::ShortTerm, N_("Other Short Term Obli&gations?:")},
    {"ResMortgages", G::LongTerm, N_("Residential &Mortgages?:")},
    {"InvestmentLoans", G::LongTerm, N_("&Investments Loans?:")},
    {"PersonalAssetLoans", G::LongTerm, N_("Personal Asset Loa&ns?:")},
    {"OtherLongTerm", G::LongTerm, N_("Other Long Term O&bligations?:")},
    {"CashOnHand", G::Liquid, N_("C&ash On Hand?:")},
    {"Checking", G::Liquid, N_("Chec&king Balance?:")},
    {"Savings", G::Liquid, N_("Savings Account?")},
    {"ShortTerm", G::Liquid, N_("Short Term &Deposits?:")},
    {"CashValue", G::Liquid, N_("Cash Value of Life Ins.?:")},
    {"OtherLiq", G::Liquid, N_("Other Li&quid Assets?:")},
    {"IRA", G::Retirement, N_("&IRAs?:")},
    {"Keoghs", G::Retirement, N_("Keogh Accounts?:")},
    {"EmployerPensions", G::Retirement, N_("Employer Pensions?:")},
    {"ProfitShare", G::Retirement, N_("Profit Sharing Plans?:")},
    {"OtherRetirement", G::Retirement, N_("O&ther Retirement Assets?:")},
    {"USBonds", G::Investment, N_("US Sa&vings Bonds?:")},
    {"TermDep", G::Investment, N_("Term Deposits?:")},
    {"EquitiesBonds", G::Investment, N_("Stocks && Bonds?:")},
    {"MutualFunds", G::Investment, N_("Mutual Funds?:")},
    {"RealEstate", G::Investment, N_("Real Estate?:")},
    {"LoansRec", G::Investment, N_("Loa&ns Receivable?:")},
    {"MortRec", G::Investment, N_("Mortgages Receivable?:")},
    {"Businesses", G::Investment, N_("Business Interests?:")},
    {"OtherInvstAssets", G::Investment, N_("Other Invest&ment Assets?:")},
    {"Residence", G::Personal, N_("P&rincipal Residence?:")},
    {"VacationProp", G::Personal, N_("Vacation Property?:")},
    {"Furnishings", G::Personal, N_("Furnishin&gs?:")},
    {"Art", G::Personal, N_("Art && Collectables?:")},
    {"Autos", G::Personal, N_("Automobiles?:")},
    {"OtherPerProp", G::Personal, N_("Other Personal Property?:")},
}};

const char* const kTotalLiabilities = N_("Total Liabilities:");
const char* const kNetWorthLabel = N_("Net Worth:");
const char* const kTotalAssets = N_("Total Assets:");

std::string money16(long double v) { return format("%16.2m", {v}); }

// Adds the amounts themselves and does not look at Equation, so the group totals on the clipboard
// follow Transfer even when Calculate has not run since the last change. The grand totals beside
// them are stored texts and do need it.
long double groupSum(const TcalcNetWorTransferClass& x, G group)
{
    const TNetWorthSpan s = NetWorthSpan(group);
    long double sum = 0;
    for (int k = s.first; k < s.first + s.count; ++k)
        sum += x.Amounts[static_cast<std::size_t>(k)];
    return sum;
}

// False for a NaN as well as for either infinity, so one such amount among the 35 is enough for
// LoadFile to refuse the file.
bool allFinite(const TcalcNetWorTransferClass& x)
{
    return std::all_of(x.Amounts.begin(), x.Amounts.end(), [](long double v) { return std::isfinite(v); });
}

bool isRegularFile(const std::string& name)
{
    // The overload with an error code reports a path that cannot be examined as false instead of
    // throwing, and a directory is false too. LoadPrompts relies on this, as it runs in the
    // constructor with whatever path the settings hold.
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

std::string trimmed(std::string_view s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

bool blank(std::string_view s) { return trimmed(s).empty(); }

// In capitals, as the statement's headings stand.
std::string capitals(std::string s)
{
    // The parameter is unsigned char because toupper is undefined for negative values other than
    // EOF, which a plain char above 127 can become. The change is made byte by byte.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// First name, the initial with its point, and the last name, each left out when blank.
std::string fullName(const TAccountInfo& a)
{
    std::string name = a.FName + " ";
    if (!blank(a.Initial))
        name += a.Initial + ". ";
    if (!blank(a.LName))
        name += a.LName;
    return name;
}

std::string cityLine(const TAccountInfo& a)
{
    const std::string city = trimmed(a.City), state = trimmed(a.State);
    if (!city.empty() && !state.empty())
        return city + ", " + state;
    return city.empty() ? state : city;
}

}  // namespace

const std::array<TNetWorthLine, kNetWorthLines>& NetWorthLines() { return kLines; }

// Each first index is the sum of the counts before it: 0, 5, 9, 15, 20 and 29, and 29 + 6 gives
// the 35 lines. Adding or removing a line in kLines means adjusting its group's count and the
// later first indices here; the two are kept in step by hand.
TNetWorthSpan NetWorthSpan(TNetWorthGroup group)
{
    switch (group) {
    case G::ShortTerm: return {0, 5};
    case G::LongTerm: return {5, 4};
    case G::Liquid: return {9, 6};
    case G::Retirement: return {15, 5};
    case G::Investment: return {20, 9};
    case G::Personal: return {29, 6};
    }
    return {0, 0};
}

// The comparison is exact, capitals included. The result is signed so that -1 can mean no match,
// and it must not be used as an index before that has been ruled out.
int NetWorthLineOf(std::string_view id)
{
    for (int k = 0; k < kNetWorthLines; ++k)
        if (id == kLines[static_cast<std::size_t>(k)].id)
            return k;
    return -1;
}

TNetWorthPrintSettings NetWorthPrintSettingsOf(const TAppInfoXML* store)
{
    TNetWorthPrintSettings s;
    if (store) {
        auto& st = const_cast<TAppInfoXML&>(*store);
        s.FontName = st.ReadString("Printer", "PrinterFontName", s.FontName);
        // Keeps the size between 4 and 72 whatever the store holds: 0 becomes 4 and 100 becomes
        // 72. The same size later sets the column width in Statement.
        s.FontSize = std::clamp(st.ReadInteger("Printer", "PrinterFontSize", s.FontSize), 4, 72);
        s.Preparer = st.Text("Preparer");
    }
    return s;
}

// ---------------------------------------------------------------------------------------------------------
TbufNetWorth::TbufNetWorth(TAppInfoXML* store) : store_(store)
{
    // The order matters. ReadOptions needs the option defaults as its fallback values, and
    // LoadPrompts needs the prompt file path that ReadOptions brings in. The publisher defaults
    // come before the prompts because a prompt file replaces the captions they set.
    SetPublisherDefaults();
    SetOptionDefaults();
    ReadOptions();
    LoadPrompts();
    PrintAccountInfo = false;
}

TbufNetWorth::TbufNetWorth() : TbufNetWorth(AppInfo.get()) {}

void TbufNetWorth::SetPublisherDefaults()
{
    const std::string zero = money16(0);
    // The six entries stand in the order of TNetWorthResult, a label followed by its text;
    // Calculate and SetAmounts reach the texts by those indices.
    Transfer.Results = {_(kTotalLiabilities), zero, _(kNetWorthLabel), zero, _(kTotalAssets), zero};
    for (int k = 0; k < kNetWorthLines; ++k) {
        const auto i = static_cast<std::size_t>(k);
        Transfer.Captions[i] = ShortString(_(kLines[i].prompt), kTextWidth);
        Transfer.Amounts[i] = 0;
    }
    Equation = TequNetWorth{};
}

void TbufNetWorth::SetOptionDefaults()
{
    Options = TcalcNetWorOptionsTransferClass{};
    Options.PromptFileCaption = _("&Prompt File Path:");
}

void TbufNetWorth::LoadPrompts()
{
    if (isRegularFile(Options.DefaultPromptFileText)) {
        try {
            LoadPromptFile(Options.DefaultPromptFileText);
        } catch (const std::exception&) {
            // A start-up prompt file that is not one leaves the built-in prompts; the user did not ask now.
        }
        // The first retirement prompt serves as the sign that prompts are held. A failed load
        // leaves Prompts unchanged, so an empty entry leads to the built-in prompts below, while
        // prompts loaded earlier are kept.
        if (!Prompts.Prompts[static_cast<std::size_t>(NetWorthSpan(G::Retirement).first)].empty())
            return;
    }
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        const std::string prompt = _(kLines[i].prompt);
        Prompts.PromptLabels[i] = ShortString(prompt, kTextWidth);
        Prompts.Prompts[i] = ShortString(prompt, kPromptWidth);
    }
}

// SetPrompts alone changes no caption, so this has to follow it when new prompts should show
// beside the amounts.
void TbufNetWorth::PromptsToCaptions()
{
    for (std::size_t i = 0; i < kLines.size(); ++i)
        Transfer.Captions[i] = Prompts.Prompts[i];
}

void TbufNetWorth::SetAmounts(const TcalcNetWorTransferClass& from)
{
    Transfer.Amounts = from.Amounts;
    // Indices 1, 3 and 5 are the money texts; 0, 2 and 4 are the labels, which are left as they
    // are.
    for (int r : {nwTotalLiabilities, nwNetWorth, nwTotalAssets})
        Transfer.Results[static_cast<std::size_t>(r)] = ShortString(from.Results[static_cast<std::size_t>(r)], kTextWidth);
}

void TbufNetWorth::GetAmounts(TcalcNetWorTransferClass& to) const
{
    to.Amounts = Transfer.Amounts;
    to.Results = Transfer.Results;
}

void TbufNetWorth::GetCaptions(TcalcNetWorTransferClass& to) const
{
    to.Results = Transfer.Results;
    to.Captions = Transfer.Captions;
}

void TbufNetWorth::SetPrompts(const TcalcNetWorthPromptsTransferClass& from)
{
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        Prompts.PromptLabels[i] = ShortString(from.PromptLabels[i], kTextWidth);
        Prompts.Prompts[i] = ShortString(from.Prompts[i], kPromptWidth);
    }
}

void TbufNetWorth::SetOptions(const TcalcNetWorOptionsTransferClass& from)
{
    Options = from;
    Options.PromptFileCaption = ShortString(Options.PromptFileCaption, kTextWidth);
    Options.DefaultPromptFileText = ShortString(Options.DefaultPromptFileText, kTextWidth);
}

void TbufNetWorth::ReadOptions()
{
    if (!store_)
        return;
    Options.DefaultPromptFileText =
        ShortString(store_->ReadString(kSection, "DefaultPromptFileText", Options.DefaultPromptFileText), kTextWidth);
    TStartSwitches s = StartSwitchesOf(Options);
    ReadStartSwitches(*store_, kSection, s);
    SetStartSwitches(Options, s);
}

void TbufNetWorth::WriteOptions() const
{
    if (!store_)
        return;
    store_->WriteString(kSection, "DefaultPromptFileText", Options.DefaultPromptFileText);
    WriteStartSwitches(*store_, kSection, StartSwitchesOf(Options));
}

void TbufNetWorth::Calculate()
{
    // The totals live twice from here on: as numbers in Equation for the printed statement, and as
    // padded texts in Transfer for the window, the clipboard and the saved document.
    Equation.Calculate(Transfer.Amounts);
    Transfer.Results[nwTotalAssets] = money16(Equation.TotalAssets);
    Transfer.Results[nwTotalLiabilities] = money16(Equation.TotalLiabilities);
    Transfer.Results[nwNetWorth] = money16(Equation.NetWorth);
}

// ---- files ----
void TbufNetWorth::SaveFile(const std::string& fileName) { files_.SaveNetWorth(fileName, Prompts, Transfer); }

void TbufNetWorth::LoadFile(const std::string& fileName)
{
    TcalcNetWorthPromptsTransferClass prompts = Prompts;
    TcalcNetWorTransferClass xfer = Transfer;
    // XML is tried first and the record form only when that fails. The record form is given no
    // prompts, so Prompts keeps its value for such a file.
    const bool read = files_.LoadNetWorth(fileName, prompts, xfer) || LoadNetWorthRecordFile(fileName, xfer);
    // An amount that is not a number would spread through every total: such a file is not a statement.
    if (!read || !allFinite(xfer))
        RaiseGeneralBusinessError(601);
    // Equation still has the totals of the earlier statement after this, so Calculate must run
    // before Statement is called.
    Prompts = std::move(prompts);
    Transfer = std::move(xfer);
}

void TbufNetWorth::SavePromptFile(const std::string& fileName) { files_.SaveNetWorthPrompts(fileName, Prompts); }

void TbufNetWorth::LoadPromptFile(const std::string& fileName)
{
    TcalcNetWorthPromptsTransferClass prompts = Prompts;
    TcalcNetWorTransferClass xfer = Transfer;
    if (!files_.LoadNetWorthPrompts(fileName, prompts, xfer) &&
        !LoadNetWorthPromptRecordFile(fileName, prompts, xfer))
        RaiseGeneralBusinessError(601);
    Prompts = std::move(prompts);
    // Of the scratch statement only the captions are taken; the amounts and totals held stay,
    // whatever the reader did to the rest of the copy.
    Transfer.Captions = xfer.Captions;
}

// ---- clipboard ----
std::string TbufNetWorth::ClipboardText() const
{
    const auto& x = Transfer;
    auto p = [&](int k) { return DeleteChar('&', x.Captions[static_cast<std::size_t>(k)]); };
    auto a = [&](int k) { return x.Amounts[static_cast<std::size_t>(k)]; };
    // One half of a row: the caption in 25 characters, a space, the amount in 16. The tail decides
    // whether a second half follows after a tab or the row ends.
    auto cell = [&](int k, const char* tail) { return format(std::string("%-25s %16.2m") + tail, {p(k), a(k)}); };
    const int ret = NetWorthSpan(G::Retirement).first, liq = NetWorthSpan(G::Liquid).first;
    const int inv = NetWorthSpan(G::Investment).first, per = NetWorthSpan(G::Personal).first;

    std::string t = Title + "\r\n\r\n" + _("Assets") + "\r\n\r\n";
    for (int i = 0; i < 5; ++i)
        t += cell(ret + i, "\t") + cell(liq + i, "\r\n");
    // The sixth liquid line has no retirement line beside it; the empty cell before it has the
    // same 25 + 1 + 16 characters, which keeps it in the right-hand column.
    t += format("%-25s %16s\t", {"", ""}) + cell(liq + 5, "\r\n\r\n");
    t += format("%-25s %16.2m\t", {_("TOTAL RETIREMENT ASSETS:"), groupSum(x, G::Retirement)});
    t += format("%-25s %16.2m\r\n\r\n", {_("TOTAL LIQUID ASSETS:"), groupSum(x, G::Liquid)});
    for (int i = 0; i < 6; ++i)
        t += cell(inv + i, "\t") + cell(per + i, "\r\n");
    for (int i = 6; i < 9; ++i)
        t += cell(inv + i, "\r\n");
    t += format("%-25s %16.2m\t", {_("TOTAL INVESTMENT ASSETS"), groupSum(x, G::Investment)});
    t += format("%-25s %16.2m\r\n\r\n", {_("TOTAL PERSONAL ASSETS:"), groupSum(x, G::Personal)});
    t += format("%-25s %16s\r\n\r\n",
                {capitals(DeleteChar('&', x.Results[nwTotalAssetsLabel])), x.Results[nwTotalAssets]});
    t += std::string(_("Liabilities")) + "\r\n\r\n";
    for (int k = 0; k < 9; ++k)
        t += format(k < 8 ? "%-30s %16.2m\r\n" : "%-30s %16.2m\r\n\r\n", {p(k), a(k)});
    t += format("%-30s %16s\r\n\r\n",
                {DeleteChar('&', x.Results[nwTotalLiabilitiesLabel]), x.Results[nwTotalLiabilities]});
    t += format("%-30s %16s", {DeleteChar('&', x.Results[nwNetWorthLabel]), x.Results[nwNetWorth]});
    return t;
}

// ---- printed statement ----
platform::print::PageDocument TbufNetWorth::Statement(const TNetWorthPrintSettings& s) const
{
    using platform::print::Justify;
    platform::print::MonospaceMetrics monospace;
    platform::print::PageSetup setup;
    setup.lpi = 6;
    setup.bottom = 0.5;
    platform::print::PageWriter w(setup, s.Metrics ? *s.Metrics : monospace);
    const TAccountInfo& account = s.Account ? *s.Account : AccountInfo();
    auto money = [](long double v) { return format("%m", {v}); };

    // Step 1: the font and the two columns of the account block, either side of the page's middle.
    w.font(s.FontName, s.FontSize);
    const double width = ReportColumnWidth(s.FontSize);
    w.clearTabs();
    // The first column starts one width left of 4.25 and so ends there: a width of 3 puts it from
    // 1.25 to 4.25.
    w.tab(4.25 - width, Justify::Left, width);
    w.tab(std::nullopt, Justify::Right, width);

    // The title page.
    w.setY(1.5);
    w.bold(true);
    w.underline(true);
    w.centre(Title, 4.25);
    w.underline(false);
    w.bold(false);
    w.setY(8.5);
    if (PrintAccountInfo) {
        auto line = [&](const std::string& label, const std::string& value) {
            // Label and value share one tab stop. 18 + 1 + 30 makes 49 characters, so in a
            // monospaced font the values end at the same place.
            w.tabbed(format("\t%-18s %30s", {label, value}));
            w.newLine();
        };
        line(_("Prepared For:"), trimmed(fullName(account)));
        if (!blank(account.Business))
            line(_("Business:"), account.Business);
        if (!blank(account.Adrs1))
            line(_("Address:"), account.Adrs1);
        if (!blank(account.Adrs2))
            line(" ", account.Adrs2);
        line(" ", cityLine(account));
        if (!blank(account.Zip))
            line(" ", account.Zip);
        if (!blank(account.Country))
            line(" ", account.Country);
        if (PhoneHasDigits(account.Phone1))
            line(DeleteChar('&', _("P&hone 1:")), account.Phone1);
        if (PhoneHasDigits(account.Phone2))
            line(_("Phone 2:"), account.Phone2);
        if (!blank(account.Extn))
            line(DeleteChar('&', _("E&xt:")), account.Extn);
        // The preparer's line ends the page without a line feed of its own, so that a full block does not
        // push an empty page in before the statement.
        w.newLine(2);
        w.tabbed(format("\t%-18s %30s", {_("Prepared By:"), s.Preparer}));
    }

    // The statement page's header, printed once.
    w.newPage();
    w.home();
    w.left(std::string(_("Prepared For:")) + " " + fullName(account), 0.3);
    w.right(std::string(_("Prepared By:")) + " " + s.Preparer, 7.8);
    w.newLine(3);
    w.bold(true);
    w.left(PreparedOnText(s.Today ? s.Today : platform::calendar::today()), 0.3);
    w.underline(true);
    w.centre(Title, 4.25);
    w.underline(false);
    w.right(format("%s %d", {_("Page "), w.page()}), 7.8);
    w.bold(false);
    w.newLine(2);

    auto lines = [&](G group) {
        const TNetWorthSpan span = NetWorthSpan(group);
        for (int k = span.first; k < span.first + span.count; ++k) {
            const auto i = static_cast<std::size_t>(k);
            // "C&redit Cards Due?:" prints as "Credit Cards Due:".
            w.left(DeleteChar('?', DeleteChar('&', Transfer.Captions[i])), 1.5);
            w.right(money(Transfer.Amounts[i]), 5.5);
            w.newLine();
        }
    };
    // With below set, the amount moves down a line beneath its label; only the investment total
    // asks for this.
    auto total = [&](const char* label, long double value, bool below) {
        w.left(_(label), 2.5);
        if (below)
            w.newLine();
        w.right(money(value), 7.8);
        w.newLine(2);
    };
    auto heading = [&](const char* text) {
        w.bold(true);
        w.left(capitals(_(text)), 1.0);
        w.newLine();
        w.bold(false);
    };

    w.newLine();
    heading(N_("Assets"));
    // The printed order is not the amount order. Each call looks up its own span, so a group can
    // be moved here together with its total, which comes from Equation.
    lines(G::Retirement);
    total(N_("TOTAL RETIREMENT ASSETS"), Equation.RetirementAssets, false);
    lines(G::Investment);
    total(N_("TOTAL INVESTMENT ASSETS"), Equation.InvestmentAssets, true);
    lines(G::Liquid);
    total(N_("TOTAL LIQUID ASSETS"), Equation.LiquidAssets, false);
    lines(G::Personal);
    total(N_("TOTAL PERSONAL ASSETS"), Equation.PersonalAssets, false);
    w.bold(true);
    w.right(_("TOTAL ASSETS"), 5.5);
    w.right(money(Equation.TotalAssets), 7.8);
    w.newLine(3);
    w.bold(false);

    heading(N_("Liabilities"));
    lines(G::ShortTerm);
    total(N_("TOTAL SHORT TERM LIABILITIES"), Equation.ShortTermLiabilities, false);
    lines(G::LongTerm);
    total(N_("TOTAL LONG TERM LIABILITIES"), Equation.LongTermLiabilities, false);
    w.bold(true);
    w.right(_("TOTAL LIABILITIES"), 5.5);
    w.right(money(Equation.TotalLiabilities), 7.8);
    w.newLine();
    w.right(_("NET WORTH"), 5.5);
    w.right(money(Equation.NetWorth), 7.8);
    w.bold(false);
    return w.document();
}
