// The account dialog unit's own text catalogue: the account dialog's texts, and those the present value of
// a series calculator and the APR disclosure dialog take from here, with the few ways they are combined.
#pragma once

#include <string>
#include <string_view>

#include "core/text_catalogue.h"

#define TALLYRA_ACCNT_FORM_TEXTS(X)                                                                         \
    /* the account dialog */                                                                                \
    X(Help, N_("&Help")) X(Skip, N_("Skip")) X(HintReset, N_("Reset - Clear all values."))                  \
    X(FirstName, N_("&First Name:")) X(Business, N_("&Business:")) X(Address1, N_("&Address1:"))            \
    X(Address2, N_("A&ddress2:")) X(City, N_("Ci&ty:")) X(Phone1, N_("P&hone 1:"))                          \
    X(Phone2, N_("Ph&one 2:")) X(State, N_("&State:")) X(Zip, N_("&Zip:")) X(Country, N_("&Country"))       \
    X(Initial, N_("&MI")) X(LastName, N_("&Last Name:")) X(Extension, N_("E&xt:"))                          \
    X(AccountInformation, N_("Account Information")) X(OK, N_("OK")) X(AccountDetails, N_("Account Details")) \
    /* the series calculator's buttons */                                                                   \
    X(Calc, N_("&Calc")) X(Inputs, N_("&Inputs...")) X(Close, N_("Close")) X(Print, N_("&Print"))           \
    X(Copy, N_("Cop&y")) X(Reset, N_("R&eset")) X(Undo, N_("&Undo")) X(SaveButton, N_("&Save"))             \
    X(OpenButton, N_("&Open")) X(Schedule, N_("Sche&dule"))                                                 \
    /* its options page */                                                                                  \
    X(Options, N_("Options")) X(LastCalc, N_("Last entered calculation")) X(Defaults, N_("Defaults"))       \
    X(Local, N_("Local")) X(Global, N_("Global")) X(Publishers, N_("Publisher's"))                          \
    X(WhenOpens, N_("When Calculator Opens use:")) X(DefaultsAre, N_("Defaults are:"))                      \
    X(LocalDefaults, N_("Local Defaults"))                                                                  \
    /* its menus */                                                                                         \
    X(Adjust, N_("&Adjust")) X(All, N_("All")) X(ResetCashFlow, N_("Reset &Cash Flow"))                     \
    X(AdjustAnnually, N_("Adjust Amount &Annually...")) X(AdjustPeriodically, N_("Adjust Amount &Periodically...")) \
    X(File, N_("File")) X(ResetSize, N_("R&eset to default size")) X(OpenMenu, N_("&Open..."))              \
    X(SaveMenu, N_("&Save")) X(SaveAs, N_("Save &As...")) X(PrintMenu, N_("&Print...")) X(Exit, N_("E&xit")) \
    X(Preferences, N_("Preference&s"))                                                                      \
    /* its grid titles and title */                                                                         \
    X(Date, N_("Date")) X(PerYr, N_("Per/Yr")) X(AdjustedAmount, N_("Adjusted Amount"))                     \
    X(RunningAmount, N_("Running Amount")) X(PVofDeposit, N_("PV of Deposit")) X(RunningPV, N_("Running PV")) \
    X(SeriesTitle, N_("Present Value (PV) of a Series Schedule"))                                           \
    /* its hints */                                                                                         \
    X(HintCalc, N_("Calculate [Alt][C]")) X(HintSave, N_("Save data [Alt][S]"))                             \
    X(HintLoad, N_("Load data from disk [Alt][L]")) X(HintClose, N_("Close [Esc]")) X(HintHelp, N_("Help [F1]")) \
    X(HintPrint, N_("Print schedule [Ctrl][P]")) X(HintCopy, N_("Copy to clipboard."))                      \
    X(HintUndo, N_("Undo changes since last calculation.")) X(HintDoubleClick, N_("Double click for details...\r\n")) \
    X(HintRightClick, N_("Right click for menu...\r\n")) X(HintAllTab, N_("when 'All' year tab is selected.")) \
    X(HintSchedule, N_("Change view between schedule and inputs.")) X(HintYear, N_("Select year."))          \
    /* its messages */                                                                                      \
    X(MsgAllTab, N_("The 'All' year tab must be selected."))                                                \
    X(MsgRecalculate, N_("You have modified the inputs. ReCalculate now?"))                                 \
    X(MsgPaymentDate, N_("Payment date is less than the Loan date,")) X(MsgPleaseCorrect, N_("Please correct!")) \
    X(MsgNotInRange, N_("Value is not within range"))                                                       \
    X(MsgUnsupportedVersion, N_("Data file was created with an unsupported version.\r\rOr unrecognized file type.")) \
    X(MsgScheduleModified, N_("The schedule has been modified")) X(MsgSaveIt, N_("Do you want to save it?")) \
    X(MsgUnknownError, N_("An unknown error has occurred..."))                                              \
    X(MsgInvalidFile, N_("Invalid file or file not found."))                                                \
    X(MsgDeleteLine, N_("Do you want to delete the selected Cash Flow Line?"))                              \
    /* its file-type list */                                                                                \
    X(AllFiles, N_("All Files"))                                                                            \
    /* the APR disclosure dialog */                                                                         \
    X(FilingFees, N_("Filing fees ")) X(NonFiling, N_("Non-filing insurance ")) X(Insurance, N_("Insurance")) \
    X(Creditor, N_("Creditor")) X(Security, N_("Security:"))                                                \
    X(DesireItemization, N_("Desire itemization of amount financed: ")) X(Dollar, N_("$"))                  \
    X(LoanOfficer, N_("Loan Officer: "))

TALLYRA_DECLARE_CATALOGUE(TAccntFormText, AccntFormText, TALLYRA_ACCNT_FORM_TEXTS)

// A group caption as the windows show it: one blank before and one after the text.
std::string GroupCaption(TAccntFormText key);
// The series calculator's schedule-grid hint: three blanks, the double-click or right-click part, then
// "when 'All' year tab is selected.".
std::string SeriesGridHint(bool doubleClick);
// The series calculator's messages as shown: the "All" tab message with "\r" after it, the payment-date
// and save questions joined with "\r\n" (the save question ends with one more), and the unsupported-version
// message followed by one blank and the file's name.
std::string AllTabMessage();
std::string PaymentDateMessage();
std::string ScheduleModifiedMessage();
std::string UnsupportedVersionMessage(std::string_view fileName);
// The catch-all entry of the save dialog's type list: "All Files (*.*)" with the pattern "*.*".
std::string AllFilesFilter();
