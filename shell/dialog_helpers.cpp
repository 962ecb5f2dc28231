#include "shell/dialog_helpers.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/masks_unit.h"
#include "shell/app_info_xml.h"

namespace dialog_ui {

void RestoreBounds(QWidget& dialog, std::string_view section)
{
    if (!AppInfo)
        return;
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const TBoundsRect def{dialog.x(), dialog.y(), dialog.width(), dialog.height()};
    TBoundsRect r = AppInfo->ReadBounds(def, section, area.right() + 1, area.bottom() + 1);
    if (r == def)
        return;  // nothing stored: the dialog keeps its design size and opens over its owner
    // A stored size the screen cannot hold, or one below what the controls need, gives way to the nearest.
    const QSize least = dialog.minimumSizeHint().expandedTo(dialog.minimumSize());
    const int w = std::clamp(r.Width, std::min(least.width(), area.width()), std::max(area.width(), 1));
    const int h = std::clamp(r.Height, std::min(least.height(), area.height()), std::max(area.height(), 1));
    dialog.resize(w, h);
    dialog.move(std::clamp(r.Left, area.left(), std::max(area.left(), area.right() + 1 - w)),
                std::clamp(r.Top, area.top(), std::max(area.top(), area.bottom() + 1 - h)));
}

void StoreBounds(const QWidget& dialog, std::string_view section)
{
    if (AppInfo)
        AppInfo->WriteBounds({dialog.x(), dialog.y(), dialog.width(), dialog.height()}, section);
}

}  // namespace dialog_ui
