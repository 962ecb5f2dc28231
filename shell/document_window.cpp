// The document calculator window kit.
#include "shell/document_window.h"

#include <map>

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/masks_unit.h"
#include "platform/coded_exception.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/ez_num_ed.h"

using platform::ui::q;

namespace {

QString T(TCommonText key) { return q(CommonText(key)); }

// Both pointers are borrowed. The holder tells whose entry it is, so that a window can recognise
// its own; the source is untyped, and a reader must know from the kind what to cast it to.
struct TLastReference {
    const TLastCalculation* holder = nullptr;
    const void* source = nullptr;
};

// One map for the whole program, built at first use, with at most one entry for each kind: a later
// Set replaces the earlier one, whichever window made it.
std::map<std::string, TLastReference>& lastCalculations()
{
    static std::map<std::string, TLastReference> last;
    return last;
}

// The property that names the input list an Options page's list is the local default of.
constexpr const char* kLocalDefaultOf = "localDefaultOf";

}  // namespace

void RaiseWholeCountError() { RaiseRangeError(); }

// The edit is returned without a parent, for the caller to place. It refuses negative numbers;
// MaskedNumEdit lifts that for amounts that are not money.
TcoNumEdit* DocumentNumEdit(const char* name, int digits, int decimals, bool money, const QString& right)
{
    auto* e = new TcoNumEdit;
    e->setObjectName(QString::fromLatin1(name));
    // The edit and display formats get the same settings, so that digits, decimals and signs do
    // not differ between typing and showing.
    for (TEzEditFormat* f :
         {static_cast<TEzEditFormat*>(&e->EditFormat()), static_cast<TEzEditFormat*>(&e->DisplayFormat())}) {
        f->SetDigits(digits);
        f->SetDecimals(decimals);
        f->SetUseThousandSeparator(money);
        if (money)
            f->SetLeftInfo(QString::fromLatin1(kCurrencySymbolMark));
        if (!right.isEmpty())
            f->SetRightInfo(right);
    }
    e->AcceptNegatives = false;
    // Comes after the loop, so that what the mask carries over replaces what was set there.
    if (money && !Masks().IsUnitedStates())
        CopyNumberFormat(*e, Masks().CurrencyFormat);
    return e;
}

TcoNumEdit* MaskedNumEdit(const char* name, int digits, int decimals, bool money, bool percent)
{
    TcoNumEdit* e = DocumentNumEdit(name, digits, decimals, money, percent ? QStringLiteral("%") : QString());
    e->AcceptNegatives = !money;
    // Money was given its mask by DocumentNumEdit already; only percentages and plain counts are
    // left to do here.
    if (!money && !Masks().IsUnitedStates())
        CopyNumberFormat(*e, percent ? Masks().PercentFormat : Masks().CountFormat);
    return e;
}

QComboBox* DocumentList(const char* name, const std::vector<std::string>& names)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    for (const std::string& n : names) c->addItem(platform::ui::q(n));
    // As many rows as names, so that the list asks for no scrolling.
    c->setMaxVisibleItems(static_cast<int>(names.size()));
    return c;
}

QComboBox* LocalDefaultOf(QComboBox* options, const char* input)
{
    options->setProperty(kLocalDefaultOf, QString::fromLatin1(input));
    return options;
}

// A list never marked by LocalDefaultOf has no such property and gives an empty string.
QString LocalDefaultInput(const QObject* options) { return options->property(kLocalDefaultOf).toString(); }

long double WholeEditValue(const TcoNumEdit* e)
{
    // Truncates towards zero: 7.9 gives 7 and -7.9 gives -7. NaN and infinity pass through trunc
    // unchanged, so the test after it still catches them. A huge finite value is returned as it
    // is, and a caller that narrows it must check its own range.
    const long double v = std::trunc(e->NumericValue());
    if (!std::isfinite(v)) RaiseRangeError();
    return v;
}

