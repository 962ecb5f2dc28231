// The main window: the calculator bar and the registry of open calculators.
#pragma once

#include <QMainWindow>

class TfrmTlyraMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmTlyraMain(QWidget* parent = nullptr);
};
