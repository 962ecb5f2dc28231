// Form scalers and the tip of the day.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/widgets/error_guard.h"
#include "platform/widgets/string_grid.h"
#include "shell/zq_scaler2_basic.h"
#include "shell/zq_tips.h"

namespace {

// Checks the form scaler, the grid scaler and the tip dialog on live widgets. A form scaler is
// given its window, holds the window's aspect and scales the fonts inside as it is resized. A grid
// scaler records shares when TakeShares is called, so the grid needs its model, size and row or
// column sizes before that call. The tip dialog is driven from a hook that gets the form during
// Execute.
TEST(Scaler, SecondScalerWarnsAndTheFirstKeepsWorking)
{
    QStringList shown;
    // The sink must be set before the second scaler is built, because the warning is raised while
    // it is being constructed.
    platform::ui::setErrorSink([&](const QString& t) { shown << t; });
    QWidget window;
    window.resize(400, 300);
    auto* first = new TzqScalerBasic(&window);
    auto* second = new TzqScalerBasic(&window);
    platform::ui::setErrorSink(nullptr);
    EXPECT_EQ(shown, QStringList{"Scaler Component already exists"});
    EXPECT_FALSE(first->Aborted());
    EXPECT_TRUE(second->Aborted());
}

TEST(Scaler, LimitsFollowTheAspect)
{
    QWidget window;
    window.resize(400, 300);  // 4:3
    // Declared after the window, so it is destroyed first, while the window it was given still
    // exists.
    TzqScalerBasic scaler(&window);
    // A limit on one side sets the other by 4:3: 450 * 4 / 3 = 600, then 200 * 3 / 4 = 150, the
    // later call replacing the earlier pair.
    scaler.SetMinHeight(450);
    EXPECT_EQ(scaler.MinWidth(), 600);
    scaler.SetMinWidth(200);
    EXPECT_EQ(scaler.MinHeight(), 150);
}

TEST(Scaler, OpensAtItsBoundsAndScalesFontsKeepingTheAspect)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel("Rate", &window);
    QFont f = label->font();
    // A known size in points, so that the factor 1.5 can be checked as 15.
    f.setPointSizeF(10);
    label->setFont(f);
    layout->addWidget(label);
    window.resize(400, 300);
    auto* scaler = new TzqScalerBasic(&window);
    scaler->ParentLeft = 30;
    scaler->ParentTop = 40;
    scaler->ParentWidth = 400;
    scaler->ParentHeight = 300;
    window.show();
    EXPECT_EQ(window.size(), QSize(400, 300));

    // Right edge dragged from 400 to 600: 4:3 makes it 450 high, and the font grows by 1.5.
    window.resize(600, 300);
    EXPECT_EQ(window.size(), QSize(600, 450));
    EXPECT_NEAR(label->font().pointSizeF(), 15.0, 0.01);
    // Back at the first size the font must be 10 again, so repeated resizes must not pile up their
    // factors.
    window.resize(400, 300);
    EXPECT_NEAR(label->font().pointSizeF(), 10.0, 0.01);
}

// A window saved on a screen half this one's height opens twice as high, its width following the aspect;
// with the design screen unknown (or below 640 x 480) it keeps its size.
TEST(Scaler, ScaleToScreenSizesAWindowFromItsDesignScreen)
{
    const QSize screen = QApplication::primaryScreen()->size();
    for (bool known : {true, false}) {
        SCOPED_TRACE(known);
        QWidget window;
        window.resize(200, 150);
        auto* scaler = new TzqScalerBasic(&window);
        scaler->OpenLast = false;
        if (known) {
            // The lower bounds keep the design screen from counting as unknown on a small display:
            // for 800 x 800 they give 640 x 480, a share of 800 / 480 and a height of 250.
            scaler->DesignScreenWidth = std::max(640, screen.width() / 2);
            scaler->DesignScreenHeight = std::max(480, screen.height() / 2);
        }
        window.show();
        const double share = known ? double(screen.height()) / scaler->DesignScreenHeight : 1.0;
        EXPECT_NEAR(window.height(), 150 * share, 1);
        EXPECT_NEAR(window.width(), window.height() * 4.0 / 3, 1);
    }
}

