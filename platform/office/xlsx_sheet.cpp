/*
 * Writes the recorded sheet to disk through libxlsxwriter, which is loaded at run time. A save
 * makes a scratch folder, switches the thread to "." decimals, fills a workbook from the maps,
 * closes it, and only then reads the finished file back and replaces the target. Scope order
 * carries the cleanup: the workbook ends before the locale is restored, and the folder goes last.
 * Failed library calls passed to check become EOfficeError, which leaves the target untouched
 * because it is raised before the replacement.
 */
#include "platform/office/xlsx_sheet.h"

#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <map>
#include <string>

#include <xlsxwriter.h>

#include "platform/files.h"
#include "platform/office/office_error.h"
#include "platform/shared_library.h"

namespace platform::office {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kScratchPrefix = "tallyra-xlsx-";

// libxlsxwriter, opened at the first workbook rather than at every start of the program.
#define XLSXWRITER_FUNCTIONS(F) \
    F(workbook_new_opt) \
    F(workbook_add_worksheet) \
    F(workbook_add_format) \
    F(workbook_close) \
    F(format_set_text_wrap) \
    F(format_set_num_format) \
    F(worksheet_set_column) \
    F(worksheet_set_header) \
    F(worksheet_set_footer) \
    F(worksheet_write_number) \
    F(worksheet_write_string) \
    F(worksheet_write_blank) \
    F(lxw_strerror)

// The calls below go through this table's members, so a further library function has to be added
// to the list above before it can be used.
TALLYRA_LIBRARY_TABLE(XlsxWriterApi, XLSXWRITER_FUNCTIONS);

const XlsxWriterApi& libxlsxwriter()
{
    // Loaded once and shared by later saves. If loading throws, the static stays uninitialized and
    // the next call tries again.
    static const XlsxWriterApi loaded =
        platform::OpenLibrary<XlsxWriterApi>(TALLYRA_XLSXWRITER_SONAME, [](const std::string& why) {
            throw EOfficeError(EOfficeError::kWrite, "The workbook could not be written: " + why);
        });
    return loaded;
}

// A folder of our own under the system's temporary folder, removed with everything in it at scope exit;
// those of exports that were killed before their scope ended go when the next one starts.
class TempFolder {
public:
    TempFolder()
    {
        std::error_code ec;
        const fs::path temp = fs::temp_directory_path(ec);
        if (!ec)
            files::removeStaleScratchFolders(temp, kScratchPrefix);
        std::string pattern = (temp / (std::string(kScratchPrefix) + "XXXXXX")).string();
        // Testing ec first keeps mkdtemp from running on a pattern with no temporary folder in
        // front. mkdtemp replaces the six X's in place, so pattern then holds the real folder
        // name.
        if (ec || !::mkdtemp(pattern.data()))
            throw EOfficeError(EOfficeError::kWrite, "Cannot create a temporary folder for the workbook.");
        path_ = pattern;
    }
    ~TempFolder()
    {
        // The error_code form keeps a failed removal from throwing out of a destructor, which
        // could end the program during another exception.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// libxlsxwriter writes its numbers (cells, column widths, margins) with printf, which follows the locale:
// for as long as it lives, this thread writes them with "." whatever the process's numeric locale.
class CNumbersInThisThread {
public:
    CNumbersInThisThread()
    {
        // uselocale(0) only asks, and may answer with the global locale's special handle, which
        // newlocale cannot take as a base. The duplicate can be changed without touching a locale
        // that others use.
        const locale_t base = ::duplocale(::uselocale(static_cast<locale_t>(nullptr)));
        if (base == static_cast<locale_t>(nullptr))
            return;
        // On success newlocale takes over base, so c_ is the one handle left to free; on failure
        // base is still ours and is freed below. Either failure leaves c_ null, which tells the
        // destructor there is nothing to undo.
        c_ = ::newlocale(LC_NUMERIC_MASK, "C", base);
        if (c_ == static_cast<locale_t>(nullptr)) {
            ::freelocale(base);
            return;
        }
        saved_ = ::uselocale(c_);
    }
    ~CNumbersInThisThread()
    {
        if (c_ == static_cast<locale_t>(nullptr))
            return;
        ::uselocale(saved_);
        ::freelocale(c_);
    }
    CNumbersInThisThread(const CNumbersInThisThread&) = delete;
    CNumbersInThisThread& operator=(const CNumbersInThisThread&) = delete;

private:
    locale_t c_ = static_cast<locale_t>(nullptr);
    locale_t saved_ = static_cast<locale_t>(nullptr);
};

// Owns the library's workbook; the worksheet and the formats belong to it and must not be used
// after close().
class Workbook {
public:
    Workbook(const fs::path& file, const fs::path& scratch, const std::string& sheetName) : scratch_(scratch.string())
    {
        lxw_workbook_options options{};
        options.tmpdir = scratch_.data();
        book_ = libxlsxwriter().workbook_new_opt(file.c_str(), &options);
        sheet_ = book_ ? libxlsxwriter().workbook_add_worksheet(book_, sheetName.empty() ? nullptr : sheetName.c_str()) : nullptr;
        if (!sheet_)
            fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
    // Reached with book_ set when an exception skipped close(). The library frees its memory in
    // workbook_close, and the result is ignored since a destructor must not throw and the scratch
    // file is discarded anyway.
    ~Workbook()
    {
        if (book_)
            libxlsxwriter().workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* book() const { return book_; }
    lxw_worksheet* sheet() const { return sheet_; }
    void check(lxw_error error) const
    {
        if (error != LXW_NO_ERROR)
            fail(error);
    }
    void close()
    {
        const lxw_error error = libxlsxwriter().workbook_close(book_);
        // Cleared before check can throw, or the destructor would close the same workbook a second
        // time.
        book_ = nullptr;
        check(error);
    }

private:
    [[noreturn]] static void fail(lxw_error error)
    {
        throw EOfficeError(EOfficeError::kWrite, std::string("The workbook could not be written: ") + libxlsxwriter().lxw_strerror(error));
    }
    std::string scratch_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
};

}  // namespace

void XlsxSheet::save(const fs::path& target) const
{
    TempFolder scratch;
    const fs::path file = scratch.path() / "sheet.xlsx";
    {
        // Declared before book so that it is destroyed after it: the library assembles the file in
        // workbook_close, which may run from the destructor.
        const CNumbersInThisThread pointNumbers;
        Workbook book(file, scratch.path(), sheetName_);
        lxw_format* wrapOn = libxlsxwriter().workbook_add_format(book.book());
        libxlsxwriter().format_set_text_wrap(wrapOn);
        // The column is passed twice because the call takes a first and a last column.
        for (const auto& [column, chars] : widths_)
            book.check(libxlsxwriter().worksheet_set_column(book.sheet(), column, column, chars, nullptr));
        const std::string header = headerFooterCode(leftHead_, rightHead_);
        if (!header.empty())
            book.check(libxlsxwriter().worksheet_set_header(book.sheet(), header.c_str()));
        const std::string footer = headerFooterCode(leftFoot_, {});
        if (!footer.empty())
            book.check(libxlsxwriter().worksheet_set_footer(book.sheet(), footer.c_str()));
        std::map<std::string, lxw_format*> numberFormats;
        for (const auto& [key, value] : cells_) {
            if (const auto n = numbers_.find(key); n != numbers_.end()) {
                // The lookup adds a null entry for a new format string and the reference fills it
                // in, so a thousand cells in "#,##0.00" share one format.
                lxw_format*& format = numberFormats[n->second.format];
                if (!format) {
                    format = libxlsxwriter().workbook_add_format(book.book());
                    libxlsxwriter().format_set_num_format(format, n->second.format.c_str());
                }
                book.check(libxlsxwriter().worksheet_write_number(book.sheet(), key.first, key.second, n->second.value, format));
                continue;
            }
            const auto w = wraps_.find(key);
            // A wrap recorded as off is treated like none at all.
            lxw_format* format = w != wraps_.end() && w->second ? wrapOn : nullptr;
            book.check(libxlsxwriter().worksheet_write_string(book.sheet(), key.first, key.second, value.c_str(), format));
        }
        // A wrapped cell that holds no text still carries its format.
        for (const auto& [key, on] : wraps_)
            if (on && !cells_.count(key))
                book.check(libxlsxwriter().worksheet_write_blank(book.sheet(), key.first, key.second, wrapOn));
        // Closed explicitly so that a write failure raises here. The file is complete only after
        // this, so the read below must follow it.
        book.close();
    }
    // The target is first touched here, with the whole workbook already in memory and no size
    // limit on the read.
    files::replaceFile(target, files::readFile(file, std::numeric_limits<std::size_t>::max()));
}

}  // namespace platform::office
