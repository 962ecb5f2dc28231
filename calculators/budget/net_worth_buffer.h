// The net worth statement: 35 lines of what a household owns and owes in six groups, their totals, the
// renamable line prompts, the documents (.nwt) and prompt files (.nwp) with their older record forms, the
// clipboard text and the printed statement as a page description.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/common_classes.h"
#include "documents/business_depreciation_records.h"
#include "documents/calculator_rows.h"
#include "documents/tlyra_xml_classes.h"
#include "equations/general_equations.h"
#include "platform/page_writer.h"
#include "platform/types.h"
#include "shell/start_switches.h"

class TAppInfoXML;

// The statement's groups. Lines come in amount order: the groups in this order, each line once.
enum class TNetWorthGroup { ShortTerm, LongTerm, Liquid, Retirement, Investment, Personal };

struct TNetWorthLine {
    const char* id;  // the stem of the line's controls: oed<id>, l<id>
    TNetWorthGroup group;
    const char* prompt;  // built-in prompt, translatable, with its "&" and "?"
};

inline constexpr int kNetWorthLines = kNetWorthLineCount;
// The 35 lines in amount order: liabilities 1-9 (short term 1-5, long term 6-9), liquid 1-6, retirement
// 1-5, investment 1-9, personal 1-6.
const std::array<TNetWorthLine, kNetWorthLines>& NetWorthLines();
// The first line and the number of lines of a group.
struct TNetWorthSpan {
    int first, count;
};
TNetWorthSpan NetWorthSpan(TNetWorthGroup group);
// The line of an identifier ("IRA"), -1 when none has it.
int NetWorthLineOf(std::string_view id);

// The six result texts of the transfer record, in its order.
enum TNetWorthResult {
    nwTotalLiabilitiesLabel,
    nwTotalLiabilities,
    nwNetWorthLabel,
    nwNetWorth,
    nwTotalAssetsLabel,
    nwTotalAssets,
};

// What the printed statement takes from the settings, the account record and the calendar.
struct TNetWorthPrintSettings {
    std::string FontName = "Courier New";
    int FontSize = 10;
    std::string Preparer;
    const TAccountInfo* Account = nullptr;  // null: the program's account record
    TDateTime Today = 0;                    // 0: today
    const platform::print::TextMetrics* Metrics = nullptr;  // null: a monospace stand-in
};
// The printer font, the preparer and the account record of the store (defaults without one).
TNetWorthPrintSettings NetWorthPrintSettingsOf(const TAppInfoXML* store);

class TbufNetWorth {
public:
    static inline const char* const kSection = RowSection("TcalcNetWorth");
    static constexpr int kPromptWidth = 40;
    static constexpr int kTextWidth = 255;

    // The built-in statement and options, the options stored in section "NetWorth" of store (may be null:
    // nothing is read or written), then the start-up prompts: those of the prompt file the options name,
    // else the built-in ones. A start-up prompt file that cannot be read is passed over without a word.
    explicit TbufNetWorth(TAppInfoXML* store);
    // The same over the program's settings store.
    TbufNetWorth();

    TcalcNetWorTransferClass Transfer;
    TcalcNetWorOptionsTransferClass Options;
    TcalcNetWorthPromptsTransferClass Prompts;
    TequNetWorth Equation;
    std::string Title;
    bool PrintAccountInfo = false;

    // Zero amounts, built-in prompts and labels, and the zero money text beside each total; Prompts stays.
    void SetPublisherDefaults();
    void SetOptionDefaults();
    void LoadPrompts();
    // The short prompts of Prompts into the line prompts of Transfer.
    void PromptsToCaptions();
    // The 35 amounts and the three total texts in; labels and prompts stay.
    void SetAmounts(const TcalcNetWorTransferClass& from);
    // The 35 amounts, the three labels and the three texts out; the caller's prompts stay.
    void GetAmounts(TcalcNetWorTransferClass& to) const;
    // The six result texts and the 35 prompts out; the caller's amounts stay.
    void GetCaptions(TcalcNetWorTransferClass& to) const;
    // Labels cut to 255 characters, prompts to 40.
    void SetPrompts(const TcalcNetWorthPromptsTransferClass& from);
    void GetPrompts(TcalcNetWorthPromptsTransferClass& to) const { to = Prompts; }
    void SetOptions(const TcalcNetWorOptionsTransferClass& from);
    void GetOptions(TcalcNetWorOptionsTransferClass& to) const { to = Options; }
    // A missing or unreadable key keeps the value held; switches that contradict each other fall back to
    // the default choice of their group.
    void ReadOptions();
    void WriteOptions() const;
    void SetTitle(std::string text) { Title = std::move(text); }

    // The document window's names for the above (shell/document_buffer.h). The last statement is the
    // autosave document, so the settings hold no inputs of their own; the Options page has no local defaults.
    void LoadOptions() { ReadOptions(); }
    void SaveOptions() const { WriteOptions(); }
    TStartSwitches Switches() const { return StartSwitchesOf(Options); }
    void SetSwitches(const TStartSwitches& s) { SetStartSwitches(Options, s); }
    void LoadLastCalc() {}
    void SaveLastCalc() const {}
    void SaveToFile(const std::string& fileName) const { files_.SaveNetWorth(fileName, Prompts, Transfer); }
    bool LoadFromFile(const std::string& fileName)
    {
        LoadFile(fileName);
        return true;
    }
    void InitTransferRec() { SetPublisherDefaults(); }
    void InitOptionsRec() { SetOptionDefaults(); }
    void ApplyLocalDefaults() {}
    void ApplyGlobalDefaults() {}

    // Totals the groups into Equation and formats the three totals ("%16.2m"); raises nothing.
    void Calculate();

    // Documents: SaveFile always writes XML; LoadFile reads XML or the record form of version 1.0 and
    // raises 601 for anything else, changing nothing then.
    void SaveFile(const std::string& fileName);
    void LoadFile(const std::string& fileName);
    // Prompt files: XML or the record header of version 2.0; anything else raises 601 and changes nothing.
    void SavePromptFile(const std::string& fileName);
    void LoadPromptFile(const std::string& fileName);

    // The statement as plain text, lines ended by CR LF, the last without one.
    std::string ClipboardText() const;
    // The printed statement: a title page (with the account block when PrintAccountInfo), then the
    // statement page. Calculate first.
    platform::print::PageDocument Statement(const TNetWorthPrintSettings& settings) const;

private:
    TAppInfoXML* store_;
    mutable TTlyraFileReadWrite files_;
};
