// The budget model: months, calculation, prompts, options and documents.
#include "calculators/budget/budget_buffer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/common_types.h"
#include "documents/document_frame.h"
#include "documents/record_files.h"
#include "platform/coded_exception.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"
#include "shell/start_switches.h"

namespace {

// Indexed directly by TBudgetLine, and no entry carries its own number, so the rows must stay in
// the enum's order. N_ only marks the texts for translation; SetPublisherDefaults and LoadPrompts
// translate them with _ when they copy them.
const std::array<TBudgetLineInfo, kBudgetLines> kLines = {{
    {"MortRentPmt", N_("&Mortgage/Rent Payments?:"), N_("&Mortgage/Rent Payments?:"), bgShelter, "oedMortRentPmtPrmpt"},
    {"PropTaxes", N_("Property Ta&xes?:"), N_("Property Ta&xes?:"), bgShelter, "oedPropTaxesPrmpt"},
    {"HouseIns", N_("House Insurance?:"), N_("House Insurance?:"), bgShelter, "oedHouseInsPrmpt"},
    {"Utilities", N_("Electric, Gas && Water?:"), N_("Electric, Gas && Water?:"), bgShelter, "oedUtilitiesPrmpt"},
    {"Tele", N_("Telephone?:"), N_("Telephone?:"), bgShelter, "oedTelePrmpt"},
    {"HouseMaintenance", N_("Home Maintenance?:"), N_("Home Maintenance?:"), bgShelter, "oedHouseMaintenancePrmpt"},
    {"Furniture", N_("Furniture && Appliances?:"), N_("Furniture && Appliances?:"), bgShelter, "oedFurniturePrmpt"},
    {"CarPmts", N_("Car Payments?:"), N_("Car Payments?:"), bgTransport, "oedCarPmtsPrmpt"},
    {"Gas", N_("&Gas && Oil?:"), N_("&Gas && Oil?:"), bgTransport, "oedGasPrmpt"},
    {"CarInsLicense", N_("Car &Insurance, License etc?:"), N_("Car &Insurance, License etc?:"), bgTransport,
     "oedCarInsLicensePrmpt"},
    {"CarRepairs", N_("Car &Repairs && Maintenance?:"), N_("Car &Repairs && Maintenance?:"), bgTransport,
     "oedCarRepairsPrmpt"},
    {"OtherTrans", N_("&Buses, Taxies, Parking etc.:"), N_("&Buses, Taxies, Parking etc.:"), bgTransport,
     "oedOtherTransPrmpt"},
    {"HealthIns", N_("He&alth Insurance?:"), N_("He&alth Insurance?:"), bgHealth, "oedHealthInsPrmpt"},
    {"Meds", N_("Medicines, Glasses etc?:"), N_("Medicines, Glasses etc?:"), bgHealth, "oedMedsPrmpt"},
    {"DocDentistFees", N_("Doctor && Dentist Fees?:"), N_("Doctor && Dentist Fees?:"), bgHealth,
     "oedDocDentistFeesPrmpt"},
    {"PersonalGroom", N_("Personal Grooming?:"), N_("Personal Grooming?:"), bgHealth, "oedPersonalGroomPrmpt"},
    {"Groceries", N_("Groceries?:"), N_("Groceries?:"), bgFood, "oedGroceriesPrmpt"},
    {"Restaurants", N_("Restaurant Meals?:"), N_("Restaurant Meals?:"), bgFood, "oedRestaurantsPrmpt"},
    {"Clothes", N_("Clothes && Laundry?:"), N_("Clothes && Laundry?:"), bgFood, "oedClothesPrmpt"},
    {"Vacations", N_("Vacations && Travel?:"), N_("Vacations && Travel?:"), bgRecreation, "oedVacationsPrmpt"},
    {"Clubs", N_("Clubs && Membership Fees?:"), N_("Clubs && Membership Fees?:"), bgRecreation, "oedClubsPrmpt"},
    {"Entertainment", N_("Movies, Sho&ws, Events etc?:"), N_("Movies, Sho&ws, Events etc?:"), bgRecreation,
     "oedEntertainmentPrmpt"},
    {"Entertaining", N_("Entertaining?:"), N_("Entertaining?:"), bgRecreation, "oedEntertainingPrmpt"},
    {"Education", N_("Education, Boo&ks etc?:"), N_("Education, Boo&ks etc?:"), bgRecreation, "oedEducationPrmpt"},
    {"Babysitting", N_("Babysitting && Child Care?:"), N_("Babysitting && Child Care?:"), bgRecreation,
     "oedBabysittingPrmpt"},
    {"LifeIns", N_("Life Insurance?:"), N_("Life Insurance?:"), bgOther, "oedLifeInsPrmpt"},
    {"LoanPmts", N_("Loan Payments?:"), N_("Loan Payments?:"), bgOther, "oedLoanPmtsPrmpt"},
    {"Charity", N_("Charitable Gifts?:"), N_("Charitable Gifts?:"), bgOther, "oedCharityPrmpt"},
    {"Vises", N_("Li&quor && Cigarettes?:"), N_("Li&quor && Cigarettes?:"), bgOther, "oedVisesPrmpt"},
    // The one line whose built-in prompt differs from its caption; a document saved with the built-in
    // prompts brings the prompt back as the caption.
    {"Misc", N_("Miscellaneous?:"), N_("Misc. Closin&g Costs?:"), bgOther, "oedMiscPrmpt"},
    {"Investments", N_("Sa&vings, IRAs etc?:"), N_("Sa&vings, IRAs etc?:"), bgOther, "oedInvestmentsPrmpt"},
    {"Saleries", N_("S&alaries?:"), N_("S&alaries?:"), bgIncome, "oedSaleriesPrmpt"},
    {"Pensions", N_("Pensions and Allo&wances?:"), N_("Pensions and Allo&wances?:"), bgIncome, "oedPensionsPrmpt"},
    {"InterestInc", N_("&Interest Income?:"), N_("&Interest Income?:"), bgIncome, "oedInterestIncPrmpt"},
    {"RealEstateInc", N_("&Real Estate Income?:"), N_("&Real Estate Income?:"), bgIncome, "oedRealEstatePrmpt"},
    {"OtherInc", N_("Other Inco&me?:"), N_("Other Inco&me?:"), bgIncome, "oedOtherIncPrmpt"},
    {"LoanAdvances", N_("Loan Ad&vances?:"), N_("Loan Ad&vances?:"), bgIncome, "oedLoanAdvancesPrmpt"},
}};

// One row for each TBudgetGroup, in that order. First and Last are both inclusive, so each group
// must be an unbroken run of lines: Shelter covers 0 to 6, seven lines. Total is an index into the
// Amounts of a month record, not a value.
const std::array<TBudgetGroupInfo, kBudgetGroups> kGroups = {{
    {blMortRentPmt, blFurniture, "bxShelter", N_("Shelter"), N_("Shelter Total:"), btShelterTotal},
    {blCarPmts, blOtherTrans, "bxTrans", N_("Transportation"), N_("Transportation Total:"), btTransportTotal},
    {blHealthIns, blPersonalGroom, "bxHealth", N_("Health / Personal Care"), N_("Personal Care Total:"),
     btPersonalCareTotal},
    {blGroceries, blClothes, "bxFoodClothing", N_("Food and Clothing"), N_("Food & Clothing Total:"), btFoodTotal},
    {blVacations, blBabysitting, "bxRecEd", N_("Recreation / Education"), N_("Recreation Total:"),
     btRecreationTotal},
    {blLifeIns, blInvestments, "bxMiscExp", N_("Other Expenses"), N_("Other Expenses Total:"),
     btOtherExpensesTotal},
    {blSaleries, blLoanAdvances, "bxIncome", N_("Income"), "", btIncomeTotal},
}};

// The line of each of the 37 prompts of a file header: income first, and health with HealthIns last.
constexpr std::array<int, kBudgetLines> kHeaderOrder = {
    blSaleries, blPensions, blInterestInc, blRealEstateInc, blOtherInc, blLoanAdvances,
    blMortRentPmt, blPropTaxes, blHouseIns, blUtilities, blTele, blHouseMaintenance, blFurniture,
    blCarPmts, blGas, blCarInsLicense, blCarRepairs, blOtherTrans,
    blMeds, blDocDentistFees, blPersonalGroom, blHealthIns,
    blGroceries, blRestaurants, blClothes,
    blVacations, blClubs, blEntertainment, blEntertaining, blEducation, blBabysitting,
    blLifeIns, blLoanPmts, blCharity, blVises, blMisc, blInvestments};

// ReadOptions and WriteOptions share this key. Correcting its spelling would leave prompt file
// paths already in users' settings unfound.
const char* const kPromptFileKey = "DefaultlpromptFileText";  // the stored key, spelt so

std::string moneyText(long double amount)
{
    return ShortString(platform::text::format("%m", {amount}), TbufBudget::kMonthText);
}

// Called before a month is used as an index, so that a refused month leaves the lists untouched: 0
// and 11 pass, -1 and 12 raise.
void checkMonth(int month)
{
    if (month < 0 || month >= TbufBudget::kMonths)
        RaiseRangeError();
}

// The one refusal for documents and prompt files alike. Being noreturn, it lets the loaders go on
// after the call without an else branch.
[[noreturn]] void unsupportedFile() { RaiseGeneralBusinessError(601); }

}  // namespace

