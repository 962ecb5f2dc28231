// Form scalers: fonts grow and shrink with the window, its proportions and limits are kept, and it opens
// at its remembered place; the grid companion keeps each row's and column's share of the grid.
#pragma once

#include <vector>

#include <QObject>
#include <QPointer>
#include <QRect>

class QTableView;
class QWidget;

enum TAspectPriority { apHeightPriority, apWidthPriority };

class TzqScalerBasic : public QObject {
    Q_OBJECT
public:
    // A window that already has a scaler gets the warning "Scaler Component already exists" and this
    // scaler stays inert.
    explicit TzqScalerBasic(QWidget* window);

    bool Enabled = true;
    bool MaintainAspect = true;
    TAspectPriority AspectPriority = apHeightPriority;
    bool OpenLast = true;
    // On the first showing, a window saved on a screen of DesignScreenWidth x DesignScreenHeight (0: not
    // known, and then nothing changes) is sized to the present screen in the same proportion.
    bool ScaleToScreen = true;
    int DesignScreenWidth = 0, DesignScreenHeight = 0;
    int MinHeight() const { return minHeight_; }
    int MinWidth() const { return minWidth_; }
    int MaxHeight() const { return maxHeight_; }
    int MaxWidth() const { return maxWidth_; }
    // With MaintainAspect each limit sets its twin through the window's width-to-height ratio.
    void SetMinHeight(int value);
    void SetMinWidth(int value);
    void SetMaxHeight(int value);
    void SetMaxWidth(int value);
    // Bounds given on the first showing (OpenLast).
    int ParentLeft = 0, ParentTop = 0, ParentWidth = 680, ParentHeight = 400;
    bool Aborted() const { return aborted_; }
    double Aspect() const { return aspect_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A font set in points scales in points, one set in pixels in pixels.
    struct Record {
        QPointer<QWidget> widget;
        double pointSize;
        int pixelSize;
    };
    void takeRecords();
    void scaleToScreen();
    void rescale();
    void applyLimits();
    QWidget* window_;
    bool aborted_ = false;
    bool shown_ = false;
    bool adjusting_ = false;
    double aspect_ = 1.0;
    int referenceHeight_ = 0;
    int minHeight_ = 0, minWidth_ = 0, maxHeight_ = 0, maxWidth_ = 0;
    std::vector<Record> records_;
};

class TzqScalerGrid : public QObject {
    Q_OBJECT
public:
    explicit TzqScalerGrid(QTableView* grid);
    bool ScaleColumns = true;
    bool ScaleRows = true;
    // Takes the present rows and columns as the shares to keep (called on the first resize otherwise).
    void TakeShares();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    double clientHeight() const;
    QPointer<QTableView> grid_;
    std::vector<double> rowRatios_;
    std::vector<double> columnRatios_;
    bool taken_ = false;
};
