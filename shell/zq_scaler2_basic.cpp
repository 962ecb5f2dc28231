// Form scalers.
#include "shell/zq_scaler2_basic.h"

#include <cmath>

#include <QEvent>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include "platform/intl.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/string_grid.h"

// Keeps a window's proportions, limits and font sizes in step while it is resized, and does the
// same for the rows and columns of a table. Both scalers are children of the widget they serve and
// work through an event filter that passes every event on. The window scaler prepares itself on
// the first Show: it places the window, takes the aspect ratio, fits the screen and only then
// records the fonts; later Resize events correct the shape and rescale from those records. The
// grid scaler takes its shares once and applies them after later resizes.
TzqScalerBasic::TzqScalerBasic(QWidget* window) : QObject(window), window_(window)
{
    setObjectName(QStringLiteral("zqScalerBasic"));
    // This object is already a child of the window here, hence the test against itself. Aborted
    // scalers are passed over, so a further one is still measured against the live one. Returning
    // before installEventFilter is what keeps an aborted scaler from seeing any event.
    for (TzqScalerBasic* other : window->findChildren<TzqScalerBasic*>(Qt::FindDirectChildrenOnly))
        if (other != this && !other->aborted_) {
            aborted_ = true;
            platform::ui::ask(window, platform::ui::Box::Warning,
                              QString::fromUtf8(_("Scaler Component already exists")), QMessageBox::Ok);
            return;
        }
    // A first ratio, so that limits set before the window is shown can work out their twins; the
    // first Show takes it again.
    aspect_ = window->height() > 0 ? double(window->width()) / window->height() : 1.0;
    window->installEventFilter(this);
}

void TzqScalerBasic::SetMinHeight(int value)
{
    if (value == minHeight_)
        return;
    minHeight_ = value;
    // For a window of 800 x 600 the ratio is 1.333, so a minimum height of 300 sets the minimum
    // width to 400. The twin's earlier value is overwritten: of two calls, the last decides both
    // limits.
    if (MaintainAspect)
        minWidth_ = int(std::lround(value * aspect_));
    applyLimits();
}

void TzqScalerBasic::SetMinWidth(int value)
{
    if (value == minWidth_)
        return;
    minWidth_ = value;
    // The ratio is 0 for a window of zero width, and dividing by it must be avoided.
    if (MaintainAspect && aspect_ > 0)
        minHeight_ = int(std::lround(value / aspect_));
    applyLimits();
}

void TzqScalerBasic::SetMaxHeight(int value)
{
    maxHeight_ = value;
    if (MaintainAspect)
        maxWidth_ = int(std::lround(value * aspect_));
    applyLimits();
}

void TzqScalerBasic::SetMaxWidth(int value)
{
    maxWidth_ = value;
    if (MaintainAspect && aspect_ > 0)
        maxHeight_ = int(std::lround(value / aspect_));
    applyLimits();
}

void TzqScalerBasic::applyLimits()
{
    if (aborted_)
        return;
    window_->setMinimumSize(minWidth_, minHeight_);
    // A maximum of 0 stands for no limit and becomes Qt's largest widget size.
    window_->setMaximumSize(maxWidth_ > 0 ? maxWidth_ : QWIDGETSIZE_MAX, maxHeight_ > 0 ? maxHeight_ : QWIDGETSIZE_MAX);
}

void TzqScalerBasic::takeRecords()
{
    records_.clear();
    // Widgets with a font of their own are scaled themselves; the rest inherit the window's.
    records_.push_back({window_, window_->font().pointSizeF(), window_->font().pixelSize()});
    for (QWidget* w : window_->findChildren<QWidget*>())
        if (w->testAttribute(Qt::WA_SetFont))
            records_.push_back({w, w->font().pointSizeF(), w->font().pixelSize()});
    // The sizes above belong to this height; both must be taken together or the scale factor is
    // wrong.
    referenceHeight_ = window_->height();
}

void TzqScalerBasic::scaleToScreen()
{
    if (!ScaleToScreen || DesignScreenWidth < 640 || DesignScreenHeight < 480 || !window_->screen())
        return;
    const QSize screen = window_->screen()->size();
    int height = int(std::lround(double(window_->height()) * screen.height() / DesignScreenHeight));
    int width = int(std::lround(double(window_->width()) * screen.width() / DesignScreenWidth));
    // Without this the two screen ratios could distort the window. A 680 x 400 window designed for
    // 1024 x 768 comes to 1275 x 563 on 1920 x 1080; with height priority and a ratio of 1.7 the
    // width becomes 957.
    if (MaintainAspect) {
        if (AspectPriority == apHeightPriority)
            width = int(std::lround(height * aspect_));
        else
            height = int(std::lround(width / aspect_));
    }
    window_->resize(width, height);
}

void TzqScalerBasic::rescale()
{
    // The reference height is 0 until takeRecords has run, so a resize during the first showing
    // leaves the fonts alone.
    if (referenceHeight_ <= 0 || window_->height() <= 0)
        return;
    // Sizes are worked out from the recorded ones, not the current ones, so rounding does not
    // build up over many resizes. From a reference of 400 to a height of 600, 9 points become
    // 13.5, and back at 400 they are 9 again.
    const double h = double(window_->height()) / referenceHeight_;
    for (const Record& r : records_) {
        if (!r.widget)
            continue;
        QFont f = r.widget->font();
        if (r.pointSize > 0)
            f.setPointSizeF(std::max(4.0, r.pointSize * h));
        else if (r.pixelSize > 0)
            f.setPixelSize(std::max(4, int(std::lround(r.pixelSize * h))));
        else
            continue;
        r.widget->setFont(f);
    }
}

