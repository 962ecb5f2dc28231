// The settings store: one XML file ("Tallyra.xml") holding every option, default, last input and window
// position, read by section and key with a typed default and saved at once on every change.
#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/types.h"

// Window position as the store keeps it: Left, Top, width, Height (not right and bottom).
struct TBoundsRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TBoundsRect&) const = default;
};

class TAppInfoXML {
public:
    // Opens the file or prepares a new one; loads every catalogued setting. appDataPath is the data
    // folder the defaults of DataPath are built from. A file that is not well-formed XML is renamed aside
    // (DamagedFileNotice() then says where) and the store starts on defaults. Raises nothing on bad values;
    // a failed save raises platform::files::EFileError and leaves the old file whole.
    // Where nothing can be saved (a read-only file, a damaged file that cannot be set aside, a folder
    // that cannot be written) the store is ReadOnly(): it works from memory, saves nothing, touches no
    // file, and DamagedFileNotice() says so.
    // What the start itself writes (a first start's values) is saved before the constructor returns (Now),
    // or at FinishStart() (Held): the program's main window need not wait for the disk.
    enum class StartSave { Now, Held };
    TAppInfoXML(std::filesystem::path fileName, std::filesystem::path appDataPath, StartSave startSave = StartSave::Now);
    // A store made with StartSave::Held saves what its start wrote now, and every later write at once, as
    // a store made with Now does. True when that save failed: the store is then ReadOnly() and
    // DamagedFileNotice() says so. Nothing happens (false) for a store not held or already finished.
    bool FinishStart();

    // Typed reads: the key's text, or Default when the section is missing, the text empty, or (for
    // numbers) the text does not convert. A read of a missing key in an existing section leaves an empty
    // element behind, which reaches the disk with the next save.
    std::string ReadString(std::string_view section, std::string_view ident, std::string_view def,
                           bool fromRoot = false);
    int ReadInteger(std::string_view section, std::string_view ident, int def, bool fromRoot = false);
    bool ReadBool(std::string_view section, std::string_view ident, bool def, bool fromRoot = false);
    double ReadFloat(std::string_view section, std::string_view ident, double def, bool fromRoot = false);

    // Typed writes: a changed non-empty value is on disk when the call returns; an unchanged value costs a
    // lookup only; an empty value waits for the next save. A save the disk refuses raises nothing: the
    // value is kept in memory and saved with the next write that succeeds, and TakeWriteFailure says why.
    void WriteString(std::string_view section, std::string_view ident, std::string_view value,
                     bool fromRoot = false);
    void WriteInteger(std::string_view section, std::string_view ident, int value, bool fromRoot = false);
    void WriteBool(std::string_view section, std::string_view ident, bool value, bool fromRoot = false);
    void WriteFloat(std::string_view section, std::string_view ident, double value, bool fromRoot = false);

    // The four keys of a window, each defaulting to def's value; Left/Top beyond the screen less 50 or
    // negative become 20 so a window never opens out of reach.
    TBoundsRect ReadBounds(const TBoundsRect& def, std::string_view section, int screenWidth, int screenHeight,
                           bool fromRoot = false);
    // A negative Left or Top is stored as 1.
    void WriteBounds(const TBoundsRect& rect, std::string_view section, bool fromRoot = false);

    // Saves what changed; raises platform::files::EFileError when the file cannot be written.
    void Flush();
    // Writes between the two wait and reach the file in one save at the end (a failure then as a write's):
    // a window's close stores a dozen keys, and each saved on its own rewrote the whole file as often.
    // Nested pairs save at the outer end. TSettingsBatch pairs them.
    void BeginBatch();
    void EndBatch();
    // Why the writes stopped reaching the disk, once: empty when they reach it, or when said already since
    // they stopped (a later success and a new failure make it said again).
    std::string TakeWriteFailure();
    void InitFirstRun();

    // The catalogued settings by key (see the catalogue in app_info_xml.cpp). Reading an unknown key raises
    // std::out_of_range; setters write only a changed value.
    std::string Text(std::string_view key) const;
    int Int(std::string_view key) const;
    bool Bool(std::string_view key) const;
    double Float(std::string_view key) const;
    void SetText(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetBool(std::string_view key, bool value);
    void SetFloat(std::string_view key, double value);

    // The date new calculations start from: derived when the store is created (fixed date or method) and
    // never written to the file. 0 when the stored method is outside 0-3.
    TDateTime AssumedStartDate() const { return assumedStartDate_; }
    void SetAssumedStartDate(TDateTime date) { assumedStartDate_ = date; }

    // The one message to show about a settings file that could not be read; empty when there was none.
    const std::string& DamagedFileNotice() const { return damagedNotice_; }
    const std::filesystem::path& FileName() const { return fileName_; }
    bool ReadOnly() const { return readOnly_; }

    ~TAppInfoXML();

private:
    struct Catalogue;
    pugi::xml_node findSection(std::string_view section, bool fromRoot) const;
    void loadCatalogue();
    void save();
    void flushWrite();
    void startFromDocument(StartSave startSave);
    void setUnsaved(const std::exception& e);
    void startValues();

    std::filesystem::path fileName_;
    std::filesystem::path appDataPath_;
    pugi::xml_document doc_;
    pugi::xml_node root_;
    bool modified_ = false;
    bool readOnly_ = false;
    // While the store starts (until FinishStart for a held start), writes wait and reach the file in one save.
    bool holdSaves_ = false;
    std::string damagedNotice_;
    int batches_ = 0;
    bool heldBeforeBatch_ = false;
    // The writes fail since writeFailure_ was set (emptied once said).
    bool writeFailing_ = false;
    std::string writeFailure_;
    std::unique_ptr<Catalogue> values_;
    TDateTime assumedStartDate_ = 0;
};

// The settings writes made while it lives reach the file in one save (none without a store).
class TSettingsBatch {
public:
    explicit TSettingsBatch(TAppInfoXML* store) : store_(store)
    {
        if (store_)
            store_->BeginBatch();
    }
    ~TSettingsBatch()
    {
        if (store_)
            store_->EndBatch();
    }
    TSettingsBatch(const TSettingsBatch&) = delete;
    TSettingsBatch& operator=(const TSettingsBatch&) = delete;

private:
    TAppInfoXML* store_;
};

// The data folder, the settings file and the one store of the program.
extern std::filesystem::path AppDataPath;
extern std::filesystem::path DocumentsFolder;
extern std::filesystem::path SettingsFileName;
extern std::unique_ptr<TAppInfoXML> AppInfo;

// Settles the data folder under $XDG_DATA_HOME (with its Data subfolder) and creates AppInfo on it, held
// (StartSave::Held): the program calls AppInfo->FinishStart() once its main window is on the screen.
void InitializeSettings();
// The orderly end: the start's save if it is still held, RunTimes + 1, then the store is released.
void FinalizeSettings();

// Today as a whole day number, from the local clock.
TDateTime TodayDate();
// The date of a start-date method (0 today, 1 tomorrow, 2 first of this month, 3 first of next month)
// counted from today (a whole day number); 0 for any other method.
TDateTime StartDateOfMethod(int method, TDateTime today);
// The short date text settings hold ("MM/DD/YYYY") and back; the reading is empty for a text that is no date.
std::string SettingsDateText(TDateTime date);
std::optional<TDateTime> SettingsDateValue(std::string_view text);
// The assumed start date of the store, or today when there is no store or it holds none.
TDateTime AssumedStartDate();

// Text of a real as settings hold it: "." decimals, at most 15 significant digits, no grouping.
std::string SettingsFloatText(double value);