TEST(ScalerGrid, ColumnsKeepTheirShareAndHiddenStaysHidden)
{
    QStandardItemModel model(3, 3);
    QTableView grid;
    grid.setModel(&model);
    grid.resize(400, 200);
    grid.show();
    grid.setColumnWidth(0, 100);
    // A width of 0 stands for a hidden column, which must not reappear when the others grow.
    grid.setColumnWidth(1, 0);
    grid.setColumnWidth(2, 50);
    TzqScalerGrid scaler(&grid);
    scaler.TakeShares();
    int viewport = grid.viewport()->width();
    // Widening the grid by the viewport's width doubles the viewport, as the frame and the row
    // header keep theirs.
    grid.resize(400 + viewport, 200);  // viewport doubles
    QTest::qWait(20);
    // Measured after the event loop has run instead of assumed to be 2, so the expected widths
    // follow the viewport's real size.
    double factor = double(grid.viewport()->width()) / viewport;
    EXPECT_NEAR(grid.columnWidth(0), 100 * factor, 1.0);
    EXPECT_EQ(grid.columnWidth(1), 0);
    EXPECT_NEAR(grid.columnWidth(2), 50 * factor, 1.0);
}

TZQTipDialogFm* gForm = nullptr;
// Carries the tips out of the hook, which captures nothing, to the checks after Execute.
QStringList gSeen;

TEST(TipOfTheDay, NextTipWrapsAndTheCheckBoxIsReturned)
{
    TZQTipDialog::setExecuteHook([](TZQTipDialogFm& form) {
        gForm = &form;
        gSeen.clear();
        gSeen << form.lTip->text();
        for (int i = 0; i < 24; ++i) {
            form.btnNextTip->click();
            gSeen << form.lTip->text();
        }
        // isVisibleTo asks whether the button would show if the form did, so the answer does not
        // depend on the form being on screen.
        EXPECT_FALSE(form.btnHelp->isVisibleTo(&form));
        EXPECT_FALSE(form.btnMoreTips->isVisibleTo(&form));
        form.cbxShowTips->setChecked(false);
    });
    TZQTipDialog dialog(nullptr);
    dialog.Execute();
    // The hook is static and would otherwise act on dialogs of later tests.
    TZQTipDialog::setExecuteHook(nullptr);
    EXPECT_EQ(dialog.Tips.size(), 24);
    EXPECT_EQ(gSeen.front(), gSeen.back());  // 24 steps come round to the first tip shown
    // 25 texts were gathered; 24 different ones with equal ends mean that no tip came up twice
    // before the round was complete.
    EXPECT_EQ(QSet<QString>(gSeen.begin(), gSeen.end()).size(), 24);
    EXPECT_FALSE(dialog.ShowAtStartup);
    EXPECT_TRUE(dialog.Tips.contains("You can press [F1] for help at any time?"));
}

}  // namespace

TEST(ScalerGrid, StringGridTitleAndBodyRowsKeepTheirShare)
{
    platform::ui::StringGrid grid;
    grid.setShape(200, 2, 1, 0);
    grid.resize(300, 222);
    grid.show();
    TzqScalerGrid scaler(&grid);
    scaler.TakeShares();
    // The title row is in the header: the client height counts both.
    auto client = [&] { return grid.viewport()->height() + grid.horizontalHeader()->height(); };
    const int before = client();
    grid.resize(300, 222 + before);  // the client height about doubles
    QTest::qWait(20);
    const double factor = double(client()) / before;
    EXPECT_NEAR(grid.gridRowHeight(0), 22 * factor, 1.0);
    // Row 150 lies far below the visible part, so this shows that rows out of view are scaled too.
    EXPECT_NEAR(grid.gridRowHeight(150), 22 * factor, 1.0);
}
