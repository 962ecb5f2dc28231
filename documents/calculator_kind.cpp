#include "documents/calculator_kind.h"

#include <array>
#include <string_view>

namespace {

struct KindExtension {
    int kind;
    const char* extension;
};

// In the order tried; the first equal extension wins. The cash-flow ledger keeps two extensions of its
// own; the prompt files of the budget and net worth calculators select nothing.
constexpr std::array<KindExtension, 29> kExtensions{{
    {ckDecliningBalance, "DEC"}, {ckMACRS, "MAC"},         {ckStraightLine, "SLD"},
    {ckSumOfYears, "SUM"},       {ckIRR, "IRR"},           {ckNetPV, "NPV"},
    {ckBudget, "BDG"},           {ckNetWorth, "NWT"},      {ckPurchasePower, "PWR"},
    {ckAmericanOptions, "AOP"},  {ckEuropeanOptions, "EOP"}, {ckFVMatrix, "FVM"},
    {ckLoanMatrix, "LMX"},       {ckAnnuityMatrix, "AMX"}, {ckAmortization, "AMO"},
    {ckAnnuity, "ATY"},          {ckFVSeries, "FV"},       {ckPVSeries, "PVS"},
    {ckRentalIncome, "RNT"},     {ckCashFlowLedger, "QJ1"}, {ckCashFlowLedger, "TV5"},
    {ckBreakEven, "BRK"},        {ckGoalPlanning, "GLP"},  {ckDebtAdviser, "DR"},
    {ckLoanComparison, "LCA"},   {ckLeaseVsBuy, "LB"},     {ckRefinance, "REF"},
    {ckSimpleAmortization, "BAM"}, {ckBondWithCoupons, "BWC"},
}};

// The text after the last dot, empty when a folder separator or drive colon follows that dot (a dot
// in a folder's name is no extension). Both separators count, as names come from either system.
std::string_view extensionOf(std::string_view name)
{
    auto dot = name.find_last_of('.');
    if (dot == std::string_view::npos)
        return {};
    auto sep = name.find_last_of("\\/:");
    if (sep != std::string_view::npos && sep > dot)
        return {};
    return name.substr(dot + 1);
}

}  // namespace

int CalculatorKindFromExtension(const std::string& fileName)
{
    std::string ext(extensionOf(fileName));
    for (char& c : ext)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const auto& k : kExtensions)
        if (ext == k.extension)
            return k.kind;
    return ckNone;
}
