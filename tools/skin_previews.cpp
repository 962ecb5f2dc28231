// Renders the preview picture beside each skin (a small calculator window in that skin, 240 x 160 JPEG).
// Not part of the build: g++ -std=c++17 -fPIC tools/skin_previews.cpp -o /tmp/skin_previews \
//   $(pkg-config --cflags --libs Qt6Widgets) && QT_QPA_PLATFORM=offscreen /tmp/skin_previews resources/skins/*.skn
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QComboBox>
#include <QStatusBar>
#include <QHBoxLayout>
#include <QVBoxLayout>
// Each argument is a skin file, read as a Qt style sheet. For each one the loop builds a sample
// calculator window, shows it, grabs its picture and saves that beside the skin. The sheet is set
// on the whole application, so each pass replaces the previous skin before its own window is
// built.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Fusion is drawn by Qt itself rather than by the desktop's theme, so what the skin leaves
    // unstyled looks alike on different machines.
    app.setStyle("Fusion");
    for (int i = 1; i < argc; ++i) {
        QFile f(argv[i]);
        f.open(QIODevice::ReadOnly);
        app.setStyleSheet(QString::fromUtf8(f.readAll()));
        QMainWindow w;
        w.menuBar()->addMenu("File");
        w.menuBar()->addMenu("Preferences");
        w.menuBar()->addMenu("Help");
        // Layouts, tabs and setCentralWidget give these widgets parents, so w deletes them when
        // the pass ends.
        auto* central = new QWidget;
        auto* v = new QVBoxLayout(central);
        auto* tabs = new QTabWidget;
        auto* page = new QWidget;
        tabs->addTab(page, "Calculator");
        tabs->addTab(new QWidget, "Options");
        auto* box = new QGroupBox("Loan");
        auto* g = new QGridLayout(box);
        const char* labels[] = {"Amount of Loan?:", "Annual Rate?:", "Payment Period?:"};
        const char* values[] = {"$150,000.00", "7.2500%", ""};
        for (int r = 0; r < 3; ++r) {
            g->addWidget(new QLabel(labels[r]), r, 0);
            if (r == 2) {
                auto* c = new QComboBox; c->addItem("Monthly"); g->addWidget(c, r, 1);
            } else {
                auto* e = new QLineEdit(values[r]); e->setAlignment(Qt::AlignRight); g->addWidget(e, r, 1);
            }
        }
        auto* pv = new QVBoxLayout(page);
        pv->addWidget(box);
        v->addWidget(tabs);
        auto* b = new QHBoxLayout;
        for (const char* t : {"&Calc", "Close", "&Help"}) b->addWidget(new QPushButton(t));
        v->addLayout(b);
        w.setCentralWidget(central);
        w.statusBar()->showMessage("Ready");
        w.resize(330, 220);
        w.show();
        // No exec() loop runs here, so the pending show and layout events are handled by hand
        // before the grab.
        app.processEvents();
        const QFileInfo info(argv[i]);
        // 330 x 220 and 240 x 160 are both 3:2, so keeping the aspect ratio still fills the
        // picture. completeBaseName drops only the last suffix: "a.b.skn" gives "a.b.jpg".
        w.grab().scaled(240, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .save(info.absolutePath() + "/" + info.completeBaseName() + ".jpg", "JPG", 92);
    }
    return 0;
}