const std::array<TBudgetLineInfo, kBudgetLines>& BudgetLines() { return kLines; }
const std::array<TBudgetGroupInfo, kBudgetGroups>& BudgetGroups() { return kGroups; }

// Each DeleteChar call takes out one "&". "Furniture && Appliances?:" needs a single pass to print
// one "&", while "&Gas && Oil?:" goes to "Gas && Oil?:" and then to "Gas & Oil?:".
std::string BudgetPrintCaption(int line, const std::string& caption)
{
    std::string text = DeleteChar('&', caption);
    // These are the lines whose built-in caption has both an accelerator and a literal "&&". The
    // second pass is chosen by line number, not by looking at the text, so this list has to follow
    // any change to the captions in kLines.
    if (line == blGas || line == blCarRepairs || line == blVises)
        text = DeleteChar('&', text);
    return text;
}

int ActualPercentOfProjected(long double actual, long double projected)
{
    // Keeps the division below from a zero divisor, and keeps infinities and NaN out of the
    // result.
    if (projected == 0 || !std::isfinite(actual) || !std::isfinite(projected))
        return 0;
    const long double percent = actual * 100 / projected;
    // The product can overflow even when both inputs are finite, and a tiny divisor can give a
    // huge percentage: 50 against 0.000001 is 5,000,000,000 percent. The bound of 2e9 lies just
    // under the largest 32-bit int, so the cast below stays in range.
    if (!std::isfinite(percent) || std::fabs(percent) > 2e9L)
        return 0;
    // For example, 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives 38.
    return static_cast<int>(std::nearbyint(percent));  // the default rounding: halves to even
}

