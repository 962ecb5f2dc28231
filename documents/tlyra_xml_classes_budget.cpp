/*
 * Saves and loads two kinds of XML document, a household budget and a net worth statement, each
 * either in full or with its prompts alone. Tables of element names drive the work: a template
 * walks a table and passes each name with its matching array slot to a writer or a reader, so a
 * table's order fixes both the file layout and the array indexes. The prompt-only files share the
 * root name of the full ones. Full loads read into copies and assign them at the end.
 */
#include <cmath>

#include "documents/document_fields.h"
#include "documents/document_frame.h"
#include "documents/tlyra_xml_classes.h"

using docfields::ReadFailure;

namespace {

// ---------------------------------------------------------------------------------------------------
// Budget

// The prompt element of each budget line, in line order.
const char* const kBudgetPrompts[kBudgetLineCount] = {
    "SaleriesPrmptText", "PensionsPrmptText", "InterestIncPrmptText", "RealEstatePrmptText", "OtherIncPrmptText",
    "LoanAdvancesPrmptText", "MortRentPmtPrmptText", "PropTaxesPrmptText", "HouseInsPrmptText",
    "UtilitiesPrmptText", "TelePrmptText", "HouseMaintenancePrmptText", "FurniturePrmptText", "CarPmtsPrmptText",
    "GasPrmptText", "CarInsLicensePrmptText", "CarRepairsPrmptText", "OtherTransPrmptText", "MedsPrmptText",
    "DocDentistFeesPrmptText", "PersonalGroomPrmptText", "HealthInsPrmptText", "GroceriesPrmptText",
    "RestaurantsPrmptText", "ClothesPrmptText", "VacationsPrmptText", "ClubsPrmptText", "EntertainmentPrmptText",
    "EntertainingPrmptText", "EducationPrmptText", "BabysittingPrmptText", "LifeInsPrmptText", "LoanPmtsPrmptText",
    "CharityPrmptText", "VisesPrmptText", "MiscPrmptText", "InvestmentsPrmptText"};

// The 52 children of one month in their order: a leading '$' marks the three texts.
const char* const kMonthElements[kBudgetMonthTextCount + kBudgetMonthAmountCount] = {
    "$TotalMonExpText", "MortRentPmt", "PropTaxes", "HouseIns", "Utilities", "Tele", "HouseMaintenance",
    "Furniture", "CarPmts", "Gas", "CarInsLicense", "CarRepairs", "OtherTrans", "HealthIns", "Meds",
    "DocDentistFees", "PersonalGroom", "Groceries", "Restaurants", "Clothes", "Vacations", "Clubs",
    "Entertainment", "Entertaining", "Education", "Babysitting", "LifeIns", "LoanPmts", "Charity", "Vises", "Misc",
    "Investments", "$TotalMonIncText", "$SurplusDeficitText", "Saleries", "Pensions", "InterestInc",
    "RealEstateInc", "OtherInc", "LoanAdvances", "IncomeTotal", "IncomeSummary", "ShelterTotal", "TransportTotal",
    "PersonalCareTotal", "FoodTotal", "RecreationTotal", "OtherExpensesTotal", "OtherExpenseSummary",
    "ExpMonTotal", "ExpenseSummary", "DiffTotal"};

// Runs one month through the io object; the table alone decides which of the month's two arrays an
// element belongs to.
template <class IO, class M>
void monthFields(IO& io, M& month)
{
    // Two counters, because texts and amounts sit in separate arrays but are interleaved in the
    // file. "$TotalMonExpText" takes Texts[0], "MortRentPmt" takes Amounts[0], and "Saleries",
    // with 31 amounts before it, takes Amounts[31]. Inserting a name in the table therefore shifts
    // the index of each later one of its kind.
    int text = 0, amount = 0;
    for (const char* name : kMonthElements) {
        // The '$' is only a marker in the table; name + 1 drops it, so the file holds
        // "TotalMonExpText".
        if (name[0] == '$')
            io.text(name + 1, month.Texts[text++], 18);
        else
            io.num(name, month.Amounts[amount++]);
    }
}

template <class IO, class H>
void promptFields(IO& io, H& header)
{
    // Prompt indexes are not amount indexes. Prompts begin with the income lines and the months
    // with the expenses: "SaleriesPrmptText" is prompt 0, while the "Saleries" amount is number
    // 31.
    for (int k = 0; k < kBudgetLineCount; ++k)
        io.text(kBudgetPrompts[k], header.Prompts[k], 30);
}

void writeMonths(pugi::xml_node root, const char* table, const TBudgetMonths& months)
{
    // Fewer than twelve months would make the loop below read past the end. Of a longer list only
    // the first twelve are written. The exception leaves SaveBudget before it reaches FinishSave.
    if (months.size() < kBudgetMonthCount)
        throw EDocumentError(2, "A budget holds twelve months.");
    auto list = root.append_child(table);
    for (int i = 0; i < kBudgetMonthCount; ++i) {
        // Each month becomes one IncomeAndExpenses element; nothing in it names the month, so its
        // position is what identifies it.
        docfields::Writer w(list.append_child("IncomeAndExpenses"));
        monthFields(w, months[i]);
    }
}

// A budget is its two tables of twelve months each: a file without them (a prompt file) is none, and an
// amount that is no number would total into every report.
void readMonths(pugi::xml_node root, const char* table, const platform::text::FormatSettings& format, TBudgetMonths& months)
{
    // pugixml returns a null node for a missing child, and that node tests false.
    const pugi::xml_node list = root.child(table);
    if (!list)
        throw ReadFailure{};
    // Makes slots 0 to 11 valid whatever length the caller's list had, before they are filled by
    // index.
    months.resize(kBudgetMonthCount);
    std::size_t i = 0;
    for (auto item : list.children("IncomeAndExpenses")) {
        // A thirteenth element is refused here, with i at 12, before months[12] could be touched.
        if (i >= kBudgetMonthCount)
            throw ReadFailure{};
        docfields::Reader r(item, format);
        monthFields(r, months[i]);
        // Refuses NaN and both infinities in the month's amounts, the totals included; the three
        // texts are not examined.
        for (long double v : months[i].Amounts)
            if (!std::isfinite(v))
                throw ReadFailure{};
        ++i;
    }
    // Too few months are refused as well: eleven elements leave i at 11.
    if (i != kBudgetMonthCount)
        throw ReadFailure{};
}

}  // namespace

