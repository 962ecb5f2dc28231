// The document calculator window base.
#include "shell/document_calculator.h"

#include <stdexcept>
#include <string>

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

#include "core/common_types_texts.h"
#include "core/restoring_guard.h"
#include "documents/calculator_rows.h"
#include "platform/coded_exception.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/document_state.h"
#include "shell/stored_number.h"
#include "shell/stored_values_probe.h"
#include "shell/typed_fields.h"

using platform::ui::q;

namespace {

// The start of a window whose stored inputs cannot be taken.
constexpr TStartSwitches kLocalDefaults{.LastCalc = false, .Defaults = true, .Local = true, .Global = false,
                                        .Publishers = false};

bool HasEscShortcut(const QWidget* window)
{
    const QKeySequence esc(Qt::Key_Escape);
    for (const QAction* a : window->findChildren<QAction*>())
        if (a->shortcut() == esc)
            return true;
    // A second Esc shortcut would make both ambiguous, and neither would fire.
    for (const QShortcut* s : window->findChildren<QShortcut*>())
        if (s->key() == esc)
            return true;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->shortcut() == esc)
            return true;
    return false;
}

// The autosave document names no document in the caption, nor does the start without one; whether the window's
// title stands alone is the window's choice.
bool StartCaptionIsTitle(TStartCaption caption, bool autosaveOpened)
{
    switch (caption) {
    case TStartCaption::Numbered:
        return false;
    case TStartCaption::Title:
        return true;
    case TStartCaption::TitleAfterAutosave:
        return autosaveOpened;
    }
    return false;
}

// What a declaration that names its row leaves empty, the row's. A class without a row raises
// std::logic_error, which the window's own test meets at once.
TDocumentDeclaration CompletedFromRow(TDocumentDeclaration d)
{
    if (!d.className)
        return d;
    const TCalculatorRow* row = CalculatorRowOf(d.className);
    if (!row)
        throw std::logic_error(std::string("no calculator row for ") + d.className);
    d.autosave = row->autosave.folder;
    if (d.section.isEmpty())
        d.section = QString::fromLatin1(row->settingsKey);
    if (d.documents && d.kind.ext.empty())
        d.kind = RowDocumentKind(d.className, d.typeName.empty() ? std::string(_(row->caption)) : d.typeName,
                                 d.section.toStdString(), d.kind.autosave, d.saveTypeName);
    return d;
}

}  // namespace

void CloseOnEsc(QWidget* window, bool always)
{
    platform::ui::popupsTakeEsc();  // Esc on an open list closes the list, whatever closes the window
    const auto* close = window->findChild<QPushButton*>(QStringLiteral("btnClose"));
    const bool says = close && close->toolTip().contains(QStringLiteral("[Esc]"));
    if (!(always || says) || HasEscShortcut(window))
        return;
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    esc->setObjectName(QStringLiteral("scEscCloses"));
    QObject::connect(esc, &QShortcut::activated, window, &QWidget::close);
}

void CountRunTimes(const QString& section)
{
    if (!AppInfo)
        return;
    const std::string key = section.toStdString();
    AppInfo->WriteInteger(key, "RunTimes", CountedOnceMore(AppInfo->ReadInteger(key, "RunTimes", 0)));
}

TDocumentCalculatorBase::TDocumentCalculatorBase(QWidget* owner, TDocumentDeclaration declaration)
    : TDocumentCalculatorBase(owner, CompletedFromRow(std::move(declaration)), TCompleted{})
{
}

TDocumentCalculatorBase::TDocumentCalculatorBase(QWidget* owner, TDocumentDeclaration declaration, TCompleted)
    : TCalculatorWindow(owner, declaration.title, declaration.section, declaration.section, declaration.designSize),
      declaration_(std::move(declaration)),
      last_(declaration_.section.toStdString())
{
    if (declaration_.className)
        setObjectName(QString::fromLatin1(declaration_.className));
    if (declaration_.documents)
        MakeDocuments();
    BuildMenus();
    platform::ui::setHelpContext(this, declaration_.help);
}