// An edit mask with nothing typed, such as "   -   -    ", is left with blanks only and counts as
// absent. Just two dashes are taken out, so a third one would count as a character.
bool PhoneTextPresent(const std::string& text)
{
    std::string t = DeleteChar('-', DeleteChar('-', text));
    return t.find_first_not_of(" \t") != std::string::npos;
}

// The order of the steps matters. The months must exist before ClearMonths indexes them, the
// option defaults must be set before ReadOptions uses them as fallbacks, and LoadPrompts comes
// last because it needs the prompt file path just read. The store pointer is kept but not owned,
// so the store must outlive this object.
TbufBudget::TbufBudget(TAppInfoXML* store) : store_(store)
{
    for (int m = 0; m < kMonths; ++m) {
        projected_.emplace_back();
        actual_.emplace_back();
    }
    ClearMonths(true, 0);
    // The captions start as the built-in ones. The prompts loaded further down do not reach them
    // until PromptsToCaptions is called.
    SetPublisherDefaults();
    SetOptionDefaults();
    ReadOptions(Section);
    LoadPrompts();
}

TbufBudgetDocument::TbufBudgetDocument() : TbufBudget(AppInfo.get()) {}

// The reference points into the live list, which LoadFile replaces as a whole, so it must not be
// held across a load.
TBudgetData& TbufBudget::month(bool actual, int m)
{
    // Must come before the cast to size_t, which would turn a negative month into a huge index.
    checkMonth(m);
    return (actual ? actual_ : projected_)[static_cast<std::size_t>(m)];
}

