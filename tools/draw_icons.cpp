// Build step: draws the program's icons ahead at the sizes the main window first shows them at, beside
// the drawings copied next to the executable (see DrawIconsAhead).
#include <cstdio>

#include <QApplication>

#include "shell/app_icons.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder of .svg drawings> <folder for the pictures>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    if (!DrawIconsAhead(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "the icons could not be drawn into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
