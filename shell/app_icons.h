// The program's drawn icons (resources/icons): one per calculator, one per bar group, and the program's own.
#pragma once

#include <QIcon>
#include <QString>

// An icon by its file name without ".svg" (a calculator's class name, a group's name, "tallyra"); an empty
// icon when the file is missing, so a window without it still opens.
QIcon ProgramIconNamed(const QString& name);
inline QIcon ProgramIcon() { return ProgramIconNamed(QStringLiteral("tallyra")); }

// The sizes the main window first shows its icons at (a bar group's tab, a calculator's item and the header).
inline constexpr int kDrawnAheadSizes[] = {16, 32};
// The further sizes the program's own icon is drawn ahead at: a window system that shows it in a task bar
// takes it at 16, 32, 64 and 128 when the main window is first shown.
inline constexpr int kProgramIconSizes[] = {64, 128};

// An icon over one drawing (an .svg file), read the first time it is drawn or measured. A picture drawn
// ahead from it beside the file ("<name>-<size>.pixels", see DrawIconsAhead) stands in for the drawing at its
// size; every other size and state is drawn from the file.
QIcon DeferredIcon(const QString& svgFile);
// The file beside a drawing that holds its picture drawn ahead at side x side.
QString DrawnAheadName(const QString& svgFile, int side);

// Qt asks each of its image plugins whether it reads a picture before reading it with a reader of its
// own (PNG): finding the dozen plugins and reading their descriptions took a thirtieth of the start. While
// the main window makes its menu bar and paints its first picture, it reads only PNG and pictures drawn
// ahead, and the plugin folders are set aside; they are put back after that picture, or before it by the
// first picture that needs a plugin (a drawing read from its file) or the first calculator window. Setting
// aside twice is setting aside once; putting back what was not set aside does nothing.
void SetImagePluginsAside();
void PutImagePluginsBack();

// Draws every .svg of svgFolder at kDrawnAheadSizes (the program's own icon at kProgramIconSizes too) into
// pictureFolder, as DeferredIcon takes them; false when a picture could not be written.
bool DrawIconsAhead(const QString& svgFolder, const QString& pictureFolder);
