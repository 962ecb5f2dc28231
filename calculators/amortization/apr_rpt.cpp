/*
 * Supplies the APR disclosure form with its texts, figures and object states, worked out on
 * request from the values held in V, Rows and Today. The caller fills these first, V mostly
 * through SetDisclosureValues; after that GetValue answers for the template's variables and
 * ObjectState for its objects, and neither changes the report. Both lower the name they are given
 * before comparing it, so a name written in the code has to be in lower case. Both return nullopt
 * for a name they do not know, which is not the same as an empty text or a default state.
 */
#include "calculators/amortization/apr_rpt.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "core/common_classes.h"
#include "platform/intl.h"
#include "platform/text_format.h"

namespace {

using platform::text::format;

// Lowers byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which bytes above 127 would give where plain char is signed.
std::string Lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

const char* const kBlank = "$ ____________________ ";

// The fixed texts of the form, by variable (lower case).
const std::map<std::string, const char*>& FixedTexts()
{
    // Built once, on the first call, and shared by later ones. N_ only marks a text for
    // translation; GetValue translates it with _() at each lookup, so the table itself holds no
    // translated text. A key with a capital letter would never be found.
    static const std::map<std::string, const char*> texts = {
        {"loan officer", N_("Loan Officer: ")},
        {"annual", N_("ANNUAL")},
        {"percentage", N_("PERCENTAGE")},
        {"rate", N_("RATE")},
        {"cost of your credit", N_("The cost of your credit")},
        {"as yearly rate", N_("as a yearly rate.")},
        {"finance", N_("FINANCE")},
        {"charges", N_("CHARGE")},
        {"thedollaramt", N_("The dollar amount")},
        {"creditcost", N_("the credit will cost")},
        {"you", N_("you.")},
        {"amount", N_("Amount")},
        {"financed", N_("Financed")},
        {"creditamt", N_("The amount of credit")},
        {"provided", N_("provided to you or on")},
        {"behalf", N_("your behalf.")},
        {"dateofpmt", N_("Total of")},
        {"payments", N_("Payments")},
        {"amountyouwill", N_("The amount you will")},
        {"paidafteryou", N_("have paid after you")},
        {"allpmts", N_("have made all payments")},
        {"asscheduled", N_("as scheduled.")},
        // Model form wording: "an itemization".
        {"itemization notification", N_("You have the right to receive at this time an itemization of the Amount Financed.")},
        // The texts stand beside the check boxes of the same names: CheckBox1 ticks "I want".
        {"no itemization", N_("I want an itemization.")},
        {"yes itemization", N_("I do not want an itemization.")},
        {"pmtschedule", N_("Your payment schedule will be:")},
        {"nopmt", N_("Number of Payments")},
        {"amtofpmt", N_("Amount of Payments")},
        {"whenpmtdue", N_("When payments are due")},
        {"insurance", N_("Insurance")},
        {"insurancetext1", N_("Credit life insurance and credit disability insurance are not required to obtain credit, and")},
        {"insurancetext2", N_("will not be provided unless you sign and agree to pay the additional cost.")},
        {"type", N_("Type")},
        {"premium", N_("Premium")},
        {"signature", N_("Signature")},
        {"creditlife", N_("Credit Life")},
        {"wantcreditlife", N_("I want credit life")},
        {"creditdisability", N_("Credit Disability")},
        {"wantcreditdisability", N_("I want credit disability")},
        {"line1", N_("__________________________  .")},
        {"line2", N_("__________________________  .")},
        {"line3", N_("__________________________  .")},
        {"creditlifeand", N_("Credit Life and")},
        {"wantcreditboth", N_("I want credit life and")},
        {"disability", N_("Credit Disability")},
        {"bothinsurance", N_("Disability insurance.")},
        {"security", N_("Security:")},
        {"security1", N_("You are giving a security interest in:")},
        {"security3", N_("the goods or property being purchased.")},
        {"payment", N_("Prepayment.")},
        {"payment1", N_("If you pay off early, you ")},
        {"payment2", N_("  may      will not       have to pay a penalty.")},
        {"payment3", N_("  may      will not       be entitled to a refund of part of the finance charge ")},
        {"aprfootertext1", N_("See your contract documents for any additional information about nonpayment, default any required")},
        {"aprfootertext2", N_("repayment in full before the scheduled date, and prepayment refunds and penalties.")},
        {"aprfootertext3", N_("e means an estimate")},
        {"aprfooterline", N_("________________")},
        {"latecharge", N_("Late Charge.")},
        {"itemizationtext", N_("Itemization of Amount Financed ")},
        {"amountgiventoothersonbehalftext", N_("Amount Paid to others on your behalf")},
    };
    return texts;
}

}  // namespace

