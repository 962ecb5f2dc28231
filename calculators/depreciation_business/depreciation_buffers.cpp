// Depreciation buffers: classic methods and the shared schedule output.
#include "calculators/depreciation_business/depreciation_buffers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/common_types.h"
#include "core/masks_unit.h"
#include "documents/record_files.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"
#include "shell/window_utils.h"

namespace fmt = platform::text;
namespace print = platform::print;

namespace {

// The caption as copied and printed: its first "&" taken out.
std::string Label(std::string text)
{
    if (auto at = text.find('&'); at != std::string::npos)
        text.erase(at, 1);
    return text;
}

std::string Tr(const char* text) { return _(text); }

const char* const kScheduleTitle = N_("Depreciation Sc&hedule");
const char* const kYear = N_("Year");
const char* const kDepreciation = N_("Depreciation");
const char* const kAdjustedBasis = N_("Adjusted Basis");

TDocumentFileHeader HeaderFor(const std::string& ext)
{
    for (const TCalculatorFileInfo& info : CalculatorFileInfoTable)
        if (info.Ext == ext)
            return {info.Name.substr(0, 16), info.MajorVersion, info.MinorVersion};
    return {ext, 2, 0};
}

bool Finite(long double v) { return std::isfinite(v); }

const print::MonospaceMetrics& Monospace()
{
    static const print::MonospaceMetrics metrics;
    return metrics;
}

print::PageSetup ReportSetup(double paperWidth)
{
    print::PageSetup setup;
    setup.paperW = paperWidth > 0 ? paperWidth : 8.5;
    setup.top = 1.0;
    setup.bottom = 1.0;
    setup.lpi = 6.0;
    return setup;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
std::string DepreciationScheduleText(const TDepreciationRows& rows)
{
    std::string out = fmt::format("%-10s %16s %16s\r\n\r\n", {Tr(kYear), Tr(kDepreciation), Tr(kAdjustedBasis)});
    for (const TDepreciationData& row : rows)
        out += fmt::format("%-10s %16.2m %16.2m\r\n", {row.YearText, row.Depreciation, row.Basis});
    return out;
}

void PrintDepreciationSchedule(print::PageWriter& w, const TDepreciationRows& rows)
{
    constexpr double kGap = 0.15, kGroupWidth = 3.5, kReserve = 0.2;
    constexpr int kLinesPerPage = 37;
    const int groups = rows.size() > 36 ? 2 : 1;
    const double spacing = std::max(0.0, (w.pageWidth() - kReserve - groups * kGroupWidth) / (groups + 1));
    auto groupX = [&](int i) { return (spacing + kGroupWidth) * i + spacing; };
    auto headings = [&] {
        w.bold(true);
        for (int i = 0; i < groups; ++i) {
            w.left(fmt::format("%5s", {Tr(kYear)}), groupX(i));
            w.left(fmt::format("%15s", {Tr(kDepreciation)}), w.x() + kGap);
            w.left(fmt::format("%15s", {Tr(kAdjustedBasis)}), w.x() + kGap);
        }
        w.bold(false);
        w.newLine(2);
    };

    w.bold(true);
    w.centre(Label(Tr(kScheduleTitle)), 4.25);
    w.bold(false);
    w.newLine(2);
    headings();
    int line = 0;
    for (std::size_t k = 0; k < rows.size(); k += groups) {
        // A page holds 37 lines below its headings, fewer when the page has no room for them.
        if (line >= kLinesPerPage || w.linesLeft() < 1) {
            w.newPage();
            headings();
            line = 0;
        }
        for (int i = 0; i < groups && k + i < rows.size(); ++i) {
            const TDepreciationData& row = rows[k + i];
            w.left(fmt::format("%5s", {row.YearText}), groupX(i));
            w.left(fmt::format("%15.2m", {row.Depreciation}), w.x() + kGap);
            w.left(fmt::format("%15.2m", {row.Basis}), w.x() + kGap);
        }
        w.newLine();
        ++line;
    }
}

// ---------------------------------------------------------------------------------------------------------
TbufClassicDep::TbufClassicDep(TClassicMethod method) : method_(method)
{
    InitTransferRec(0);
}

std::string TbufClassicDep::Section() const
{
    switch (method_) {
    case TClassicMethod::StraightLine: return "StraintLine";
    case TClassicMethod::SumOfYears: return "SumOfYears";
    case TClassicMethod::DecliningBalance: return "DeclainingBalance";
    }
    return {};
}

std::string TbufClassicDep::Extension() const
{
    switch (method_) {
    case TClassicMethod::StraightLine: return "sld";
    case TClassicMethod::SumOfYears: return "sum";
    case TClassicMethod::DecliningBalance: return "dec";
    }
    return {};
}

std::string TbufClassicDep::PromptText(Prompt p) const
{
    static const char* const straight[] = {N_("&Asset?:"), N_("Boo&k Value?:"), N_("Sal&vage Value?:"),
                                           N_("&Recovery Period? (Yrs.):"), N_("&Business Use?:"),
                                           N_("Placed &Into Service?:")};
    static const char* const years[] = {N_("&Asset?:"), N_("Book &Value?:"), N_("Salva&ge Value?:"),
                                        N_("&Recovery Period? (Yrs):"), N_("&Business Use?:"),
                                        N_("Placed &Into Service?:")};
    static const char* const declining[] = {N_("&Asset?:"), N_("&Book Value?:"), N_("Salvage &Value?:"),
                                            N_("&Recovery Period? (Yrs.):"), N_("Acceleration Percen&tage?:"),
                                            N_("Placed &Into Service?:")};
    const char* const* table = method_ == TClassicMethod::StraightLine ? straight
                               : method_ == TClassicMethod::SumOfYears ? years
                                                                       : declining;
    return Tr(table[p]);
}

void TbufClassicDep::SetData(const TClassicDepInputs& inputs)
{
    TClassicDepInputs in = inputs;
    if (in.Asset.size() > AssetWidth())
        in.Asset.resize(AssetWidth());
    takeInputs(in);
}

void TbufClassicDep::takeInputs(const TClassicDepInputs& inputs)
{
    inputs_ = inputs;
    if (!(inputs_ == calculated_))
        stale_ = true;
}

void TbufClassicDep::SetPercent(int16_t percent)
{
    TClassicDepInputs in = inputs_;
    in.Percent = percent;
    takeInputs(in);
}

void TbufClassicDep::InitTransferRec(TDateTime today)
{
    inputs_ = {};
    inputs_.DateInService = std::floor(today);
    if (method_ == TClassicMethod::DecliningBalance) {
        inputs_.Percent = 100;
        inputs_.Asset = " ";
    }
    schedule_.clear();
    stale_ = false;
}

void TbufClassicDep::Calculate()
{
    // The equations validate before they touch the list: on an error the old rows stay, still stale.
    TDepreciationRows rows;
    const TClassicDepInputs in = inputs_;
    switch (method_) {
    case TClassicMethod::StraightLine: {
        TequStraightLineDep eq;
        eq.SetInputs(in.BookValue, in.SalvageValue, in.RecoveryPeriod, in.DateInService, in.Percent, rows);
        eq.Calculate();
        break;
    }
    case TClassicMethod::SumOfYears: {
        TequSumOfYearsDep eq;
        eq.SetInputs(in.BookValue, in.SalvageValue, in.RecoveryPeriod, in.DateInService, in.Percent, rows);
        eq.Calculate();
        break;
    }
    case TClassicMethod::DecliningBalance: {
        TequDecliningBalDep eq;
        eq.SetInputs(in.BookValue, in.SalvageValue, in.RecoveryPeriod, in.DateInService, in.Percent, rows);
        eq.Calculate();
        break;
    }
    }
    schedule_ = std::move(rows);
    calculated_ = in;
    stale_ = false;
}

void TbufClassicDep::requireSchedule() const
{
    if (!Calculated())
        RaiseDepreciationError(303);
}

std::string TbufClassicDep::ClipboardText() const
{
    requireSchedule();
    const bool db = method_ == TClassicMethod::DecliningBalance;
    const std::string s = db ? "%-30s %16s\r\n" : "%-24s %16s\r\n";
    const std::string m = db ? "%-30s %16.2m\r\n" : "%-24s %16.2m\r\n";
    const std::string n = db ? "%-30s %16.2n\r\n" : "%-24s %16.2n\r\n";
    const std::string d = db ? "%-30s %15d%1s\r\n" : "%-24s %15d%1s\r\n";
    const std::string date = fmt::formatDateTime(Masks().DateFormat(true), inputs_.DateInService);
    std::string out = title_ + "\r\n\r\n";
    out += fmt::format(s, {Label(PromptText(AssetPrompt)), inputs_.Asset});
    out += fmt::format(m, {Label(PromptText(BookValuePrompt)), inputs_.BookValue});
    out += fmt::format(m, {Label(PromptText(SalvagePrompt)), inputs_.SalvageValue});
    out += fmt::format(n, {Label(PromptText(RecoveryPrompt)), static_cast<long double>(inputs_.RecoveryPeriod)});
    out += fmt::format(d, {Label(PromptText(PercentPrompt)), static_cast<long long>(inputs_.Percent), "%"});
    // The straight-line and sum-of-years texts end the date line without a line end.
    out += fmt::format(db ? s : std::string("%-24s %16s"), {Label(PromptText(DatePrompt)), date});
    out += "\r\n\r\n" + Label(Tr(kScheduleTitle)) + "\r\n\r\n";
    out += DepreciationScheduleText(schedule_);
    return out;
}

print::PageDocument TbufClassicDep::PrintPages(const TDepPrintSettings& ps) const
{
    requireSchedule();
    print::PageWriter w(ReportSetup(ps.PaperWidth), ps.Metrics ? *ps.Metrics : Monospace());
    w.font(ps.FontName, ps.FontSize);
    const double width = ReportColumnWidth(ps.FontSize);
    // Labels end and values begin at the centre of the page, 4.25 inches.
    w.clearTabs();
    w.tab(4.25 - width, print::Justify::Left, width);
    w.tab(std::nullopt, print::Justify::Right, width);
    w.setY(1.5);
    w.bold(true);
    w.centre(title_, 4.25);
    w.bold(false);
    w.newLine(2);
    const std::string date = fmt::formatDateTime(Masks().DateFormat(true), inputs_.DateInService);
    w.tabbed(fmt::format("\t%-24s\t%16s", {Label(PromptText(AssetPrompt)), inputs_.Asset}));
    w.newLine();
    w.tabbed(fmt::format("\t%-24s\t%16.2m", {Label(PromptText(BookValuePrompt)), inputs_.BookValue}));
    w.newLine();
    w.tabbed(fmt::format("\t%-24s\t%16.2m", {Label(PromptText(SalvagePrompt)), inputs_.SalvageValue}));
    w.newLine();
    w.tabbed(fmt::format("\t%-24s\t%16.2n",
                         {Label(PromptText(RecoveryPrompt)), static_cast<long double>(inputs_.RecoveryPeriod)}));
    w.newLine();
    w.tabbed(fmt::format("\t%-24s\t%15d%1s",
                         {Label(PromptText(PercentPrompt)), static_cast<long long>(inputs_.Percent), "%"}));
    w.newLine();
    w.tabbed(fmt::format("\t%-24s\t%16s", {Label(PromptText(DatePrompt)), date}));
    w.newLine();
    w.newLine(2);
    PrintDepreciationSchedule(w, schedule_);
    return w.document();
}

bool TbufClassicDep::SaveFile(const std::string& fileName) const
{
    requireSchedule();
    try {
        TTlyraFileReadWrite files;
        const TDocumentFileHeader header = HeaderFor(Extension());
        switch (method_) {
        case TClassicMethod::StraightLine: {
            TcalcSlDepTransferClass x{static_cast<double>(inputs_.BookValue), static_cast<double>(inputs_.SalvageValue),
                                      inputs_.RecoveryPeriod, inputs_.Percent, inputs_.DateInService, inputs_.Asset};
            files.SaveStraightLine(fileName, header, x, schedule_);
            break;
        }
        case TClassicMethod::SumOfYears: {
            TcalcSumofYearsTransferClass x{inputs_.BookValue, inputs_.SalvageValue, inputs_.RecoveryPeriod,
                                           inputs_.Percent, inputs_.DateInService, inputs_.Asset};
            files.SaveSumOfYears(fileName, header, x, schedule_);
            break;
        }
        case TClassicMethod::DecliningBalance: {
            TcalcDecBalTransferClass x{static_cast<double>(inputs_.BookValue), static_cast<double>(inputs_.SalvageValue),
                                       inputs_.RecoveryPeriod, inputs_.Percent, inputs_.DateInService, inputs_.Asset};
            files.SaveDeclineBalance(fileName, header, x, schedule_);
            break;
        }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

template <class X>
TClassicDepInputs InputsOf(const X& x, int16_t percent)
{
    return {x.AssetDescription, static_cast<long double>(x.BookValue), static_cast<long double>(x.SalvageValue),
            x.RecoveryPeriod, percent, x.DateInService};
}

}  // namespace

bool TbufClassicDep::LoadFile(const std::string& fileName)
{
    TTlyraFileReadWrite files;
    TDepreciationRows rows;
    TClassicDepInputs read;
    bool ok = false, xml = false;
    switch (method_) {
    case TClassicMethod::StraightLine: {
        TcalcSlDepTransferClass x;
        xml = files.LoadStraightLine(fileName, x, rows);
        if (xml || LoadStraightLineRecordFile(fileName, x)) {
            read = InputsOf(x, x.BusinessUse);
            ok = true;
        }
        break;
    }
    case TClassicMethod::SumOfYears: {
        TcalcSumofYearsTransferClass x;
        xml = files.LoadSumOfYears(fileName, x, rows);
        if (xml || LoadSumOfYearsRecordFile(fileName, x)) {
            read = InputsOf(x, x.BusinessUse);
            ok = true;
        }
        break;
    }
    case TClassicMethod::DecliningBalance: {
        TcalcDecBalTransferClass x;
        xml = files.LoadDeclineBalance(fileName, x, rows);
        if (xml || LoadDeclineBalanceRecordFile(fileName, x)) {
            read = InputsOf(x, x.AccelPct);
            ok = true;
        }
        break;
    }
    }
    // A value no calculation could have produced makes the file as unreadable as a foreign one.
    if (!ok || !Finite(read.BookValue) || !Finite(read.SalvageValue) || !std::isfinite(read.RecoveryPeriod) ||
        !std::isfinite(read.DateInService))
        RaiseDepreciationError(309);
    if (read.Asset.size() > AssetWidth())
        read.Asset.resize(AssetWidth());
    inputs_ = read;
    schedule_.clear();
    stale_ = false;
    calculated_ = read;
    // An older record holds no schedule. A document's stored rows are not trusted: its schedule is the
    // one its inputs give.
    if (xml) {
        try {
            Calculate();
        } catch (const EDepreciation&) {
            schedule_.clear();
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
std::string DepSettingsDateText(TDateTime date)
{
    if (!std::isfinite(date) || date < -693593 || date >= 2958466)
        return {};
    const fmt::CivilDate d = fmt::decodeDate(date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

bool DepSettingsDateValue(const std::string& text, TDateTime& date)
{
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) == 3) {
        if (auto v = fmt::encodeDate(y, m, d)) {
            date = *v;
            return true;
        }
        return false;
    }
    if (auto v = SettingsDateValue(text)) {
        date = *v;
        return true;
    }
    if (auto v = fmt::strToDate(text, fmt::current())) {
        date = std::floor(*v);
        return true;
    }
    return false;
}

namespace {

const char* PercentKey(TClassicMethod m)
{
    return m == TClassicMethod::DecliningBalance ? "lAccelPctText" : "lBusinessUsePctText";
}

const char* DefaultPercentKey(TClassicMethod m)
{
    return m == TClassicMethod::DecliningBalance ? "DefaultDefaultAccelPctTex" : "DefaultlDefaultBusinessUsePctText";
}

// A stored number that is not finite, or outside what the field holds, keeps the current value.
long double ReadAmount(TAppInfoXML& store, const std::string& section, const char* key, long double current)
{
    const double v = store.ReadFloat(section, key, static_cast<double>(current));
    return std::isfinite(v) ? v : current;
}

int16_t ReadShort(TAppInfoXML& store, const std::string& section, const char* key, int16_t current)
{
    const int v = store.ReadInteger(section, key, current);
    return v >= INT16_MIN && v <= INT16_MAX ? static_cast<int16_t>(v) : current;
}

}  // namespace

void TbufClassicDep::SaveLastCalc(TAppInfoXML& store) const
{
    const std::string sec = Section();
    store.WriteString(sec, "lAssetText", inputs_.Asset);
    store.WriteFloat(sec, "lBookValueText", static_cast<double>(inputs_.BookValue));
    store.WriteFloat(sec, "lSalvageValueText", static_cast<double>(inputs_.SalvageValue));
    store.WriteFloat(sec, "lRecoveryPeriodText", inputs_.RecoveryPeriod);
    store.WriteInteger(sec, PercentKey(method_), inputs_.Percent);
    store.WriteString(sec, "lDateInServiceText", DepSettingsDateText(inputs_.DateInService));
}

void TbufClassicDep::LoadLastCalc(TAppInfoXML& store)
{
    const std::string sec = Section();
    TClassicDepInputs in = inputs_;
    in.Asset = store.ReadString(sec, "lAssetText", in.Asset);
    in.BookValue = ReadAmount(store, sec, "lBookValueText", in.BookValue);
    in.SalvageValue = ReadAmount(store, sec, "lSalvageValueText", in.SalvageValue);
    const long double period = ReadAmount(store, sec, "lRecoveryPeriodText", in.RecoveryPeriod);
    if (std::fabs(period) <= 1e6)
        in.RecoveryPeriod = static_cast<float>(period);
    in.Percent = ReadShort(store, sec, PercentKey(method_), in.Percent);
    TDateTime date = in.DateInService;
    if (DepSettingsDateValue(store.ReadString(sec, "lDateInServiceText", ""), date))
        in.DateInService = date;
    SetData(in);
}

void TbufClassicDep::SaveOptions(TAppInfoXML& store) const
{
    const std::string sec = Section();
    store.WriteInteger(sec, DefaultPercentKey(method_), options_.DefaultPercent);
    store.WriteBool(sec, "DefaultLastenteredcalculation", options_.LastEnteredCalculation);
    store.WriteBool(sec, "DefaultDefaults", options_.Defaults);
    store.WriteBool(sec, "DefaultLocal", options_.Local);
    store.WriteBool(sec, "DefaultGlobal", options_.Global);
    store.WriteBool(sec, "DefaultPublishers", options_.Publishers);
}

void TbufClassicDep::LoadOptions(TAppInfoXML& store)
{
    const std::string sec = Section();
    options_.DefaultPercent = ReadShort(store, sec, DefaultPercentKey(method_), options_.DefaultPercent);
    options_.LastEnteredCalculation = store.ReadBool(sec, "DefaultLastenteredcalculation", options_.LastEnteredCalculation);
    options_.Defaults = store.ReadBool(sec, "DefaultDefaults", options_.Defaults);
    options_.Local = store.ReadBool(sec, "DefaultLocal", options_.Local);
    options_.Global = store.ReadBool(sec, "DefaultGlobal", options_.Global);
    options_.Publishers = store.ReadBool(sec, "DefaultPublishers", options_.Publishers);
}