const TBudgetData& TbufBudget::Month(bool actual, int m) const
{
    checkMonth(m);
    return (actual ? actual_ : projected_)[static_cast<std::size_t>(m)];
}

// Derives the twelve totals and three money texts from the 37 line amounts alone. Old totals are
// not read, so running it again on the same record gives the same result.
void TbufBudget::calculateRecord(TBudgetData& rec) const
{
    TequBudget eq;
    TequBudget::Lines lines{};
    // A month record holds 49 amounts, 37 lines and then 12 totals. Only the lines go into the
    // equation.
    std::copy_n(rec.Amounts.begin(), kBudgetLines, lines.begin());
    eq.Calculate(lines);
    auto& a = rec.Amounts;
    a[btIncomeTotal] = eq.IncomeTotal;
    // The two kinds of total sit side by side: the Total entries count every line of their group,
    // while the Summary entries leave out loan advances on the income side and savings on the
    // expense side.
    a[btIncomeSummary] = eq.IncomeLessLoanAdvances;
    a[btShelterTotal] = eq.ShelterTotal;
    a[btTransportTotal] = eq.TransportationTotal;
    a[btPersonalCareTotal] = eq.HealthCareTotal;
    a[btFoodTotal] = eq.FoodClothingTotal;
    a[btRecreationTotal] = eq.RecreationEducationTotal;
    a[btOtherExpensesTotal] = eq.OtherExpensesTotal;
    a[btOtherExpenseSummary] = eq.OtherExpensesLessSavings;
    a[btExpMonTotal] = eq.ExpensesTotal;
    a[btExpenseSummary] = eq.ExpensesLessSavings;
    a[btDiffTotal] = eq.SurplusDeficit;
    // These replace whatever texts StoreMonth copied in from the transfer record, so that texts
    // and totals agree.
    rec.Texts[bxTotalMonExp] = moneyText(eq.ExpensesTotal);
    rec.Texts[bxSurplusDeficit] = moneyText(eq.SurplusDeficit);
    rec.Texts[bxTotalMonInc] = moneyText(eq.IncomeTotal);
}

// Clears the totals along with the lines. The texts become a formatted zero rather than empty,
// matching what calculateRecord would write for an empty month.
void TbufBudget::clearRecord(TBudgetData& rec) const
{
    rec.Amounts.fill(0);
    rec.Texts.fill(moneyText(0));
}

void TbufBudget::Calculate(bool actual, int m)
{
    // Fetching the record first raises the range error before StoreMonth can write anything.
    TBudgetData& rec = month(actual, m);
    // Storing has to precede the calculation, which works on the month record and not on the
    // transfer record. The transfer record's own texts are not refreshed here; SelectMonth brings
    // the new ones back.
    StoreMonth(actual, m);
    calculateRecord(rec);
}

// Works from the stored months only. Amounts still waiting in the transfer record are not included
// unless StoreMonth or Calculate has run first.
void TbufBudget::CalculateAll()
{
    for (auto* list : {&projected_, &actual_})
        for (TBudgetData& rec : *list)
            calculateRecord(rec);
}

// Overwrites the amounts and texts of the transfer record without storing them, so pending entries
// must be stored before the month is switched. The captions stay as they are.
const TBudgetData& TbufBudget::SelectMonth(bool actual, int m)
{
    const TBudgetData& rec = month(actual, m);
    ExpensesFromMonth(rec);
    IncomeFromMonth(rec);
    return rec;
}

// Writes the line amounts and texts but leaves the record's twelve totals at their previous
// values; Calculate is the call that also renews them.
void TbufBudget::StoreMonth(bool actual, int m)
{
    TBudgetData& rec = month(actual, m);
    ExpensesToMonth(rec);
    IncomeToMonth(rec);
}