void TDocumentCalculatorBase::MakeDocuments()
{
    TDocumentCommands::Hooks hooks;
    hooks.getInputs = [this] { FormToRecord(); };
    // A document that could not be written is said by the commands and stays modified.
    hooks.save = [this](const std::string& path) {
        try {
            return SaveBufferFile(path);
        } catch (const std::exception& e) {
            if (declaration_.saveFailed.isEmpty())
                return false;
            // The reason first, then what it means for the user's work.
            const std::string reason = e.what();
            const std::string lost = declaration_.saveFailed.toStdString();
            throw std::runtime_error(reason.empty() ? lost : reason + "\r\n\r\n" + lost);
        }
    };
    hooks.load = [this](const std::string& path) {
        if (!LoadBufferFile(path))
            return false;
        // The calculation is asked of the inputs as read, before the window works anything out of them.
        pendingWord_ = declaration_.documentRefusalSaid ? CalculationRefusal(path) : std::string();
        DocumentRead();
        Filling([this] {
            RecordToForm();
            DocumentShown();
        });
        return true;
    };
    // Said over the document shown under its name.
    hooks.opened = [this] { SayPending(); };
    hooks.assetText = declaration_.assetText;
    hooks.saveQuestion = declaration_.saveQuestion;
    hooks.openError = declaration_.openError;
    const std::string folder = TDocumentCommands::Folder(declaration_.autosave);
    documents_ = new TDocumentCommands(this, declaration_.documentTitle, declaration_.kind, std::move(hooks), folder,
                                       AppInfo.get());
    // A save over the autosave document makes it the user's again: the close may write it.
    connect(documents_, &TDocumentCommands::documentCommitted, this, [this] {
        documentTaken_ = true;
        if (documents_->State().IsAutosave(documents_->State().CurrentFile()))
            keepAutosave_ = false;
    });
}

TDocumentCalculatorBase::~TDocumentCalculatorBase() = default;

void TDocumentCalculatorBase::BuildMenus()
{
    if (!declaration_.menuBar) {
        resetSizeItem_ = declaration_.resetSizeName.isEmpty() ? AddResetSizeItem(this)
                                                              : AddResetSizeItem(this, declaration_.resetSizeName);
        setContextMenuPolicy(Qt::ActionsContextMenu);
        return;
    }
    TFileMenu file = declaration_.fileMenu;
    if (!file.print)
        file.print = [this] { Print(); };
    if (declaration_.documents)
        fileMenu_ = documents_->InstallFileMenu(menuBar(), file);
    const QString prefsCaption =
        declaration_.preferencesCaption.isEmpty() ? platform::ui::qtr("Preferences") : declaration_.preferencesCaption;
    preferencesMenu_ = menuBar()->addMenu(prefsCaption);
    preferencesMenu_->setObjectName(QStringLiteral("mnuPreferences"));
    resetSizeItem_ = declaration_.resetSizeName.isEmpty()
                         ? AddResetSizeItem(preferencesMenu_)
                         : AddResetSizeItem(preferencesMenu_, declaration_.resetSizeName);
}

QMenu* TDocumentCalculatorBase::AddOwnMenu(const QString& caption, const char* objectName, TMenuPlace place)
{
    auto* menu = new QMenu(caption, menuBar());
    menu->setObjectName(QString::fromLatin1(objectName));
    QAction* before = place == TMenuPlace::BeforePreferences && preferencesMenu_ ? preferencesMenu_->menuAction()
                                                                                : helpItem_;
    if (before)
        menuBar()->insertMenu(before, menu);
    else
        menuBar()->addMenu(menu);
    return menu;
}

void TDocumentCalculatorBase::SetMenuBarEnabled(bool on)
{
    for (QAction* a : menuBar()->actions())
        if (a != helpItem_)
            a->setEnabled(on);
}

void TDocumentCalculatorBase::FinishWindow(QTabWidget* pages, QWidget* optionsPage)
{
    if (declaration_.menuBar) {
        for (const TMenuBarItem& own : declaration_.barItems) {
            QAction* a = platform::ui::addGuardedAction(menuBar(), this, own.objectName, own.caption, {}, own.run);
            a->setProperty("helpContext", own.help);
        }
        const QString caption =
            declaration_.helpCaption.isEmpty() ? q(CommonText(TCommonText::Help)) : declaration_.helpCaption;
        QWidget* bar = menuBar();
        if (!declaration_.helpOnMenuBar) {
            QMenu* help = menuBar()->addMenu(caption);
            help->setObjectName(QStringLiteral("mnuHelpMenu"));
            helpItem_ = help->menuAction();
            bar = help;
        }
        QAction* item = platform::ui::addGuardedAction(bar, this, "mnuHelp", caption, {}, [this] {
            if (declaration_.helpMenuOnWindowTopic)
                platform::ui::HelpService::instance().showContext(declaration_.help);
            else
                ShowHelp();
        });
        if (!helpItem_)
            helpItem_ = item;
    }
    pages_ = pages;
    optionsPage_ = optionsPage;
    shownPage_ = pages->currentIndex();
    if (optionsPage)
        platform::ui::setHelpContext(optionsPage, declaration_.optionsHelp);
    connect(pages, &QTabWidget::currentChanged, this,
            [this](int index) { platform::ui::guarded(this, [&] { PageChanged(index); }); });
}