// Takes the record's data over by value, so a later change to the record does not reach the report
// until this is called again. The late charge kind and the insurance text come from the
// parameters, not from the record. PrepaidFinanceCharge and AprAvailable are not set here: they
// keep what V already holds, by default 0 and true, and a caller that needs other values must set
// them on V itself.
void TrptAPRDisclosure::SetDisclosureValues(const TfrmAprInfoTransferClass& a, std::int32_t lateChargeKind,
                                            const std::string& insurance, float apr, long double financeCharge,
                                            long double amountFinanced, long double totalOfPayments)
{
    V.LateChargeKind = lateChargeKind;
    V.Insurance = insurance;
    V.Apr = apr;
    V.FinanceCharge = financeCharge;
    V.AmountFinanced = amountFinanced;
    V.TotalOfPayments = totalOfPayments;
    V.FilingFees = a.FilingFees;
    V.NonFiling = a.NonFiling;
    V.LateCharge = a.LateCharge;
    V.Creditor = ShortString(a.Creditor, 35);
    V.FName = ShortString(a.FName, 25);
    V.Adrs1 = ShortString(a.Adrs1, 40);
    V.Adrs2 = ShortString(a.Adrs2, 40);
    V.City = ShortString(a.City, 40);
    V.SecAsset = ShortString(a.SecAsset, 25);
    V.Phone1 = ShortString(a.Phone1, 12);
    V.State = ShortString(a.State, 2);
    V.Zip = ShortString(a.Zip, 10);
    V.LName = ShortString(a.LName, 25);
    V.Extn = ShortString(a.Extn, 4);
    V.Phone2 = ShortString(a.Phone2, 12);
    V.CreditorAdrs1 = ShortString(a.CrediorAddrs1, 40);
    V.CreditorAdrs2 = ShortString(a.CreditorAdrs2, 40);
    V.CreditorCity = ShortString(a.CreditorCity, 30);
    V.CreditorPh1 = ShortString(a.CreditorPh1, 12);
    V.CreditorState = ShortString(a.CreditorState, 2);
    V.CreditorZip = ShortString(a.CreditorZip, 10);
    V.CreditorCountry = ShortString(a.CreditorCountry, 30);
    V.CreditorExt = ShortString(a.CreditorExt, 4);
    V.CreditorPh2 = ShortString(a.CreditorPh2, 12);
    V.LoanOfficer = ShortString(a.LoanOfficer, 35);
    // Only the "yes" flag is read. ObjectState derives the opposite box by negation, so the form
    // cannot show both itemization boxes ticked or both empty.
    V.ItemizationWanted = a.amtYes;
    V.CreditLife = a.CreditLife;
    V.SecProperty = a.SecProperty;
    V.SecOther = a.SecOther;
    V.CreditDisability = a.CreditDisability;
    V.Both = a.Both;
    V.PrepaymentPenalty = a.PrepaymtPenalty;
    V.PrepaymentRefund = a.prepaymentRefund;
}

std::string TrptAPRDisclosure::DateLine(TDateTime today)
{
    // The month by its name, the day and the whole year, in the order the user's country writes a date:
    // " April 1 2007" in the United States, " 1 April 2007" in Germany.
    std::string pattern;
    // Each piece brings its own leading blank, so the formatted date starts with one. Together
    // with the blank after the colon the line reads "Date:  April 1 2007", with two blanks. A part
    // other than 'm' or 'd' counts as the year.
    for (const char part : platform::text::dateOrder(platform::text::current()))
        pattern += part == 'm' ? " mmmm" : part == 'd' ? " d" : " yyyy";
    return std::string(_("Date")) + ":" + " " + platform::text::formatDateTime(pattern, today);
}