void TbufBudget::ExpensesToMonth(TBudgetData& rec) const
{
    std::copy_n(transfer_.Amounts.begin(), kBudgetExpenseLines, rec.Amounts.begin());
    rec.Texts[bxTotalMonExp] = ShortString(transfer_.TotalExpensesText, kMonthText);
}

void TbufBudget::ExpensesFromMonth(const TBudgetData& rec)
{
    std::copy_n(rec.Amounts.begin(), kBudgetExpenseLines, transfer_.Amounts.begin());
    transfer_.TotalExpensesText = rec.Texts[bxTotalMonExp];
}

void TbufBudget::IncomeToMonth(TBudgetData& rec) const
{
    // The transfer record has just the 37 lines, so its end is the end of the income half: entries
    // 31 to 36 are copied, and the totals that follow them in the month record are not touched.
    std::copy(transfer_.Amounts.begin() + kBudgetExpenseLines, transfer_.Amounts.end(),
              rec.Amounts.begin() + kBudgetExpenseLines);
    rec.Texts[bxTotalMonInc] = ShortString(transfer_.TotalIncomeText, kMonthText);
    // The surplus text travels with the income half, although it depends on expenses too.
    rec.Texts[bxSurplusDeficit] = ShortString(transfer_.SurplusText, kMonthText);
}

void TbufBudget::IncomeFromMonth(const TBudgetData& rec)
{
    // Stops at kBudgetLines instead of end(), since the month record goes on with twelve totals
    // that have no place in the transfer record.
    std::copy(rec.Amounts.begin() + kBudgetExpenseLines, rec.Amounts.begin() + kBudgetLines,
              transfer_.Amounts.begin() + kBudgetExpenseLines);
    transfer_.TotalIncomeText = rec.Texts[bxTotalMonInc];
    transfer_.SurplusText = rec.Texts[bxSurplusDeficit];
}

// The copy passes through the transfer record, so that half of the window's view changes too. The
// target keeps its old totals and receives the prior month's texts until it is calculated.
void TbufBudget::DupePriorMonth(int m, bool actual, bool income)
{
    checkMonth(m);
    // Wraps within the same year's list: month 0 takes from 11, month 5 from 4.
    const int prior = m == 0 ? kMonths - 1 : m - 1;
    const TBudgetData& from = month(actual, prior);
    TBudgetData& to = month(actual, m);
    if (income) {
        IncomeFromMonth(from);
        IncomeToMonth(to);
    } else {
        ExpensesFromMonth(from);
        ExpensesToMonth(to);
    }
}

void TbufBudget::ClearMonths(bool all, int m)
{
    // With all set, m is ignored and so is not checked.
    if (!all)
        checkMonth(m);
    // One loop serves both cases: 0 to 11 for all, or m to m for a single month. The transfer
    // record is not cleared with them.
    for (int i = all ? 0 : m; i <= (all ? kMonths - 1 : m); ++i) {
        clearRecord(month(false, i));
        clearRecord(month(true, i));
    }
}

void TbufBudget::ClearTransferAmounts()
{
    transfer_.Amounts.fill(0);
    transfer_.TotalIncomeText = "0";
    transfer_.TotalExpensesText = "0";
}

// Takes the amounts only; the texts and captions in rec are ignored.
void TbufBudget::SetAmounts(const TcalcBudgetTransferRec& rec) { transfer_.Amounts = rec.Amounts; }

// Leaves the caption fields of rec untouched. GetCaptions fills those, so a caller wanting the
// whole record needs both.
void TbufBudget::GetAmounts(TcalcBudgetTransferRec& rec) const
{
    rec.Amounts = transfer_.Amounts;
    rec.TotalIncomeText = transfer_.TotalIncomeText;
    rec.SurplusText = transfer_.SurplusText;
    rec.TotalExpensesText = transfer_.TotalExpensesText;
}

void TbufBudget::GetCaptions(TcalcBudgetTransferRec& rec) const
{
    rec.Captions = transfer_.Captions;
    rec.TotalIncomeCaption = transfer_.TotalIncomeCaption;
    rec.SurplusCaption = transfer_.SurplusCaption;
    rec.TotalExpensesCaption = transfer_.TotalExpensesCaption;
}