bool TDocumentCalculatorBase::OnOptionsPage() const
{
    return pages_ && optionsPage_ && pages_->currentWidget() == optionsPage_;
}

void TDocumentCalculatorBase::PageChanged(int index)
{
    // A page change refused by the pages themselves has already put the page back.
    if (index != pages_->currentIndex())
        return;
    const int options = pages_ && optionsPage_ ? pages_->indexOf(optionsPage_) : -1;
    const int left = std::exchange(shownPage_, index);
    if (options < 0)
        return;
    if (left == options && index != options)
        StoreOptions();
    else if (index == options && left != options)
        ShowOptions();
}

TOpeningChoices& TDocumentCalculatorBase::BuildChoices(const TOpeningChoices::Names& names)
{
    choices_ = TOpeningChoices::Build(this, [this] { choices_.Enable(); }, names);
    choices_.Offer(declaration_.localDefaultsOffered, declaration_.globalDefaultsOffered);
    return choices_;
}

void TDocumentCalculatorBase::AddCommands(QBoxLayout* row, TCommandRow commands)
{
    if (!commands.reset)
        commands.reset = [this] { Reset(); };
    if (!commands.help)
        commands.help = [this] { ShowHelp(); };
    AddCommandRow(row, this, commands);
}

void TDocumentCalculatorBase::ShowHelp()
{
    // A page with a topic of its own (the Options page, a schedule page) shows it.
    const QWidget* page = pages_ ? pages_->currentWidget() : nullptr;
    const int own = page ? page->property("helpContext").toInt() : 0;
    platform::ui::HelpService::instance().showContext(own         ? own
                                                      : OnOptionsPage() ? declaration_.optionsHelp
                                                                        : declaration_.help);
}

void TDocumentCalculatorBase::InputChanged()
{
    if (!filling_ && declaration_.documents)
        documents_->MarkModified();
}

void TDocumentCalculatorBase::ImportFile(const QString& ext, const QString& typeName,
                                         const std::function<bool(const std::string&)>& read)
{
    if (!documents_->Import(ext, typeName, read))
        return;
    Filling([this] { RecordToForm(); });
    SetStartCaption(Caption());
}

void TDocumentCalculatorBase::Calculated()
{
    if (!closed_)
        last_.Set(CalculationSource());
}

void TDocumentCalculatorBase::ShowOptions()
{
    LoadBufferOptions();
    if (fallback_ && fallback_->switches)
        SetBufferSwitches(*fallback_->switches);
    ShowReadOptions();
}

void TDocumentCalculatorBase::ShowReadOptions()
{
    Filling([this] {
        choices_.Show(BufferSwitches());
        OptionsToForm();
        choices_.Enable();
    });
    KeepTypedOptions();
}

void TDocumentCalculatorBase::KeepTypedOptions()
{
    if (!optionsPage_)
        return;
    const std::vector<QWidget*> untyped = UntypedFields(optionsPage_);
    if (untyped.empty())
        return;
    // Each such field takes the publisher's value, as a key never stored would give it; the others keep what
    // was read.
    const TStartSwitches switches = BufferSwitches();
    Filling([&] {
        InitBufferOptions();
        SetBufferSwitches(switches);
        OptionsToForm();
        const TFieldValues publishers = TakeFieldValues(untyped);
        LoadBufferOptions();
        SetBufferSwitches(switches);
        OptionsToForm();
        PutFieldValues(publishers);
        OptionsFromForm();
        choices_.Enable();
    });
    MarkFallbackShown();
}

void TDocumentCalculatorBase::MarkFallbackShown(std::optional<TStartSwitches> switches)
{
    if (!fallback_)
        fallback_.emplace();
    if (switches)
        fallback_->switches = switches;
    fallback_->page = optionsPage_ ? ShownFieldStates(optionsPage_) : QStringList();
}

void TDocumentCalculatorBase::StoreOptions()
{
    // A fallback on the page becomes the user's choice only once he changes the page.
    if (fallback_ && fallback_->page == (optionsPage_ ? ShownFieldStates(optionsPage_) : QStringList()))
        return;
    fallback_.reset();
    SetBufferSwitches(choices_.Read());
    OptionsFromForm();
    SaveBufferOptions();
}