// Tries the fixed texts first, then the computed values one name at a time. A key added to the
// fixed table therefore hides a computed value of the same name, which is why label and value have
// separate names, such as "loan officer" and "loan officer value".
std::optional<std::string> TrptAPRDisclosure::GetValue(std::string_view name, int row) const
{
    const std::string n = Lower(name);
    const auto& fixed = FixedTexts();
    if (auto it = fixed.find(n); it != fixed.end()) return std::string(_(it->second));
    // The prepayment lines are printed in three parts, each check box before its own word: "may", "will not"
    // and the rest, as the translated line separates them by runs of blanks.
    auto prepaymentPart = [&](const char* line, std::size_t which) {
        // at() throws for a key that is not in the table, so "payment2" and "payment3" must stay
        // there as long as the names below use them.
        const std::string text = _(fixed.at(line));
        std::vector<std::string> parts;
        std::size_t at = text.find_first_not_of(' ');
        // Cuts at runs of two or more blanks; a single blank stays inside its part. "  may
        // will not       have to pay a penalty." gives "may", "will not" and "have to pay a
        // penalty." A translation has to keep at least two blanks between the three parts, or they
        // run together and the later ones come out empty.
        while (at != std::string::npos) {
            std::size_t end = text.find("  ", at);
            parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end == std::string::npos ? end : text.find_first_not_of(' ', end);
        }
        if (parts.size() > 3) {  // a rest with double blanks of its own stays whole
            // Five parts a, b, c, d, e become a, b and "c  d  e". A longer run of blanks inside
            // the rest shrinks to two.
            for (std::size_t k = 3; k < parts.size(); ++k) parts[2] += "  " + parts[k];
            parts.resize(3);
        }
        return which < parts.size() ? parts[which] : std::string();
    };
    // The words "may" and "will not" are taken from the payment2 line alone; payment3 supplies
    // only its rest. Its own first two parts must still be present in a translation, because the
    // rest is found by position.
    if (n == "paymentmay") return prepaymentPart("payment2", 0);
    if (n == "paymentwillnot") return prepaymentPart("payment2", 1);
    if (n == "payment2rest") return prepaymentPart("payment2", 2);
    if (n == "payment3rest") return prepaymentPart("payment3", 2);
    const std::string blank = _(kBlank);
    // Null for the default row of -1, for a row past the end and for an empty entry in Rows. The
    // three row values then give an empty text, not nullopt, so the variable still counts as
    // known.
    const TAprPmtRec* r = row >= 0 && static_cast<std::size_t>(row) < Rows.size() ? Rows[static_cast<std::size_t>(row)].get() : nullptr;
    if (n == "creditor") return V.Creditor;
    if (n == "loan officer value") return V.LoanOfficer;
    if (n == "account name") return V.FName + " " + V.LName;
    if (n == "business") return V.Adrs1;
    if (n == "address2") return V.Adrs2;
    if (n == "address3") return V.City + " " + V.State + " " + V.Zip;
    // The variable names are the template's and do not always tell the content: "state" and "box"
    // give the creditor's two address lines, and "country" gives the creditor's whole city line,
    // not just the country.
    if (n == "state") return V.CreditorAdrs1;
    if (n == "box") return V.CreditorAdrs2;
    if (n == "country") return V.CreditorCity + " " + V.CreditorState + " " + V.CreditorZip + " " + V.CreditorCountry;
    if (n == "phoneone") return V.Phone1;
    if (n == "phone")
        return std::string(_("Phone:")) + V.CreditorPh1 + " " + V.CreditorPh2 + "  " + _("Ext.:") + " " + V.CreditorExt;
    if (n == "phonetwo") return V.Phone2 + "  " + _("Ext.:") + " " + V.Extn;
    if (n == "date1") return DateLine(Today);
    if (n == "nopmtvalue") return r ? format("%d", {r->Count}) : std::string();
    if (n == "amtofpmtvalue") return r ? format("%m", {r->Amount}) : std::string();
    if (n == "whenduevalue") return r ? r->WhenDue : std::string();
    // The percent sign is passed as an argument because a bare one in the pattern would be read as
    // the start of a format code. The number is padded to 12 places with three decimals: 7.25
    // prints as seven blanks, then "7.250%".
    if (n == "apr") return V.AprAvailable ? format("%12.3f%s", {V.Apr, "%"}) : std::string(_("N/A"));
    if (n == "financecharge") return format("%m", {V.FinanceCharge});
    if (n == "amountfinanced") return format("%m", {V.AmountFinanced});
    if (n == "dateofpayments") return format("%m", {V.TotalOfPayments});
    // A premium that does not apply gives an empty text, so its variable is still known but prints
    // nothing.
    if (n == "premium1") return V.CreditLife || V.Both ? V.Insurance : std::string();
    if (n == "premium2") return V.CreditDisability ? V.Insurance : std::string();
    if (n == "premium3") return V.Both ? V.Insurance : std::string();
    if (n == "insurancefooter")
        return std::string(_("You may obtain property insurance from any one you want that is acceptable to ")) +
               format(" %s. ", {V.Creditor});
    // Without an insurance text the second sentence ends in the blank line, to be filled in by
    // hand.
    if (n == "insurancefooter1") {
        const std::string first = std::string(_("You will pay ")) + format("%s.  ", {V.Creditor}) + "  ";
        if (!V.Insurance.empty()) return first + _("You will pay ") + format("%s. ", {V.Insurance});
        return first + _("You will pay ") + "  " + blank;
    }
    // Zero counts as "not given", as does a negative amount: the line then shows the blank to be
    // filled in by hand instead of a zero amount. The non-filing insurance below follows the same
    // rule.
    if (n == "filingfees")
        return V.FilingFees > 0 ? std::string(_("Filing fees ")) + format("%m.", {V.FilingFees})
                                : std::string(_("Filing fees ")) + blank;
    if (n == "nonfilingfees")
        return V.NonFiling > 0 ? std::string(_("Non-filing insurance ")) + format(" %m .", {V.NonFiling})
                               : std::string("   ") + _("Non-filing insurance ") + blank;
    if (n == "security2") return V.SecOther ? V.SecAsset : std::string(_("______________________________  ."));
    // Three outcomes. With no positive charge, two blanks are left to fill in; writing the test as
    // !(x > 0) sends a NaN there too. With a kind other than 0 the figure is a percent, so a
    // charge of 5 is followed by "%" and "of the payment." With kind 0 the same 5 prints as an
    // amount of money.
    if (n == "latechargetext") {
        const std::string lead = _("If a payment is late, you will be charged");
        if (!(V.LateCharge > 0)) return lead + "__________/__________";
        if (V.LateChargeKind != 0) return lead + format(" %f%s", {V.LateCharge, "%"}) + " " + _("of the payment.");
        return lead + format(" %m", {V.LateCharge});
    }
    // The two figures the boxes already rest on are printed; the lines only the lender knows stay blank.
    if (n == "itemizationtext1") return std::string(_("Itemization of Amount Financed ")) + format("%m", {V.AmountFinanced});
    if (n == "amountgiventoyoutext") return blank + _("Amount given to you directly.");
    if (n == "amountgivenonyouraccounttext") return blank + _("Amount Paid on your account.");
    if (n == "one") return blank + _("to public officials.");
    if (n == "five") return blank + _("for credit report.");
    // Printed even when it is zero, unlike the fees above, which fall back to a blank.
    if (n == "six") return format("%m ", {V.PrepaidFinanceCharge}) + _("Prepaid finance charge");
    if (n == "two" || n == "three" || n == "four") return blank + _("______________________________  .");
    // Tells the caller that the name is not one of the report's, as opposed to a known variable
    // whose text happens to be empty.
    return std::nullopt;
}