// Resets the transfer record, amounts included, but neither the stored months nor the prompts. The
// captions are translated here, in the language active at the time of the call.
void TbufBudget::SetPublisherDefaults()
{
    for (int k = 0; k < kBudgetLines; ++k)
        transfer_.Captions[k] = _(kLines[k].Caption);
    transfer_.Amounts.fill(0);
    transfer_.TotalIncomeCaption = _("Total Income for Month:");
    transfer_.TotalIncomeText = "0";
    transfer_.SurplusCaption = _("Surplus or Deficit This Period:");
    // The money text of nothing: a new window never shows a placeholder as its surplus.
    transfer_.SurplusText = moneyText(0);
    transfer_.TotalExpensesCaption = _("Total Expenses");
    transfer_.TotalExpensesText = "0";
}

// ---- Prompts ----

void TbufBudget::PromptsToCaptions()
{
    for (int k = 0; k < kBudgetLines; ++k)
        transfer_.Captions[k] = prompts_.ShortPrompts[k];
}

void TbufBudget::SetPrompts(const TcalcBudgetPromptsTransferRec& rec)
{
    // Prompts are limited to kShortPrompt, 30, whereas captions may run to 255. The long prompts
    // are left alone.
    for (int k = 0; k < kBudgetLines; ++k)
        prompts_.ShortPrompts[k] = ShortString(rec.ShortPrompts[k], kShortPrompt);
}

void TbufBudget::GetPrompts(TcalcBudgetPromptsTransferRec& rec) const { rec.ShortPrompts = prompts_.ShortPrompts; }

// Fills only the long prompts of rec, as GetPrompts fills only the short ones.
void TbufBudget::GetDefaultPrompts(TcalcBudgetPromptsTransferRec& rec) const
{
    rec.LongPrompts = prompts_.LongPrompts;
}

void TbufBudget::LoadPrompts()
{
    const std::string& file = options_.PromptFile;
    std::error_code ec;
    // The error_code overload reports an unreachable or malformed path as no file instead of
    // throwing, which matters because the constructor calls this.
    if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
        try {
            LoadPromptFile(file);
            // Investments is the last slot of the file header. An empty prompt there marks the
            // file as unusable, and control falls through to the built-in prompts.
            if (!prompts_.ShortPrompts[blInvestments].empty())
                return;
        } catch (const std::exception&) {
            // A stored prompt file that is gone bad leaves the built-in prompts.
        }
    }
    // LoadPromptFile may already have written the prompts of a file that is then rejected. Both
    // the long and the short form of every line are replaced here, so none of them remain.
    for (int k = 0; k < kBudgetLines; ++k) {
        prompts_.LongPrompts[k] = _(kLines[k].Prompt);
        prompts_.ShortPrompts[k] = ShortString(prompts_.LongPrompts[k], kShortPrompt);
    }
}

// ---- Options ----

void TbufBudget::SetOptionDefaults()
{
    // Resets the whole record first, so fields not named below return to the record's own
    // defaults, the prompt file path among them.
    options_ = {};
    options_.LastEnteredCalculation = true;
    options_.Publishers = true;
    options_.PromptFileCaption = _("&Prompt File Path:");
}

TStartSwitches TbufBudget::StartSwitches() const
{
    // The values are matched by position, and all are switches, so a changed member order in
    // TStartSwitches would still compile but mix them up.
    return {options_.LastEnteredCalculation, options_.Defaults, options_.Local, options_.Global, options_.Publishers};
}

void TbufBudget::SetStartSwitches(const TStartSwitches& s)
{
    options_.LastEnteredCalculation = s.LastCalc;
    options_.Defaults = s.Defaults;
    options_.Local = s.Local;
    options_.Global = s.Global;
    options_.Publishers = s.Publishers;
}