void TTlyraFileReadWrite::SaveBudget(const std::string& fileName, const TBudgetFileHeader& header,
                                     const TBudgetMonths& projected, const TBudgetMonths& actual)
{
    auto root = BeginSaveAs("Budget", header);
    docfields::Writer w(root);
    promptFields(w, header);
    // The account comes from the object's own account_ rather than from an argument.
    WritePreparedFor(root, *account_);
    writeMonths(root, "ProMonthlyBudgets", projected);
    writeMonths(root, "ActMonthlyBudgets", actual);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadBudget(const std::string& fileName, TBudgetFileHeader& header,
                                     TBudgetMonths& projected, TBudgetMonths& actual)
{
    return LoadOwnDocument(fileName, "Budget", budgetDoc_, [&](pugi::xml_node root) {
        TBudgetFileHeader readHeader = header;
        docfields::Reader r(root, format_);
        promptFields(r, readHeader);
        // Both tables are read into copies, so a fault in the second one cannot leave the caller
        // with a new projected table beside an old actual one.
        TBudgetMonths readProjected = projected, readActual = actual;
        readMonths(root, "ProMonthlyBudgets", format_, readProjected);
        readMonths(root, "ActMonthlyBudgets", format_, readActual);
        header = std::move(readHeader);
        projected = std::move(readProjected);
        actual = std::move(readActual);
    });
}

void TTlyraFileReadWrite::SaveBudgetPrompts(const std::string& fileName, const TBudgetFileHeader& header)
{
    // Same root name as a full budget but without the month tables, which is why LoadBudget
    // refuses such a file while LoadBudgetPrompts can read prompts from either kind.
    auto root = BeginSaveAs("Budget", header);
    docfields::Writer w(root);
    promptFields(w, header);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadBudgetPrompts(const std::string& fileName, TBudgetFileHeader& header)
{
    return LoadChecked(fileName, "Budget", docframe::kBudget, [&](pugi::xml_node root) {
        // promptFields is a template and cannot be passed as a value without fixing its types; the
        // generic lambda lets readInto supply them.
        docfields::readInto(root, format_, header, [](auto& io, auto& h) { promptFields(io, h); });
    });
}

// ---------------------------------------------------------------------------------------------------
// Net worth

namespace {

// One statement line's three elements.
struct NetWorthLine {
    // Each name is spelled out because the three do not always share a stem or a case: one line
    // uses "CashOnHandPrmtText", and "IRAValue" and "ArtValue" have a capital V where the other
    // amounts end in "value". XML names are case sensitive.
    const char* prompt;
    const char* caption;
    const char* amount;
};

// The position in this table is the index into Prompts, Captions and Amounts, and the section
// bounds below count on it.
const NetWorthLine kNetWorthLines[kNetWorthLineCount] = {
    {"CreditCardsPrmptText", "CreditCardsText", "CreditCardsvalue"},
    {"OtherChargesPrmptText", "OtherChargesText", "OtherChargesvalue"},
    {"ShortTermLoansPrmptText", "ShortTermLoansText", "ShortTermLoansvalue"},
    {"TaxesPrmptText", "TaxesText", "Taxesvalue"},
    {"OtherShortTermPrmptText", "OtherShortTermText", "OtherShortTermvalue"},
    {"ResMortgagesPrmptText", "ResMortgagesText", "ResMortgagesvalue"},
    {"InvestmentLoansPrmptText", "InvestmentLoansText", "InvestmentLoansvalue"},
    {"PersonalAssetLoansPrmptText", "PersonalAssetLoansText", "PersonalAssetLoansvalue"},
    {"OtherLongTermPrmptText", "OtherLongTermText", "OtherLongTermvalue"},
    {"CashOnHandPrmtText", "CashOnHandText", "CashOnHandvalue"},
    {"CheckingPrmptText", "CheckingText", "Checkingvalue"},
    {"SavingsPrmptText", "SavingsText", "Savingsvalue"},
    {"ShortTermPrmptText", "ShortTermText", "ShortTermvalue"},
    {"CashValuePrmptText", "CashValueText", "CashValuevalue"},
    {"OtherLiqPrmptText", "OtherLiqText", "OtherLiqvalue"},
    {"IRAPrmptText", "IRAText", "IRAValue"},
    {"KeoghsPrmptText", "KeoghsText", "Keoghsvalue"},
    {"EmployerPensionsPrmptText", "EmployerPensionsText", "EmployerPensionsvalue"},
    {"ProfitSharePrmptText", "ProfitShareText", "ProfitSharevalue"},
    {"OtherRetirementPrmptText", "OtherRetirementText", "OtherRetirementvalue"},
    {"USBondsPrmptText", "USBondsText", "USBondsvalue"},
    {"TermDepPrmptText", "TermDepText", "TermDepvalue"},
    {"EquitiesBondsPrmptText", "EquitiesBondsText", "EquitiesBondsvalue"},
    {"MutualFundsPrmptText", "MutualFundsText", "MutualFundsvalue"},
    {"RealEstatePrmptText", "RealEstateText", "RealEstatevalue"},
    {"LoansRecPrmptText", "LoansRecText", "LoansRecvalue"},
    {"MortRecPrmptText", "MortRecText", "MortRecvalue"},
    {"BusinessesPrmptText", "BusinessesText", "Businessesvalue"},
    {"OtherInvestmentAssetsPrmptText", "OtherInvstAssetsText", "OtherInvstAssetsvalue"},
    {"ResidencePrmptText", "ResidenceText", "Residencevalue"},
    {"VacationPropPrmptText", "VacationPropText", "VacationPropvalue"},
    {"FurnishingsPrmptText", "FurnishingsText", "Furnishingsvalue"},
    {"ArtPrmptText", "ArtText", "ArtValue"},
    {"AutosPrmptText", "AutosText", "Autosvalue"},
    {"OtherPerPropPrmptText", "OtherPerPropText", "OtherPerPropvalue"},
};

// The order matters: netWorthFields writes the first four ahead of the liabilities and the last
// two after them.
const char* const kNetWorthResults[kNetWorthResultCount] = {
    "TotalLiabilitiesText", "strTotalLiabilitiesText", "NetWorthText", "strNetWorthText", "TotalAssetsText",
    "StrTotalAssetsText"};

// The statement's sections: liabilities 1 to 9, then the asset groups.
struct LineGroup {
    // Zero-based line indexes, both ends included.
    int first, last;
};
const LineGroup kNetWorthGroups[] = {{0, 8}, {9, 14}, {15, 19}, {20, 28}, {29, 34}};

template <class IO, class P>
void netWorthPromptFields(IO& io, P& prompts)
{
    for (int k = 0; k < kNetWorthLineCount; ++k)
        io.text(kNetWorthLines[k].prompt, prompts.Prompts[k], 40);
}

template <class IO, class X>
void netWorthFields(IO& io, X& x)
{
    auto group = [&](const LineGroup& g) {
        // Within a group all captions come before all amounts: for {9, 14} that is six captions,
        // then six amounts.
        for (int k = g.first; k <= g.last; ++k)
            io.text(kNetWorthLines[k].caption, x.Captions[k], 255);
        for (int k = g.first; k <= g.last; ++k)
            io.num(kNetWorthLines[k].amount, x.Amounts[k]);
    };
    // Results 0 to 3 open the statement, the liabilities follow, then results 4 and 5, then the
    // four asset groups.
    for (int i = 0; i < 4; ++i)
        io.text(kNetWorthResults[i], x.Results[i], 255);
    group(kNetWorthGroups[0]);
    io.text(kNetWorthResults[4], x.Results[4], 255);
    io.text(kNetWorthResults[5], x.Results[5], 255);
    for (int g = 1; g < 5; ++g)
        group(kNetWorthGroups[g]);
}

}  // namespace

void TTlyraFileReadWrite::SaveNetWorth(const std::string& fileName, const TcalcNetWorthPromptsTransferClass& prompts,
                                       const TcalcNetWorTransferClass& xfer)
{
    auto root = BeginSave("NetWorth", docframe::kNetWorth);
    docfields::Writer w(root);
    netWorthPromptFields(w, prompts);
    netWorthFields(w, xfer);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadNetWorth(const std::string& fileName, TcalcNetWorthPromptsTransferClass& prompts,
                                       TcalcNetWorTransferClass& xfer)
{
    return LoadChecked(fileName, "NetWorth", docframe::kNetWorth, [&](pugi::xml_node root) {
        // Copies again, so prompts and figures reach the caller together or not at all.
        TcalcNetWorthPromptsTransferClass readPrompts = prompts;
        TcalcNetWorTransferClass readXfer = xfer;
        docfields::Reader r(root, format_);
        netWorthPromptFields(r, readPrompts);
        netWorthFields(r, readXfer);
        prompts = std::move(readPrompts);
        xfer = std::move(readXfer);
    });
}

void TTlyraFileReadWrite::SaveNetWorthPrompts(const std::string& fileName,
                                              const TcalcNetWorthPromptsTransferClass& prompts)
{
    // Uses the root name and version constant of a full statement, so LoadNetWorthPrompts, which
    // looks only at the prompt elements, can read both kinds of file.
    auto root = BeginSave("NetWorth", docframe::kNetWorth);
    docfields::Writer w(root);
    netWorthPromptFields(w, prompts);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadNetWorthPrompts(const std::string& fileName, TcalcNetWorthPromptsTransferClass& prompts,
                                              TcalcNetWorTransferClass& xfer)
{
    return LoadChecked(fileName, "NetWorth", docframe::kNetWorth, [&](pugi::xml_node root) {
        for (int k = 0; k < kNetWorthLineCount; ++k) {
            // A missing element gives an empty string in pugixml, not an error.
            std::string text = root.child(kNetWorthLines[k].prompt).text().get();
            // One prompt text feeds three places: the prompt itself with a limit of 40, and the
            // label and the statement caption with a limit of 255 each.
            prompts.Prompts[k] = ShortString(text, 40);
            prompts.PromptLabels[k] = ShortString(text, 255);
            xfer.Captions[k] = ShortString(text, 255);
        }
    });
}
