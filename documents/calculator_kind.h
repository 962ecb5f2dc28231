// Which calculator opens a file named on the command line or dropped on the main window: decided by
// the file name's extension alone, against the extensions of the calculator rows (calculator_rows.h).
#pragma once

#include <string>

// FileName: a path or a bare name; the file is neither opened nor looked for. Returns the kind number (as
// its row in calculator_rows.cpp and documents hold it) whose extension equals the name's last extension,
// ignoring ASCII case; 0 when none does. Raises nothing.
int CalculatorKindFromExtension(const std::string& fileName);