// Reads the path of the prompt file but does not load it; LoadPrompts must follow for the prompts
// to change. Without a store the current options stand.
void TbufBudget::ReadOptions(const std::string& section)
{
    if (!store_)
        return;
    // Starts from the current switches, so that one the reader leaves alone keeps its value.
    TStartSwitches s = StartSwitches();
    ReadStartSwitches(*store_, section, s);
    SetStartSwitches(s);
    options_.PromptFile = ShortString(store_->ReadString(section, kPromptFileKey, options_.PromptFile), kText);
}

void TbufBudget::WriteOptions(const std::string& section) const
{
    if (!store_)
        return;
    WriteStartSwitches(*store_, section, StartSwitches());
    store_->WriteString(section, kPromptFileKey, options_.PromptFile);
}

// The two ends are checked one at a time and not against each other, so the range may be reversed
// for a while as they are set.
void TbufBudget::SetMonthRange(bool last, int m)
{
    checkMonth(m);
    (last ? LastMonth : FirstMonth) = m;
}

// Also moves FirstMonth and LastMonth, which the reports use. Both ends are checked before either
// is changed.
void TbufBudget::SumMonths(int first, int last, bool actual)
{
    checkMonth(first);
    checkMonth(last);
    FirstMonth = first;
    LastMonth = last;
    TBudgetData& target = actual ? workActual_ : workProjected_;
    target.Amounts.fill(0);
    // A reversed range such as 3 to 1 runs no pass and leaves every amount of the work record at
    // zero.
    for (int m = first; m <= last; ++m) {
        const TBudgetData& rec = Month(actual, m);
        // Adds the stored totals along with the lines instead of recalculating them, so the months
        // must be calculated beforehand. The work record's texts are not set.
        for (std::size_t i = 0; i < rec.Amounts.size(); ++i)
            target.Amounts[i] += rec.Amounts[i];
    }
}

// ---- Documents ----

TBudgetFileHeader TbufBudget::header() const
{
    TBudgetFileHeader h;
    h.Tag = ShortString(docframe::kBudget.calculator, 16);
    h.MajorVersion = docframe::kBudget.major;
    h.MinorVersion = docframe::kBudget.minor;
    for (int k = 0; k < kBudgetLines; ++k)
        h.Prompts[k] = ShortString(prompts_.ShortPrompts[kHeaderOrder[k]], kShortPrompt);
    return h;
}

// The reverse of header(), using the same kHeaderOrder, so a change to that table would put texts
// of existing files on the wrong lines. The short prompts are set as well, which lets a later
// SaveFile write the document's own captions back, within 30 characters.
void TbufBudget::takeHeaderAsCaptions(const TBudgetFileHeader& h)
{
    for (int k = 0; k < kBudgetLines; ++k) {
        const int line = kHeaderOrder[k];
        transfer_.Captions[line] = ShortString(h.Prompts[k], kText);
        prompts_.ShortPrompts[line] = ShortString(transfer_.Captions[line], kShortPrompt);
    }
}

// Writes the stored months; amounts still only in the transfer record are not part of the
// document.
void TbufBudget::SaveFile(const std::string& fileName) const
{
    document_.SaveBudget(fileName, header(), projected_, actual_);
}

void TbufBudget::LoadFile(const std::string& fileName)
{
    TBudgetFileHeader h;
    // All loading and checking is done on these copies, so a refused file leaves the current
    // budget as it was.
    TBudgetMonths pro = projected_, act = actual_;
    // The older record format is tried only when the first reader does not accept the file.
    if (!document_.LoadBudget(fileName, h, pro, act) && !LoadBudgetRecordFile(fileName, h, pro, act))
        unsupportedFile();
    // Month checks an index against kMonths and not against the list's size, so both lists must
    // hold exactly twelve.
    if (pro.size() != kMonths || act.size() != kMonths)
        unsupportedFile();
    // The older files hold no totals that belong to their amounts: every month is totalled before anything
    // is shown, printed or saved. Amounts each within a number's range can total beyond it, and a document
    // cannot hold such a total: the file is refused before it replaces the budget shown.
    for (auto* list : {&pro, &act})
        for (TBudgetData& rec : *list) {
            calculateRecord(rec);
            // Tested as double because long double may have a wider range: two lines of 1e308
            // total 2e308, which can be finite there but exceeds the largest double, about
            // 1.8e308.
            for (long double v : rec.Amounts)
                if (!std::isfinite(static_cast<double>(v)))
                    unsupportedFile();
        }
    // From here on nothing is refused. The amounts in the transfer record still belong to the
    // previous budget until SelectMonth is called; only the captions are renewed below.
    projected_ = std::move(pro);
    actual_ = std::move(act);
    takeHeaderAsCaptions(h);
}