QGroupBox* NamedGroup(const char* name, const QString& caption)
{
    auto* g = new QGroupBox(QStringLiteral(" %1 ").arg(caption));
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

TOpeningChoices TOpeningChoices::Build(QObject* context, const std::function<void()>& onToggle)
{
    return Build(context, onToggle, Names{});
}

TOpeningChoices TOpeningChoices::Build(QObject* context, const std::function<void()>& onToggle, const Names& names)
{
    TOpeningChoices c;
    auto radio = [&](const char* name, TCommonText caption) {
        auto* rb = new QRadioButton(T(caption));
        rb->setObjectName(QString::fromLatin1(name));
        // The callback is captured by value because the connection outlives this call; the context
        // ends the connection when it is destroyed. A change of choice toggles two buttons, one
        // off and one on, so onToggle runs twice and must bear being repeated.
        QObject::connect(rb, &QRadioButton::toggled, context, [onToggle] {
            if (onToggle)
                onToggle();
        });
        return rb;
    };
    auto group = [](const char* name, const QString& given, TCommonText caption) {
        QGroupBox* g = NamedGroup(name, T(caption));
        // A caption of the window's own is set as given, without the blanks NamedGroup puts around
        // the common one.
        if (!given.isEmpty())
            g->setTitle(given);
        return g;
    };
    auto box = [&](QGroupBox* g) -> QBoxLayout* {
        if (names.across)
            return new QHBoxLayout(g);
        return new QVBoxLayout(g);
    };
    c.Opens = group(names.opens, names.opensCaption, TCommonText::OptWhenOpens);
    QBoxLayout* opens = box(c.Opens);
    c.LastCalc = radio("rbLastCalc", TCommonText::OptLastCalc);
    c.Defaults = radio("rbDefaults", TCommonText::OptDefaults);
    // Adding the buttons to the group's layout makes them its children, and Qt keeps radio buttons
    // exclusive among siblings. The two opening choices and the three defaults are therefore
    // independent sets, each with one button on.
    opens->addWidget(c.LastCalc);
    opens->addWidget(c.Defaults);
    c.DefaultsGroup = group(names.defaults, names.defaultsCaption, TCommonText::OptDefaultsAre);
    QBoxLayout* defaults = box(c.DefaultsGroup);
    c.Local = radio("rbLocal", TCommonText::OptLocal);
    c.Global = radio("rbGlobal", TCommonText::OptGlobal);
    c.Publisher = radio(names.publisher, TCommonText::OptPublishers);
    for (QRadioButton* rb : {c.Local, c.Global, c.Publisher})
        defaults->addWidget(rb);
    // Left without a layout or contents; the window fills it.
    c.LocalDefaults = group("gbxLocalDefaults", names.localCaption, TCommonText::OptLocalDefaults);
    return c;
}

void TOpeningChoices::AddTo(QBoxLayout* page, bool withLocal) const
{
    page->addWidget(Opens);
    page->addWidget(DefaultsGroup);
    if (withLocal)
        page->addWidget(LocalDefaults);
}

void TOpeningChoices::Show(const Flags& given) const
{
    // Buttons are only ever switched on below: Qt turns the sibling off, and an exclusive button
    // cannot be cleared directly. Where several defaults are set, Local goes before Global, and
    // Publisher is what remains.
    const Flags f = ConsistentStartSwitches(given);
    (f.LastCalc ? LastCalc : Defaults)->setChecked(true);
    (f.Local ? Local : f.Global ? Global : Publisher)->setChecked(true);
}

TOpeningChoices::Flags TOpeningChoices::Read() const
{
    // The values are matched to the fields of Flags by position; a changed order would still
    // compile and swap the choices.
    return {LastCalc->isChecked(), Defaults->isChecked(), Local->isChecked(), Global->isChecked(),
            Publisher->isChecked()};
}

void TOpeningChoices::Offer(bool local, bool global)
{
    // Remembered because Enable needs it for the local defaults box, which this call leaves as it
    // was until Enable runs again.
    LocalOffered = local;
    GlobalOffered = global;
    // A child disabled on its own stays so when its group is enabled again.
    Local->setEnabled(local);
    Global->setEnabled(global);
}

void TOpeningChoices::Enable(QWidget* localDefaults) const
{
    const bool defaults = Defaults->isChecked();
    DefaultsGroup->setEnabled(defaults);
    // A disabled button can still be checked, so Local alone proves nothing: with Local on but the
    // last calculation chosen for opening, the box stays disabled. A widget passed in is treated
    // in place of the kit's own box.
    if (QWidget* box = localDefaults ? localDefaults : LocalDefaults)
        box->setEnabled(defaults && LocalOffered && Local->isChecked());
}

// ---------------------------------------------------------------------------------------------------------
void TLastCalculation::Set(const void* source) { lastCalculations()[kind_] = {this, source}; }

void TLastCalculation::Withdraw()
{
    auto& last = lastCalculations();
    // Only the holder's own entry goes. If A calculated and then B, closing A leaves B's entry;
    // closing B first removes it, and A's earlier one does not come back.
    if (auto it = last.find(kind_); it != last.end() && it->second.holder == this)
        last.erase(it);
}

const void* TLastCalculation::otherSource() const
{
    const auto& last = lastCalculations();
    auto it = last.find(kind_);
    // Null means either that no calculation of the kind is held or that the one held is this
    // object's own.
    return it == last.end() || it->second.holder == this ? nullptr : it->second.source;
}

// Counts the asker's own entry too, and one set with a null source, for which sourceOf returns
// null.
bool TLastCalculation::Held(const std::string& kind) { return lastCalculations().count(kind) != 0; }

const void* TLastCalculation::sourceOf(const std::string& kind)
{
    const auto& last = lastCalculations();
    auto it = last.find(kind);
    return it == last.end() ? nullptr : it->second.source;
}

// ---------------------------------------------------------------------------------------------------------
QPushButton* AddCommandButton(QBoxLayout* box, QWidget* window, const char* name, const QString& caption,
                              const QString& hint, int help, std::function<void()> command)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    // Zero stands for no help topic.
    if (help)
        platform::ui::setHelpContext(b, help);
    // The window as context drops the connection when it is destroyed, so the command cannot run
    // on a dead window. The guard is there because an exception must not escape from a slot into
    // Qt's event loop.
    if (command)
        QObject::connect(b, &QPushButton::clicked, window,
                         [window, command] { platform::ui::guarded(window, command); });
    box->addWidget(b);
    return b;
}

