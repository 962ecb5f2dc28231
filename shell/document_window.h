// The parts a document calculator window is built from: its numeric edits and lists, the Options page's
// opening choices (TOpeningChoices), the last-calculation reference a second window starts from
// (TLastCalculation) and the command row. The window itself stands on the base in
// shell/document_calculator.h, which says how a new calculator starts and runs the start, the Options page,
// the File menu and the close over these parts.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <QString>

#include "core/common_types_texts.h"
#include "shell/calculator_window.h"
#include "shell/document_commands.h"
#include "shell/start_switches.h"

class QBoxLayout;
class QComboBox;
class TcoNumEdit;
class QGroupBox;
class QObject;
class QPushButton;
class QRadioButton;
class QWidget;

[[noreturn]] void RaiseWholeCountError();

// A numeric edit of the document calculators: digits, decimals, the currency sign and thousands separators
// when money, a text on the right ("%"); no negatives. Outside the United States money is in the country's
// currency format, its own whole digits and decimals kept where that format has fewer (CopyNumberFormat).
TcoNumEdit* DocumentNumEdit(const char* name, int digits, int decimals, bool money, const QString& right = {});
// As DocumentNumEdit, negatives allowed unless money, and outside the United States a rate in the country's
// percent format and another number in its whole-number format.
TcoNumEdit* MaskedNumEdit(const char* name, int digits, int decimals, bool money, bool percent);
// A drop-down list of the names.
QComboBox* DocumentList(const char* name, const std::vector<std::string>& names);
// Declares the Options page's list the local default of the input list named input: Reset, and a start under
// "Defaults" and "Local", choose its choice there. Once per pair, where the list is made; the tables over every
// registered window read the pairs from the window (LocalDefaultInput). Returns the list.
QComboBox* LocalDefaultOf(QComboBox* options, const char* input);
// The input list the Options page's list was declared the local default of; empty when none.
QString LocalDefaultInput(const QObject* options);
// An edit's whole value as a record's count; a value the count cannot hold stops the action (ERangeError).
long double WholeEditValue(const TcoNumEdit* e);
template <class Int>
Int WholeCount(const TcoNumEdit* e)
{
    const long double v = WholeEditValue(e);
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) RaiseWholeCountError();
    return static_cast<Int>(v);
}

// A group box captioned with the text framed by one blank on each side.
QGroupBox* NamedGroup(const char* name, const QString& caption);

// The Options page's groups: how a new window starts (gbxOpenUses: rbLastCalc, rbDefaults), where its
// defaults come from (gbxDefaults: rbLocal, rbGlobal, rbPublisher) and the local-defaults box
// (gbxLocalDefaults) the window fills with its own fields.
struct TOpeningChoices {
    using Flags = TStartSwitches;
    QRadioButton *LastCalc = nullptr, *Defaults = nullptr, *Local = nullptr, *Global = nullptr, *Publisher = nullptr;
    QGroupBox *Opens = nullptr, *DefaultsGroup = nullptr, *LocalDefaults = nullptr;
    // A calculator without local (or global) defaults of its own shows the choice, never selectable.
    bool LocalOffered = true, GlobalOffered = true;

    // The names and captions a calculator's page gives the groups where they are not the common ones; a
    // caption given is used as it stands (the common ones are framed by blanks).
    struct Names {
        const char* opens = "gbxOpenUses";
        const char* defaults = "gbxDefaults";
        const char* publisher = "rbPublisher";
        QString opensCaption = {}, defaultsCaption = {}, localCaption = {};
        bool across = false;  // each group's choices side by side
    };

    // onToggle runs on every choice (context: the window the connections belong to).
    static TOpeningChoices Build(QObject* context, const std::function<void()>& onToggle);
    static TOpeningChoices Build(QObject* context, const std::function<void()>& onToggle, const Names& names);
    // Adds the two groups, and the local-defaults box when withLocal, to the page's layout.
    void AddTo(QBoxLayout* page, bool withLocal = true) const;
    void Show(const Flags& flags) const;
    Flags Read() const;
    // Local and Global stay disabled where the calculator has none of its own.
    void Offer(bool local, bool global);
    // The defaults group is enabled with "Defaults", the local defaults (the box when none is given) with
    // "Defaults" and an offered "Local".
    void Enable(QWidget* localDefaults = nullptr) const;
};

// The window of each calculator kind whose Calc was the last to succeed. A window holds one TLastCalculation
// for its kind, sets it after a successful Calc and reads the other window's source when it starts; the
// reference is withdrawn when the holder goes (its window closes).
class TLastCalculation {
public:
    explicit TLastCalculation(std::string kind) : kind_(std::move(kind)) {}
    ~TLastCalculation() { Withdraw(); }
    TLastCalculation(const TLastCalculation&) = delete;
    TLastCalculation& operator=(const TLastCalculation&) = delete;

    // source: what a new window copies its start values from (the window, or its buffer).
    void Set(const void* source);
    // Withdraws the reference when this holder set it.
    void Withdraw();
    // The source another holder of the kind set, or null: a window never starts from itself.
    template <class T>
    const T* Other() const
    {
        return static_cast<const T*>(otherSource());
    }
    // Whether any window of the kind holds the reference.
    static bool Held(const std::string& kind);
    // The source of the kind's last calculation, or null.
    template <class T>
    static const T* Of(const std::string& kind)
    {
        return static_cast<const T*>(sourceOf(kind));
    }

private:
    const void* otherSource() const;
    static const void* sourceOf(const std::string& kind);
    std::string kind_;
};

// A document window's close: the save question first (false: the user keeps the window open), then what the
// window stores as it goes (its Options page, the autosave under "Last entered calculation"); an error while
// storing is shown and the window still closes. The last-calculation reference goes with the window.
bool CloseDocumentWindow(QWidget* window, TDocumentCommands& documents, TLastCalculation& last,
                         const std::function<void()>& store);

// A command button under the window's error guard, with its hint and help topic (0: none), added to the box.
QPushButton* AddCommandButton(QBoxLayout* box, QWidget* window, const char* name, const QString& caption,
                              const QString& hint, int help, std::function<void()> command);
QPushButton* AddCommandButton(QBoxLayout* box, QWidget* window, const char* name, TCommonText caption,
                              TCommonText hint, int help, std::function<void()> command);

// The row of the document calculators: Copy, Print, Reset, Undo, Help and Close (btnCopy, btnPrint, btnReset,
// btnUndo, btnHelp, btnClose), in that order; a command left empty leaves its button out, Close closes.
struct TCommandRow {
    std::function<void()> copy = {}, print = {}, reset = {}, undo = {}, help = {};
    int copyHelp = 27, printHelp = 26, resetHelp = 19, undoHelp = 28, helpHelp = 24, closeHelp = 381;
};
void AddCommandRow(QBoxLayout* box, QWidget* window, const TCommandRow& row);
