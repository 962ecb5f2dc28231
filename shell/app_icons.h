// The program's drawn icons (resources/icons): one per calculator, one per bar group, and the program's own.
#pragma once

#include <QIcon>
#include <QString>

// An icon by its file name without ".svg" (a calculator's class name, a group's name, "tallyra"); an empty
// icon when the file is missing, so a window without it still opens.
QIcon ProgramIconNamed(const QString& name);
inline QIcon ProgramIcon() { return ProgramIconNamed(QStringLiteral("tallyra")); }
