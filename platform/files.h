// Files and folders: atomic replacement, the per-user data folder, program resources, the account owner.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/coded_exception.h"

namespace platform::files {

class EFileError : public ECodedException {
public:
    static constexpr int kRead = 1;
    static constexpr int kWrite = 2;
    static constexpr int kTooLarge = 3;
    using ECodedException::ECodedException;
};

// The program's folder below the per-user data folder ("Corvane Software/Tallyra!").
inline constexpr std::string_view kMakerSubFolder = "Corvane Software/Tallyra!";

// Writes the bytes to a temporary file in the target's folder, flushes it and renames it over the target,
// so a crash mid-write leaves the old file whole, then syncs the folder so the new name survives a power
// cut. Temporaries are named ".tallyra-save.<name>.XXXXXX", the name cut where the folder's longest name
// would not hold it all (so every name the folder takes saves); those a killed save left are removed when the
// folder is next written (removeStaleSaveTemporaries). A target that is a symbolic link (or a chain of
// them, as long as an open of the name follows: 40 links) is followed: the file it points to is replaced,
// beside itself, and the link stays a link. Raises EFileError (kWrite), its message naming the target and
// why, and leaves the old file as it was.
void replaceFile(const std::filesystem::path& target, std::string_view bytes);

// While it lives, learns the message of the last replaceFile of this thread that failed (naming the file and
// why), so that a caller whose writer answered only that it wrote nothing can still say which file and why.
// Watches nest; each learns of the failures while it lives.
class WriteFailureWatch {
public:
    WriteFailureWatch();
    ~WriteFailureWatch();
    WriteFailureWatch(const WriteFailureWatch&) = delete;
    WriteFailureWatch& operator=(const WriteFailureWatch&) = delete;

    // Empty while no write failed.
    const std::string& Message() const { return message_; }
    // A write failed, said so (replaceFile calls it): every watch of the thread learns it.
    static void Seen(const std::string& message);

private:
    WriteFailureWatch* outer_;
    std::string message_;
};
// Removes the save temporaries in the folder last written before this program started: a save killed
// mid-write left them (a save of a running program, this one or another, writes its own later). The start
// sweeps the folders it writes to, as every replaceFile does its own.
void removeStaleSaveTemporaries(const std::filesystem::path& folder);
// Removes the folders below parent named prefix + six letters or digits (a mkdtemp pattern) that are older
// than a minute, with what they hold: the scratch folders of writers that were killed mid-write.
void removeStaleScratchFolders(const std::filesystem::path& parent, std::string_view prefix);
// The whole file. Raises EFileError (kRead) when it cannot be read, (kTooLarge) above maxBytes.
std::string readFile(const std::filesystem::path& file, std::size_t maxBytes);
// readFile that hands the bytes read so far to `piece` after each piece it reads, so that a reader can
// refuse a file from its beginning (by raising) without reading the rest.
std::string readFile(const std::filesystem::path& file, std::size_t maxBytes,
                     const std::function<void(std::string_view soFar)>& piece);

// The path made absolute against the working folder, without its "." and empty parts, and without each ".."
// with the part before it where that part is no symbolic link (a link's ".." is its target's folder). Links
// are kept as named. Empty stays empty.
std::filesystem::path absolutePath(const std::filesystem::path& named);

// $XDG_DATA_HOME, else ~/.local/share; created when missing. Empty when it cannot be made.
std::filesystem::path userDataHome();
// userDataHome() + kMakerSubFolder, with its Data/ subfolder created. Empty when it cannot be made.
std::filesystem::path appDataFolder();
// appDataFolder() + "Data"; empty when the data folder cannot be made.
std::filesystem::path documentsFolder();
// The folder of the running program.
std::filesystem::path executableFolder();
// A program resource ("reports/Amortization.xml"), looked up beside the executable, then in the installed
// share folder, matching each name without regard to case. Empty when not found or when the relative
// path tries to leave the resource folders.
std::optional<std::filesystem::path> findResource(std::string_view relative);
// Resources looked up in this folder alone from now on (empty: as above again). For a test that needs a
// resource missing without moving the folder other test programs share.
void setResourceFolder(const std::filesystem::path& folder);
// The first part of a path matched without regard to case inside the folder; empty when absent.
std::optional<std::filesystem::path> findCaseInsensitive(const std::filesystem::path& folder,
                                                         std::string_view relative);

// The account's full name (the first field of its GECOS entry), else its login name, else empty.
std::string accountFullName();

// The file name with its extension (text after the last dot of the name) replaced by ext, or "." + ext
// appended when it has none. ext is given without the dot.
std::string ForceExtension(std::string_view fileName, std::string_view ext);

}  // namespace platform::files
