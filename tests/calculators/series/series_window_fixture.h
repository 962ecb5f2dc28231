// What the series schedule window tests share: a documents folder of the test's own, the file dialogs
// answered with `dialogAnswer`, windows opened as the main window would, and the grid's shown cells.
#pragma once

#include <filesystem>
#include <memory>

#include <QApplication>

#include "calculators/series/series_window.h"
#include "shell/document_commands.h"
#include "tests/calculators/window_fixture.h"

class SeriesWindowTest : public CalculatorWindowTest {
protected:
    using CalculatorWindowTest::CalculatorWindowTest;
    void SetUp() override
    {
        CalculatorWindowTest::SetUp();
        savedDocuments = DocumentsFolder;
        DocumentsFolder = folder / "Data";
        TDocumentCommands::setDialogAnswer([this](bool, const QString&) { return dialogAnswer; });
    }
    void TearDown() override
    {
        TDocumentCommands::setDialogAnswer(nullptr);
        DocumentsFolder = savedDocuments;
        CalculatorWindowTest::TearDown();
    }
    template <class W>
    static std::unique_ptr<W> open(int instance = 1)
    {
        auto w = std::make_unique<W>();
        TInstanceArgs args;
        args.instance = instance;
        w->InitInstance(args);
        QApplication::processEvents();
        return w;
    }
    // The text shown in grid row r (1 the first line), column c.
    static QString cell(TSeriesScheduleWindow& w, int r, int c)
    {
        return w.Grid().model()->index(r - 1, c).data(Qt::DisplayRole).toString();
    }
    static QString shown(QWidget& w, const char* name) { return edit(&w, name)->DisplayedText(); }

    std::filesystem::path savedDocuments;
    QString dialogAnswer;
};