void TbufBudget::SavePromptFile(const std::string& fileName) { document_.SaveBudgetPrompts(fileName, header()); }

void TbufBudget::LoadPromptFile(const std::string& fileName)
{
    TBudgetFileHeader h;
    // Raises before any prompt is changed, with the same fallback to the older format as LoadFile.
    if (!document_.LoadBudgetPrompts(fileName, h) && !LoadBudgetPromptRecordFile(fileName, h))
        unsupportedFile();
    // Unlike a document, a prompt file sets the long and short prompts and leaves the captions
    // alone; PromptsToCaptions applies them.
    for (int k = 0; k < kBudgetLines; ++k) {
        const int line = kHeaderOrder[k];
        prompts_.LongPrompts[line] = ShortString(h.Prompts[k], kText);
        prompts_.ShortPrompts[line] = ShortString(h.Prompts[k], kShortPrompt);
    }
}

// ---- Print choices ----

void TBdgPrintChoices::Read(TAppInfoXML& store, const std::string& section)
{
    const TBdgPrintChoices def;
    // A failed read is caught for each key separately, so one damaged value does not cost the
    // others.
    auto flag = [&](const char* key, bool value) {
        try {
            return store.ReadBool(section, key, value);
        } catch (const std::exception&) {
            return value;
        }
    };
    auto monthNumber = [&](const char* key, int value) {
        int read = value;
        try {
            read = store.ReadInteger(section, key, value);
        } catch (const std::exception&) {
        }
        // Also turns away numbers that read well but name no month: a stored 0 or 13 gives the
        // default.
        return read >= 1 && read <= 12 ? read : value;
    };
    CurrentMonth = flag("CurrentMonth", def.CurrentMonth);
    MonthRange = flag("MonthRange", def.MonthRange);
    AllMonths = flag("AllMonths", def.AllMonths);
    FromMonth = monthNumber("FromMonth", def.FromMonth);
    ToMonth = monthNumber("ToMonth", def.ToMonth);
    ProjectedBud = flag("ProjectedBud", def.ProjectedBud);
    ActualBudget = flag("ActualBudget", def.ActualBudget);
    BothBudget = flag("BothBudget", def.BothBudget);
    // Exactly one of the three may be set. If both CurrentMonth and MonthRange were stored as true
    // the sum is 2, and the whole group returns to its defaults, since there is no telling which
    // one was meant.
    if (int(CurrentMonth) + int(MonthRange) + int(AllMonths) != 1) {
        CurrentMonth = def.CurrentMonth;
        MonthRange = def.MonthRange;
        AllMonths = def.AllMonths;
    }
    // The same rule for the kind of budget: with none of the three set the sum is 0, and
    // BothBudget is chosen again.
    if (int(ProjectedBud) + int(ActualBudget) + int(BothBudget) != 1) {
        ProjectedBud = def.ProjectedBud;
        ActualBudget = def.ActualBudget;
        BothBudget = def.BothBudget;
    }
}

// The keys must match those in Read. The months are written as 1 to 12, unlike the model's own 0
// to 11.
void TBdgPrintChoices::Write(TAppInfoXML& store, const std::string& section) const
{
    store.WriteBool(section, "CurrentMonth", CurrentMonth);
    store.WriteBool(section, "MonthRange", MonthRange);
    store.WriteBool(section, "AllMonths", AllMonths);
    store.WriteInteger(section, "FromMonth", FromMonth);
    store.WriteInteger(section, "ToMonth", ToMonth);
    store.WriteBool(section, "ProjectedBud", ProjectedBud);
    store.WriteBool(section, "ActualBudget", ActualBudget);
    store.WriteBool(section, "BothBudget", BothBudget);
}
