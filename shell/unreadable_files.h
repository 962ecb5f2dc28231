// Files the program could not read and keeps for the user: moved beside themselves under a name that says so,
// never written over, never read again, and spared by whatever clears the program's files.
#pragma once

#include <filesystem>

// The first free name in the file's folder that says it could not be read: "Last.dr" gives "Last.dr.unreadable",
// then "Last.dr.unreadable-2", "Last.dr.unreadable-3", ...
std::filesystem::path UnreadableKeptName(const std::filesystem::path& file);
// Whether the file is one kept so: its name is another's with ".unreadable" or ".unreadable-<n>" after it.
bool IsKeptUnreadable(const std::filesystem::path& file);
// Moves the file (a folder or a link too, as it is) to a free name UnreadableKeptName gives, its bytes untouched,
// and answers that name. Raises std::filesystem::filesystem_error when it cannot be moved; it then stays where it
// is.
std::filesystem::path KeepUnreadableAside(const std::filesystem::path& file);