bool TzqScalerBasic::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || !Enabled || aborted_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        if (OpenLast) {
            window_->move(ParentLeft, ParentTop);
            window_->resize(ParentWidth, ParentHeight);
        }
        // Must follow the move to the remembered bounds and precede scaleToScreen, which uses the
        // ratio.
        aspect_ = window_->height() > 0 ? double(window_->width()) / window_->height() : aspect_;
        scaleToScreen();
        takeRecords();
    } else if (event->type() == QEvent::Resize && shown_ && !adjusting_) {
        auto* e = static_cast<QResizeEvent*>(event);
        QSize size = e->size();
        if (MaintainAspect && e->oldSize().isValid() && size.height() > 0) {
            // The dimension that changed more leads, unless a corner moved both: then the priority decides.
            int dw = std::abs(size.width() - e->oldSize().width());
            int dh = std::abs(size.height() - e->oldSize().height());
            // From 680 x 400 to 800 x 400 only the width moved, so it leads and the height becomes
            // 800 / 1.7, rounded to 471.
            bool heightLeads = (dw > 0 && dh > 0) ? AspectPriority == apHeightPriority : dh >= dw;
            QSize kept = heightLeads ? QSize(int(std::lround(size.height() * aspect_)), size.height())
                                     : QSize(size.width(), int(std::lround(size.width() / aspect_)));
            // The limits come before the ratio: a size held by one of them may lose the
            // proportion.
            kept = kept.expandedTo(window_->minimumSize()).boundedTo(window_->maximumSize());
            if (kept != size) {
                // A resize event sent from within resize() would enter this branch again; the flag
                // makes it pass by. The rescale below then works once, from the corrected height.
                adjusting_ = true;
                window_->resize(kept);
                adjusting_ = false;
            }
        }
        rescale();
    }
    return QObject::eventFilter(watched, event);
}

TzqScalerGrid::TzqScalerGrid(QTableView* grid) : QObject(grid), grid_(grid)
{
    setObjectName(QStringLiteral("MyGridScaler"));
    grid->installEventFilter(this);
}

// The string grid's title row lives in its header: its client height counts the header, as the rows do.
double TzqScalerGrid::clientHeight() const
{
    double height = grid_->viewport()->height();
    if (qobject_cast<platform::ui::StringGrid*>(grid_.data()) && grid_->horizontalHeader()->isVisible())
        height += grid_->horizontalHeader()->height();
    return height;
}

void TzqScalerGrid::TakeShares()
{
    if (!grid_)
        return;
    // Each share is the client size divided by the row or column size: a row of 25 in a height of
    // 300 is stored as 12, and at a height of 450 becomes 38. A size of 0 is stored as 0, which
    // apply leaves untouched.
    rowRatios_.clear();
    columnRatios_.clear();
    const double height = clientHeight();
    const double width = grid_->viewport()->width();
    auto* strings = qobject_cast<platform::ui::StringGrid*>(grid_.data());
    if (ScaleRows && strings) {
        // The title row and the body rows (all of one height) keep their shares.
        for (int size : {strings->fixedRows() > 0 ? strings->gridRowHeight(0) : 0, strings->bodyRowHeight()})
            rowRatios_.push_back(size > 0 ? height / size : 0);
    } else if (ScaleRows)
        for (int r = 0; r < grid_->verticalHeader()->count(); ++r) {
            int size = grid_->rowHeight(r);
            rowRatios_.push_back(size > 0 ? height / size : 0);
        }
    if (ScaleColumns)
        for (int c = 0; c < grid_->horizontalHeader()->count(); ++c) {
            int size = grid_->columnWidth(c);
            columnRatios_.push_back(size > 0 ? width / size : 0);
        }
    taken_ = true;
}

void TzqScalerGrid::apply()
{
    const double height = clientHeight();
    const double width = grid_->viewport()->width();
    auto* strings = qobject_cast<platform::ui::StringGrid*>(grid_.data());
    if (ScaleRows && strings && rowRatios_.size() == 2) {
        if (rowRatios_[0] > 0)
            strings->setGridRowHeight(0, int(std::lround(height / rowRatios_[0])));
        if (rowRatios_[1] > 0)
            strings->setBodyRowHeight(int(std::lround(height / rowRatios_[1])));
    }
    for (int r = 0; ScaleRows && !strings && r < grid_->verticalHeader()->count(); ++r) {
        // Rows added since the shares were taken use the first row's share; columns below do
        // likewise.
        double ratio = r < int(rowRatios_.size()) ? rowRatios_[size_t(r)] : rowRatios_.empty() ? 0 : rowRatios_[0];
        if (ratio > 0)
            grid_->setRowHeight(r, int(std::lround(height / ratio)));
    }
    // A grid with column fractions sets its own widths after the scaler.
    const bool ownWidths = strings && strings->hasColumnFractions();
    for (int c = 0; ScaleColumns && !ownWidths && c < grid_->horizontalHeader()->count(); ++c) {
        double ratio = c < int(columnRatios_.size()) ? columnRatios_[size_t(c)]
                                                     : columnRatios_.empty() ? 0 : columnRatios_[0];
        // A hidden (zero) column stays hidden.
        if (ratio > 0)
            grid_->setColumnWidth(c, int(std::lround(width / ratio)));
    }
}

bool TzqScalerGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (grid_ && watched == grid_ && event->type() == QEvent::Resize) {
        // The first resize of a visible grid only takes the shares. Resizes before that, while it
        // is hidden, are ignored.
        if (!taken_ && grid_->isVisible())
            TakeShares();
        else if (taken_)
            QTimer::singleShot(0, this, [this] {
                if (grid_)
                    apply();
            });
    }
    return QObject::eventFilter(watched, event);
}