void TDocumentCalculatorBase::ShowStartPage()
{
    if (pages_)
        pages_->setCurrentIndex(0);
}

void TDocumentCalculatorBase::ApplyChosenDefaults()
{
    const TStartSwitches s = BufferSwitches();
    if (s.Defaults && (s.Local || s.Global))
        ApplyBufferDefaults(s.Local);
}

void TDocumentCalculatorBase::StartFromLocalDefaults()
{
    // The local defaults a user never stored are the publisher's, as in a fresh settings folder: the options
    // start from those before the store's own are read over them.
    InitBufferOptions();
    LoadBufferOptions();
    ShowLocalDefaults();
}

void TDocumentCalculatorBase::ShowLocalDefaults()
{
    // Shown, not stored: the user's own start choice stays in the settings for the next start.
    SetBufferSwitches(kLocalDefaults);
    ShowReadOptions();
    MarkFallbackShown(kLocalDefaults);
    InitBufferInputs();
    ApplyChosenDefaults();
}

bool TDocumentCalculatorBase::OpenStartAutosave()
{
    if (!declaration_.documents)
        return false;
    const QString path = q(documents_->State().AutosaveName());
    // Anything in the autosave's place (a folder too) is the user's: it is never written over, only moved aside
    // by the close that writes the user's work in its place.
    const bool exists = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    if (documents_->OpenAutosave())
        return true;
    if (exists) {
        // The autosave is not one this window reads (damaged, another program's): the user's file stays as
        // it is, and the window starts as a new one does, from the local defaults where he stored options.
        // The fallback is this start's: the close still follows his stored choice (CloseSwitches).
        keepAutosave_ = true;
        if (OptionsStored())
            ShowLocalDefaults();
        else
            StartAsNew();
    }
    return false;
}

bool TDocumentCalculatorBase::OptionsStored()
{
    // Options reach the store only when the user leaves the Options page (or closes on it), so any of the
    // buffer's option keys found in its section is his. Read over the publisher's options, which is what a
    // new window starts from when none is found.
    InitBufferOptions();
    TStoredValuesProbe probe(AppInfo.get(), declaration_.section.toStdString());
    LoadBufferOptions();
    return probe.Found();
}

void TDocumentCalculatorBase::StartAsNew()
{
    // The options are already the publisher's (OptionsStored found none); the placeholder local defaults of the
    // Options page are not applied, as they never are for a new window.
    ShowReadOptions();
    InitBufferInputs();
    ApplyChosenDefaults();
}

void TDocumentCalculatorBase::SayPending()
{
    const std::string word = std::exchange(pendingWord_, {});
    if (!word.empty() && !quietOpening_)
        platform::ui::showErrorText(this, q(word));
}

void TDocumentCalculatorBase::InitInstance(const TInstanceArgs& args)
{
    CountRunTimes(declaration_.section);
    CloseOnEsc(this, declaration_.escCloses);
    ShowOptions();
    storedSwitches_ = BufferSwitches();
    TInstanceArgs mine = args;
    mine.document.clear();  // opened below, as the start choices say
    if (declaration_.alwaysRestoresBounds)
        mine.restorePositions = true;
    TCalculatorWindow::InitInstance(mine);
    if (declaration_.buttonHintsForAll)
        platform::ui::HintSwitches{args.showButtonHints, args.showButtonHints, args.showButtonHints}.apply(this);
    else
        platform::ui::HintSwitches{args.showHints, args.showButtonHints, args.showToolbarHints}.apply(this);
    SetBufferTitle((declaration_.bufferTitle.isEmpty() ? windowTitle() : declaration_.bufferTitle).toStdString());
    // A document handed over opens once the start has shown what it shows without one, as File > Open opens it
    // over that; refused, the start stays. The autosave it is to replace opens without a word.
    const bool handedOver = declaration_.documents && !args.document.isEmpty();
    Filling([&] {
        const TStartSwitches start = BufferSwitches();
        if (const void* other = last_.Other<void>()) {
            StartFromOther(other);
        } else if (start.LastCalc) {
            try {
                LoadBufferLastCalc();
                RecordToForm();
                // A stored input the window could not have put in its field is as unreadable as one the buffer
                // refuses; a solved one beyond what the keys type is the window's own.
                if (!UnheldFields(this, optionsPage_).empty())
                    RaiseRangeError();
            } catch (const std::exception& e) {
                if (declaration_.sayUnreadableLastCalc)
                    platform::ui::showError(this, e);
                StartFromLocalDefaults();
            }
            // The autosave is the user's work whatever his stored inputs held: the close writes over it.
            bool opened = false;
            {
                TRestoringGuard<bool> quiet(quietOpening_, declaration_.autosaveOpensQuietly || handedOver);
                opened = OpenStartAutosave();
            }
            SetStartCaption(StartCaptionIsTitle(declaration_.startCaption, opened) ? declaration_.title : Caption());
        } else {
            ApplyChosenDefaults();
        }
        RecordToForm();
        DocumentShown();
        ShowStartPage();
    });
    if (!declaration_.documents)
        return;
    documents_->State().SetModified(false);
    if (handedOver)
        platform::ui::guarded(this, [&] { documents_->OpenHandedOver(args.document); });
}

