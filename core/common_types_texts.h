// The common-types catalogue: the buttons, hints and options-page texts every calculator shows, and a few
// general messages. The choice-list names live with their arrays (common_types).
#pragma once

#include "core/text_catalogue.h"

// The list takes a macro X and applies it to one (identifier, English text) pair per entry, so a
// new text is added here alone and both the declaration and the definition pick it up. N_ follows
// the gettext convention: it marks the literal for extraction without translating it, and
// rewording a literal therefore needs new translations. An "&" stands before the accelerator
// letter, so "Cop&y" answers to Y; hints spell out the key themselves, as "Calculate [Alt][C]"
// does for "&Calc", and the two must change together. Every line but the last needs its closing
// backslash.
#define TALLYRA_COMMON_TYPES_TEXTS(X)                                                      \
    X(Calc, N_("&Calc")) X(Close, N_("Close")) X(Help, N_("&Help")) X(Print, N_("&Print"))     \
    X(Copy, N_("Cop&y")) X(Reset, N_("R&eset")) X(Undo, N_("&Undo")) X(Next, N_("Ne&xt"))      \
    X(Prior, N_("Pr&ior")) X(Open, N_("&Open")) X(Cancel, N_("&Cancel")) X(OK, N_("OK"))        \
    X(HelpPlain, N_("Help")) X(OpenDialog, N_("&Open...")) X(Save, N_("&Save"))                 \
    X(PrintDialog, N_("&Print...")) X(Exit, N_("E&xit")) X(Browse, N_("&Browse..."))            \
    X(HintCalc, N_("Calculate [Alt][C]")) X(HintSave, N_("Save data [Alt][S]"))                 \
    X(HintLoad, N_("Load data from disk [Alt][L]")) X(HintClose, N_("Close [Esc]"))             \
    X(HintHelp, N_("Help [F1]")) X(HintPrint, N_("Print schedule [Ctrl][P]"))                   \
    X(HintCopy, N_("Copy to clipboard.")) X(HintReset, N_("Reset - Clear all values."))         \
    X(HintUndo, N_("Undo changes since last calculation."))                                     \
    X(HintPriorYear, N_("Goto Prior Year [Ctrl][PgUp]"))                                        \
    X(HintNextYear, N_("Goto Next Year [Ctrl][PgDn]")) X(HintCancelLoad, N_("Cancel loading data.")) \
    X(OptCalculator, N_("Calculator")) X(OptOptions, N_("Options"))                             \
    X(OptWhenOpens, N_("When Calculator Opens use:")) X(OptLastCalc, N_("Last entered calculation")) \
    X(OptDefaults, N_("Defaults")) X(OptDefaultsAre, N_("Defaults are:")) X(OptLocal, N_("Local")) \
    X(OptGlobal, N_("Global")) X(OptPublishers, N_("Publisher's")) X(OptLocalDefaults, N_("Local Defaults")) \
    X(OptResetSize, N_("R&eset to default size"))                                               \
    X(MsgSaveChanges, N_("Do you want to save changes?"))                                       \
    X(MsgUnsupportedVersion, N_("Data file was created with an unsupported version.\r\rOr unrecognized file type.")) \
    X(MsgNotInRange, N_("Value is not within required range"))                                  \
    X(MsgInvalidFile, N_("Invalid file or file not found."))                                    \
    X(MsgEnterZero, N_("Enter a '0' (zero) for one unknown value above."))                      \
    X(MsgUseTab, N_("Please use the [Tab] key to move cursor"))                                 \
    X(MsgNotInitialized, N_("Programming error - data structures not initialized."))            \
    X(MsgCopyRange, N_("'Copy From' and/or 'Copy To' are not within the range"))                \
    X(MsgDateSequence, N_("Date sequence error."))                                              \
    X(AllFiles, N_("All files")) X(AllFilesCaps, N_("All Files"))

// Expands the list to declare the catalogue. The .cpp file passes the same type name, accessor
// name and list to the defining macro, so a change to one of these arguments must be made in both
// places or the two no longer match.
TALLYRA_DECLARE_CATALOGUE(TCommonText, CommonText, TALLYRA_COMMON_TYPES_TEXTS)