QPushButton* AddCommandButton(QBoxLayout* box, QWidget* window, const char* name, TCommonText caption,
                              TCommonText hint, int help, std::function<void()> command)
{
    return AddCommandButton(box, window, name, T(caption), T(hint), help, std::move(command));
}

void AddCommandRow(QBoxLayout* box, QWidget* window, const TCommandRow& row)
{
    struct Item {
        const char* name;
        TCommonText caption, hint;
        int help;
        const std::function<void()>* command;
    };
    // The items only point into row, which is enough for this loop; each button receives its own
    // copy of the function. A command left empty gets no button, and the others keep their order.
    for (const Item& i : {Item{"btnCopy", TCommonText::Copy, TCommonText::HintCopy, row.copyHelp, &row.copy},
                          Item{"btnPrint", TCommonText::Print, TCommonText::HintPrint, row.printHelp, &row.print},
                          Item{"btnReset", TCommonText::Reset, TCommonText::HintReset, row.resetHelp, &row.reset},
                          Item{"btnUndo", TCommonText::Undo, TCommonText::HintUndo, row.undoHelp, &row.undo},
                          Item{"btnHelp", TCommonText::Help, TCommonText::HintHelp, row.helpHelp, &row.help}})
        if (*i.command)
            AddCommandButton(box, window, i.name, i.caption, i.hint, i.help, *i.command);
    // Has no command of its own, so that a click goes straight to QWidget::close and the window's
    // close event can still refuse.
    QPushButton* close =
        AddCommandButton(box, window, "btnClose", TCommonText::Close, TCommonText::HintClose, row.closeHelp, {});
    QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
}

bool CloseDocumentWindow(QWidget* window, TDocumentCommands& documents, TLastCalculation& last,
                         const std::function<void()>& store)
{
    // A question whose save raised (the reason was shown) keeps the window open with the user's work.
    bool close = false;
    platform::ui::guarded(window, [&] { close = documents.QueryClose(); });
    // Returns before anything is stored or withdrawn, so a refused close leaves the window as it
    // was.
    if (!close)
        return false;
    // Guarded apart from the question: a store that throws neither keeps the window open nor skips
    // the withdrawal below.
    platform::ui::guarded(window, [&] {
        if (store)
            store();
    });
    // Must happen before the window goes, or the shared map would keep pointers to a dead holder
    // and source.
    last.Withdraw();
    return true;
}