void TDocumentCalculatorBase::OpenDocument(const QString& path)
{
    if (!declaration_.documents)
        return;
    platform::ui::guarded(this, [&] { documents_->OpenNamedFile(path); });
}

void TDocumentCalculatorBase::Reset()
{
    InitBufferInputs();
    InitBufferOptions();
    Filling([this] {
        ShowOptions();
        ApplyChosenDefaults();
        RecordToForm();
        DocumentShown();
    });
    if (declaration_.documents)
        documents_->State().Reset();
    SetStartCaption(Caption());
    ShowStartPage();
}

void TDocumentCalculatorBase::SetStartCaption(const QString& caption)
{
    setWindowTitle(caption);
    // The report and clipboard titles are the caption's, unless the window gives its own.
    if (declaration_.bufferTitle.isEmpty())
        SetBufferTitle(caption.toStdString());
}

TStartSwitches TDocumentCalculatorBase::CloseSwitches() const
{
    // A fallback the page still shows as the start left it is this start's alone.
    const bool fallbackShown = fallback_ && fallback_->switches &&
                               fallback_->page == (optionsPage_ ? ShownFieldStates(optionsPage_) : QStringList());
    if (fallbackShown)
        return storedSwitches_;
    return OnOptionsPage() ? choices_.Read() : BufferSwitches();
}

bool TDocumentCalculatorBase::KeepUnreadableAutosave()
{
    if (!::KeepUnreadableAutosave(this, documents_->State().AutosaveName()))
        return false;
    keepAutosave_ = false;
    return true;
}

void TDocumentCalculatorBase::closeEvent(QCloseEvent* event)
{
    // The Options page, the last inputs, the recent files and the bounds reach the settings file in one save.
    {
        TSettingsBatch batch(AppInfo.get());
        closeWindow(event);
    }
    SayFailedSettingsWrite(this);
}

void TDocumentCalculatorBase::closeWindow(QCloseEvent* event)
{
    platform::ui::guarded(this, [this] { Closing(); });
    if (declaration_.closeCheck) {
        try {
            declaration_.closeCheck();
        } catch (const std::exception& e) {
            platform::ui::showError(this, e);
            return event->ignore();
        }
    }
    // Whether the window holds work of the user's (a change, asked about or not, or a document opened or saved):
    // only for that is an unreadable autosave moved aside.
    const bool changed = declaration_.documents && (documents_->State().Modified() || documentTaken_);
    const auto store = [this, changed] {
        platform::ui::BusyCursor busy;
        const bool lastCalc = CloseSwitches().LastCalc;
        if (OnOptionsPage() || declaration_.optionsAtEveryClose)
            StoreOptions();
        if (lastCalc) {
            // What the window shows is kept, also when it was typed after the last Calc.
            if (declaration_.closeTakesShownInputs)
                FormToRecord();
            SaveBufferLastCalc();
            if (declaration_.documents && (!declaration_.autosaveNow || declaration_.autosaveNow()) &&
                (!keepAutosave_ || (changed && KeepUnreadableAutosave())))
                documents_->SaveAutosave();
        }
    };
    if (declaration_.documents) {
        const bool named = !documents_->State().SaveNeedsName();
        // The choice as the Options page shows it, also when it was changed there just now.
        const bool autosaved = CloseSwitches().LastCalc;
        if (declaration_.askOnlyForNamedDocument && !named && autosaved)
            documents_->State().SetModified(false);
        if (!CloseDocumentWindow(this, *documents_, last_, store))
            return event->ignore();
    } else {
        // Nothing to ask: what the window stores goes with it, an error said on the way.
        platform::ui::guarded(this, store);
        last_.Withdraw();
    }
    closed_ = true;
    TCalculatorWindow::closeEvent(event);
}