// Starts from the default state (visible, not ticked, not moved) and changes only what the name
// calls for. One object can be touched by more than one step: "checkbox3" gets its tick from the
// map and may then be hidden, and "checkbox7" may be both ticked and moved.
std::optional<TAprObjectState> TrptAPRDisclosure::ObjectState(std::string_view objectName) const
{
    const std::string n = Lower(objectName);
    TAprObjectState s;
    const bool security = V.SecProperty || V.SecOther;
    if (n == "page2") {
        s.Visible = V.ItemizationWanted;
        return s;
    }
    // Boxes 1 and 2, 5 and 7, and 6 and 8 are opposites built from one flag each, so exactly one
    // of each pair is ticked. Boxes 3 and 4 have separate flags and may both be ticked or both be
    // empty.
    const std::map<std::string, bool> checks = {
        {"checkbox1", V.ItemizationWanted},  {"checkbox2", !V.ItemizationWanted}, {"checkbox3", V.SecProperty},
        {"checkbox4", V.SecOther},           {"checkbox5", V.PrepaymentPenalty},  {"checkbox6", V.PrepaymentRefund},
        {"checkbox7", !V.PrepaymentPenalty}, {"checkbox8", !V.PrepaymentRefund}};
    if (auto it = checks.find(n); it != checks.end()) s.Checked = it->second;
    // The security block, which is hidden when neither kind of security is given. Its two check
    // boxes belong to it and vanish with it.
    static const char* const kHidden[] = {"memo79", "memo83", "memo80", "memo82", "checkbox3", "checkbox4"};
    // The objects that move up to close the gap the hidden security block leaves. Leaving one out
    // would make it stay half an inch lower than its neighbours, so a check box and the words
    // beside it have to be listed together.
    static const char* const kMoved[] = {"memo76", "memo77", "memo78", "memo81", "memo84", "memo85", "memo86",
                                         "memo87", "memo88", "memo89", "memo90", "memo91", "checkbox5",
                                         "checkbox6", "checkbox7", "checkbox8", "memomay2", "memonot2",
                                         "memomay3", "memonot3"};
    bool known = checks.count(n) > 0;
    if (std::find(std::begin(kHidden), std::end(kHidden), n) != std::end(kHidden)) {
        known = true;
        if (!security) s.Visible = false;
    }
    if (std::find(std::begin(kMoved), std::end(kMoved), n) != std::end(kMoved)) {
        known = true;
        // A positive shift means upward. With no security and no prepayment penalty, "checkbox7"
        // comes back visible, ticked and 0.5 inch higher.
        if (!security) s.TopShift = 0.5;
    }
    // A listed object is reported even if its state is still the default, for example "memo76"
    // when there is a security.
    if (!known) return std::nullopt;
    return s;
}
