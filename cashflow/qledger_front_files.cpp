// The cash-flow window's file commands: New, Open, Save, Save As, the recent files, drops, the autosave
// document and Restore Unknowns.
#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "cashflow/qledger_front.h"
#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_file_reader.h"
#include "cashflow/qledger_file_writer.h"
#include "cashflow/qledger_rules.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/string_grid.h"
#include "shell/app_info_xml.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"

using namespace qledger_ui;
namespace fs = std::filesystem;

namespace {

// Holds the one answer function shared by all windows. Being a local static it is built on first
// use and starts empty, which tests as false and leaves the real file dialogs in charge.
std::function<TQLedgerFront::DialogAnswer(bool, const QString&)>& dialogAnswer()
{
    static std::function<TQLedgerFront::DialogAnswer(bool, const QString&)> answer;
    return answer;
}

// Compares the last path component only, so files of the same name in different folders count as
// the same. An empty name matches nothing, not even another empty one.
bool SameFileName(const std::string& a, const std::string& b)
{
    return !a.empty() && !b.empty() && fs::path(a).filename() == fs::path(b).filename();
}

// The extension keeps its dot, so "loan.qj1" gives ".QJ1"; callers compare against that form.
QString Upper(const fs::path& p) { return q(p.extension().string()).toUpper(); }

// The TValue layout has no rounding choice: its reader rounds to an open balance. A schedule rounded
// otherwise would change when opened again, so the user is told first; Cancel writes nothing.
bool TValueKeepsTheRounding(QWidget* owner, const TbufQLedger& doc)
{
    if (doc.RoundingMethod == roOpenBalance)
        return true;
    return platform::ui::ask(owner, platform::ui::Box::Warning,
                             qtr(N_("TValue files keep no rounding choice; opened again, the schedule rounds to an "
                                    "open balance.")),
                             QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

}  // namespace

// Once set, the function replaces the file dialogs in OpenCommand and SaveDocumentAs; its first
// argument is true for a save. Passing an empty function brings the dialogs back.
void TQLedgerFront::setDialogAnswer(std::function<DialogAnswer(bool save, const QString& proposed)> answer)
{
    dialogAnswer() = std::move(answer);
}

// An edit also makes the calculated results stale. SaveCommand reads both flags to decide whether
// to ask for a calculation first.
void TQLedgerFront::setModified()
{
    modified_ = true;
    resultsCurrent_ = false;
}

// Returns true when the caller may go on and drop the current schedule: the user chose No, or
// chose Yes and the save went through.
bool TQLedgerFront::askToSave(bool warning)
{
    const auto answer = platform::ui::ask(this, warning ? platform::ui::Box::Warning : platform::ui::Box::Confirmation,
                                          qtr(N_("Do you want to save the changes?")),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    // A save that was cancelled or refused returns false, so the caller stops and the changes stay
    // on screen.
    if (answer == QMessageBox::Yes)
        return SaveCommand() && !modified_;
    return true;
}

void TQLedgerFront::setCaptionForFile()
{
    setWindowTitle(title_ + QStringLiteral("  - [") + q(fs::path(fileName_).filename().string()) +
                   QStringLiteral("]"));
}

// Brings the window's inputs and flags back to a fresh state from the document's settings. With
// loadSettings the stored settings are read first; without it the document's present ones are
// used.
void TQLedgerFront::ResetInputs(bool loadSettings)
{
    TbufQLedger& doc = *document_;
    setRowCount();
    // Signals stay blocked until the list is refilled and its index set, so that clearing and
    // adding items does not set off the handlers for a user's choice.
    cbCompounding_->blockSignals(true);
    cbCompounding_->clear();
    for (const std::string& name : doc.GetCompoundingNames())
        cbCompounding_->addItem(q(name));
    cbCompounding_->setMaxVisibleItems(cbCompounding_->count());
    if (loadSettings) {
        doc.SettingsSection = "QLedgerNWMain";
        doc.LoadSettings(store_);
    }
    doc.DefaultCompounding = doc.CompoundIndex;
    // A compounding index from 2 to 11 is also used as the default frequency; any other falls back
    // to 6. For example, 4 gives 4, while 0 or 12 gives 6.
    doc.DefaultFrequency = doc.DefaultCompounding >= 2 && doc.DefaultCompounding <= 11 ? doc.DefaultCompounding : 6;
    SetWholeDollar(doc.WholeDollar);
    doc.GetEventNames();
    doc.GetFrequencyNames();
    annualRateValue_ = 0;
    edtNominalRate_->SetUnKnownValue(QString());
    edtNominalRate_->SetNumericValue(0);
    cbCompounding_->setEnabled(true);
    cbCompounding_->setCurrentIndex(doc.CompoundIndex);
    cbCompounding_->blockSignals(false);
    doc.CompoundingChoice = doc.CompoundIndex;
    edtLabel_->clear();
    memLabel_->clear();
    ShowComputeSettings();
    // This is only a proposed name. hasFileName_ is what tells a real file from it, and it is not
    // changed here.
    fileName_ = (fs::path(doc.DefaultDirectory) / "Schedule1.qj1").string();
    dateChecking_ = true;
    modified_ = false;
    resultsCurrent_ = true;
    UpdateCompoundingLabel();
}

// Replaces the schedule without asking, so callers must settle unsaved changes first, as
// NewCommand does.
void TQLedgerFront::NewDocument()
{
    TbufQLedger& doc = *document_;
    // Lines are deleted from the last to the first, so the number passed is always that of an
    // existing line.
    while (doc.LineCount() > 0)
        doc.DeleteLine(doc.LineCount());
    doc.NewSchedule();
    ResetInputs(true);
    AppendGridLine();
    // Undo is dropped after the old lines are gone and the first new one is added, so it cannot
    // lead back into the previous schedule.
    dropUndo();
    RefreshGrid();
    pgcInputs_->setCurrentIndex(0);
    edtLabel_->setFocus();
    // Sends the first save to Save As, although ResetInputs has already put a proposed name in
    // fileName_.
    hasFileName_ = false;
    modified_ = false;
    resultsCurrent_ = true;
    calculated_ = false;
    setWindowTitle(title_ + ' ' + QString::number(InstanceNumber()));
    UpdateCompoundingLabel();
    FrontChanged(FrontChange::NewSchedule);
}

void TQLedgerFront::NewCommand()
{
    if (modified_ && !askToSave(false))
        return;
    NewDocument();
}

// Loads a file and resets the window's state around it, returning true only if the whole read
// worked. It does not ask about unsaved changes; that is left to the callers.
bool TQLedgerFront::LoadScheduleFile(const QString& name)
{
    if (pgcInputs_->currentIndex() != 0)
        pgcInputs_->setCurrentIndex(0);
    const std::string path = S(name);
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be examined gives false and is
    // reported as not existing.
    if (!fs::exists(path, ec)) {
        platform::ui::showErrorText(this, qtr(N_("Error in loading ")) + name + QStringLiteral(": ") +
                                              qtr(N_("The file does not exist.")));
        return false;
    }
    bool read = false;
    {
        platform::ui::BusyCursor busy;
        try {
            readScheduleFile(path);
            read = true;
        } catch (const std::exception& e) {
            // The reader commits only a whole file: the schedule on screen is as it was.
            platform::ui::showErrorText(this, qtr(N_("Error in loading ")) + name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    }
    if (!read)
        return false;
    // Reached only after a successful read, so a failed one leaves the recent list, the undo steps
    // and the modified flag alone.
    UpdateRecentFiles(path);
    modified_ = false;
    resultsCurrent_ = true;
    calculated_ = false;
    dropUndo();
    UpdateGridAfterEdit();
    setRowCount();
    RefreshGrid();
    // Row 1 is the first line, so an empty schedule has no cell to select.
    if (document_->LineCount() > 0)
        sgInputs_->setCurrentCell(1, colEvent);
    FrontChanged(FrontChange::FileRead);
    return true;
}

// Reads the file and shows it. LoadDocument comes first: if it throws, the file name and caption
// are not touched and LoadScheduleFile reports the error.
void TQLedgerFront::readScheduleFile(const std::string& name)
{
    TbufQLedger& doc = *document_;
    reader_->LoadDocument(name, doc);
    // Uses the same 2 to 11 rule as ResetInputs, here on the compounding just read from the file.
    doc.DefaultFrequency = doc.Compounding >= 2 && doc.Compounding <= 11 ? doc.Compounding : 6;
    ShowComputeSettings();
    ShowDocument();
    hasFileName_ = true;
    // Must be set before setCaptionForFile, which builds the title from it.
    fileName_ = name;
    setCaptionForFile();
    UpdateCompoundingLabel();
    ApplyFrequencies();
    ApplyCompounding();
}

// Unlike openNamedFile, this does not ask about unsaved changes, and the load's result is dropped.
void TQLedgerFront::OpenDocument(const QString& path) { LoadScheduleFile(path); }

void TQLedgerFront::OpenCommand()
{
    if (modified_ && !askToSave(true))
        return;
    QString path;
    // An answer function, if set, supplies the path in place of the dialog; an empty path counts
    // as a cancel.
    if (dialogAnswer()) {
        path = dialogAnswer()(false, QString()).path;
    } else {
        QFileDialog dialog(this, qtr(N_("Open")), q(document_->DefaultDirectory));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        const QString product = QStringLiteral("Tallyra!");
        dialog.setNameFilters({product + ' ' + qtr(N_("File")) + QStringLiteral(" (*.QJ1 *.qj1)"),
                               qtr(N_("TValue File")) + QStringLiteral(" (*.TV5 *.tv5)"),
                               product + ' ' + qtr(N_("File")) + QStringLiteral(" & ") + qtr(N_("TValue File")) +
                                   QStringLiteral(" (*.QJ1 *.qj1 *.TV5 *.tv5)"),
                               qtr(N_("All Files")) + QStringLiteral(" (*)")});
        const QStringList filters = dialog.nameFilters();
        // The stored filter counts from 1 and the list from 0. With four filters, a stored 3 gives
        // index 2, a stored 0 is held at 0 and a stored 9 at 3. The choice is stored again with 1
        // added.
        const int index = std::clamp(int(document_->FileOpenFilter) - 1, 0, int(filters.size()) - 1);
        dialog.selectNameFilter(filters[index]);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            document_->SetFileOpenFilter(store_, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
            path = dialog.selectedFiles().front();
        }
    }
    // Sent on cancel as well, since it reports the closing of the dialog and not a load.
    FrontChanged(FrontChange::OpenDialogClosed);
    if (path.isEmpty() || !fs::exists(S(path)))
        return;
    LoadScheduleFile(path);
}

// Common last step of Save and Save As. Layout 1 is the QJ1 file and 2 the TValue file; the
// callers have checked that the schedule suits the layout.
void TQLedgerFront::WriteScheduleFile(const std::string& path, int layout)
{
    // The label and rate are stored into the document first, because the file is written from the
    // document.
    StoreLabelAndRate();
    document_->ScheduleFileFormat = layout;
    // The writer is made at the first save and kept for later ones, so its default event type is
    // set anew each time.
    if (!ScheduleFileWriter)
        ScheduleFileWriter = std::make_unique<TQLedgerFileReadWrite>();
    // The mask keeps the low seven bits of the event code: 0x85 would become 0x05.
    ScheduleFileWriter->DefaultEventType = document_->EventCodeOfListIndex(document_->EventIndex) & 0x7F;
    document_->SaveToFile(*ScheduleFileWriter, path);
}

// Both payment methods must have exactly these values for the TValue layout to be offered; any
// other pair must be saved as QJ1.
bool TQLedgerFront::IsTValueCompatible() const
{
    return document_->LongInterestPmtMthd == 3 && document_->ShortInterestPmtMthd == 2;
}

// Decides whether a save needs a calculation first, then hands over to SaveOrSaveAs. An unmodified
// schedule that has a name returns true without writing anything.
bool TQLedgerFront::SaveCommand()
{
    const bool unknown = edtNominalRate_->GetFormattedText().contains(QLatin1String("Unknown")) ||
                         qledger_rules::UnknownConflict(*document_, 3, 0).Refused() ||
                         qledger_rules::UnknownConflict(*document_, 4, 0).Refused();
    // A modified schedule that still holds an unknown is saved as it stands, without the question
    // about calculating.
    if ((unknown && modified_) || fileName_.empty())
        return SaveOrSaveAs();
    if (modified_ && !resultsCurrent_ && CalculatesBeforeSave()) {
        if (platform::ui::ask(this, platform::ui::Box::Confirmation,
                              qtr(N_("Calculated results need to be updated.")) + QStringLiteral("\r\n\r\n") + qtr(N_("Calculate? ")),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
            platform::ui::ask(this, platform::ui::Box::Warning,
                              qtr(N_("You must calculate the results before saving.")) + QStringLiteral("\r\n\r\n") +
                                  qtr(N_("Your inputs are not saved.")));
            // Declining the calculation ends the save, and through askToSave it also stops a
            // pending New or Open.
            return false;
        }
        CalculateCommand();
        return SaveOrSaveAs();
    }
    if (modified_)
        return SaveOrSaveAs();
    return true;
}

// A schedule opened from the autosave file goes to Save As, so an ordinary save does not write
// over the autosave. The test is by file name alone.
bool TQLedgerFront::SaveOrSaveAs()
{
    if (fileName_.empty() || !hasFileName_ || SameFileName(fileName_, autosavePath_))
        return SaveDocumentAs();
    return SaveDocument();
}

// Writes to the current file in the layout its extension calls for: .QJ1 in either case is layout
// 1, and everything else is treated as TValue.
bool TQLedgerFront::SaveDocument()
{
    if (!hasFileName_)
        return SaveDocumentAs();
    {
        platform::ui::BusyCursor busy;
        if (Upper(fileName_) == QStringLiteral(".QJ1")) {
            WriteScheduleFile(fileName_, 1);
        } else if (IsTValueCompatible()) {
            // Cancel here returns before anything is written, so the modified flag stays set.
            if (!TValueKeepsTheRounding(this, *document_))
                return false;
            WriteScheduleFile(fileName_, 2);
        } else {
            TbufQLedger::RaiseError(_("Enhanced options that are not TValue compatible are being used.") + std::string("\r\n") +
                                    _("You must save as a QJ1 file."));
        }
    }
    setCaptionForFile();
    UpdateRecentFiles(fileName_);
    // The flags change only after the write; if it throws, the schedule still counts as modified.
    modified_ = false;
    resultsCurrent_ = true;
    return true;
}

// Runs in three steps: settle a name, check that the schedule fits the layout, then write. The
// window's file name and flags change only after the write, so backing out earlier leaves them as
// they were.
bool TQLedgerFront::SaveDocumentAs()
{
    // The first 50 characters of the label text serve as the proposed name.
    QString proposed = memLabel_->toPlainText().left(50);
    if (proposed.isEmpty())
        proposed = QStringLiteral("Schedule1.qj1");
    DialogAnswer chosen;
    fs::path candidate;
    // The name check: the filter's extension on a bare name, and a question before an existing file goes;
    // declining the replacement asks for another name.
    for (;;) {
        // Cleared on each pass, so a second try does not inherit the path or filter of the first.
        chosen = DialogAnswer{};
        if (dialogAnswer()) {
            chosen = dialogAnswer()(true, proposed);
        } else {
            QFileDialog dialog(this, qtr(N_("Save As")), q(document_->DefaultDirectory));
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            // The dialog's own overwrite question is off because the extension is added
            // afterwards: it would test "loan" when the file to be replaced is "loan.QJ1". The
            // loop asks about the final name instead.
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setNameFilters({qtr(N_("Q-Ledger!")) + ' ' + qtr(N_("Schedule (*.qj1)")), qtr(N_("TValue Schedule (*.tv5)"))});
            dialog.selectNameFilter(dialog.nameFilters()[document_->FileSaveFilter == 2 ? 1 : 0]);
            dialog.selectFile(proposed);
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return false;
            chosen.path = dialog.selectedFiles().front();
            chosen.filter = dialog.nameFilters().indexOf(dialog.selectedNameFilter()) == 1 ? 2 : 1;
        }
        if (chosen.path.isEmpty())
            return false;
        candidate = S(chosen.path);
        // A schedule extension typed decides the layout; any other name takes the filter's extension.
        const QString typed = Upper(candidate);
        // With the QJ1 filter, "loan" and "loan." become "loan.QJ1", and "loan.v2" becomes
        // "loan.v2.QJ1" so that no part of the name is lost. A typed "loan.tv5" stays as it is and
        // switches the filter to 2.
        if (typed == QStringLiteral(".QJ1") || typed == QStringLiteral(".TV5"))
            chosen.filter = typed == QStringLiteral(".TV5") ? 2 : 1;
        else if (candidate.extension().empty() || candidate.extension() == ".")
            candidate.replace_extension(chosen.filter == 2 ? ".TV5" : ".QJ1");
        else
            candidate += chosen.filter == 2 ? ".TV5" : ".QJ1";
        std::error_code ec;
        // The question is asked only if the file exists; a new name leaves the loop at once.
        if (!fs::exists(candidate, ec) ||
            platform::ui::ask(this, platform::ui::Box::Confirmation,
                              q(candidate.string()) + qtr(N_(" already exists.")) + QStringLiteral("\r") + qtr(N_("Do you want to replace it?")),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            break;
        proposed = q(candidate.string());
    }
    const int layout = chosen.filter == 1 ? 1 : 2;
    if (layout == 2 && !IsTValueCompatible())
        TbufQLedger::RaiseError(_("Enhanced options that are not TValue compatible are being used.") + std::string("\r\n") +
                                _("You must save as a QJ1 file."));
    if (layout == 2 && !TValueKeepsTheRounding(this, *document_))
        return false;
    {
        platform::ui::BusyCursor busy;
        WriteScheduleFile(candidate.string(), layout);
    }
    // Remembered only after a successful write, so an abandoned Save As does not change the filter
    // offered next time.
    document_->SetFileSaveFilter(store_, chosen.filter);
    fileName_ = candidate.string();
    hasFileName_ = true;
    setCaptionForFile();
    UpdateRecentFiles(fileName_);
    modified_ = false;
    resultsCurrent_ = true;
    return true;
}

// Adds the name to the shared list, then copies that list to the document and the menu. Both are
// refreshed even when the autosave name was left out.
void TQLedgerFront::UpdateRecentFiles(const std::string& name)
{
    // Either window's autosave stays out of the list.
    if (!SameFileName(name, "Last2.qj1"))
        files_->State().UpdateRecentFiles(name);
    document_->RecentFileNames = files_->State().Recent();
    files_->RefreshRecentItems();
}

// Reloads the stored list first, then passes it on in the same order as UpdateRecentFiles.
void TQLedgerFront::refreshRecentItems()
{
    files_->State().LoadRecent();
    document_->RecentFileNames = files_->State().Recent();
    files_->RefreshRecentItems();
}

void TQLedgerFront::openNamedFile(const QString& path)
{
    if (modified_ && !askToSave(true))
        return;
    LoadScheduleFile(path);
}

// Undoes a calculation by putting the unknowns back, in the document and in the rate box. It works
// once per calculation, because calculated_ is cleared at the end.
void TQLedgerFront::RestoreUnknownsCommand()
{
    if (!calculated_)
        return;
    document_->RestoreUnknowns();
    // The rate box's text from before the calculation tells whether the rate was itself unknown.
    // If so, the box, annualRateValue_ and the document's rate all go back to 0 and unknown
    // together; if not, the rate is kept.
    const bool unknown = rateTextBeforeCalc_.contains(QLatin1String("Unknown"));
    annualRateValue_ = unknown ? 0 : annualRateValue_;
    edtNominalRate_->SetUnKnownValue(unknown ? QStringLiteral("Unknown") : QString());
    if (unknown)
        edtNominalRate_->SetNumericValue(0);
    document_->RateUnknown = unknown;
    if (unknown)
        document_->SetAnnualRate(0);
    calculated_ = false;
    UpdateGridAfterEdit();
    RefreshGrid();
    FrontChanged(FrontChange::Restored);
}
