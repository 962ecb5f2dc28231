// A grid of stored texts for the calculator windows: a title row, leading fixed columns that stay in view,
// per-cell editors, keyboard rules of the calculators, row marks and banding. The window customises it
// through GridHooks; the stored text stays untouched by what the grid shows.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTableView>

class QKeyEvent;
class QMouseEvent;

namespace platform::text {
struct FormatSettings;
}

namespace platform::ui {

struct CellLook {
    std::optional<QColor> back, text;
    bool bold = false;
};

// The editor of one cell, asked for each time an edit starts (so list items may change between edits).
struct CellEditor {
    enum Kind { None, Text, List, Date, Hosted };
    CellEditor(Kind k = None, int limit = 0) : kind(k), maxLength(limit) {}
    Kind kind;
    int maxLength;                             // Text: 0 = no limit
    QStringList items;                         // List
    QString dateFormat = QStringLiteral("MM/dd/yyyy");  // Date: stored and shown in this format
    std::function<QWidget*(QWidget*)> make;    // Hosted: builds the editor for the given parent
    std::function<void(QWidget*, const QString&)> load;
    std::function<QString(QWidget*)> store;
    QList<int> editorKeys;                     // keys the editor keeps (arrows, Home, End...) instead of the grid
};

// Refuse puts the old text back with a beep; a hook that wants a message throws it instead.
enum class Verdict { Accept, Refuse, RefuseQuietly };

// Rows and columns are those of the grid: row 0 is the title row when the grid has one.
class GridHooks {
public:
    virtual ~GridHooks() = default;
    virtual QString shown(int r, int c, const QString& stored);
    virtual Qt::Alignment align(int r, int c);
    virtual CellLook look(int r, int c);
    virtual QString hint(int r, int c);
    virtual bool fixedCell(int r, int c);
    virtual bool clickable(int r, int c);
    virtual bool editable(int r, int c);
    virtual CellEditor editor(int r, int c);
    virtual void editStarting(int r, int c);
    // May rewrite text (accepted with the new text).
    virtual Verdict validate(int r, int c, QString& text);
    virtual void listChosen(int r, int c, int index);
    virtual void cellChanged(int r, int c);
    // False keeps the current cell.
    virtual bool cellChanging(int fromRow, int fromCol, int toRow, int toCol);
    virtual void rowChanging(int fromRow, int toRow);
    // True swallows the key.
    virtual bool key(QKeyEvent& event);
    virtual bool mouse(QMouseEvent& event, int r, int c);
    virtual void doubleClicked(int r, int c);
    virtual void titleClicked(int c);
};

struct GridOptions {
    bool enterMovesNext = true;   // Enter goes to the next cell, wrapping to the next row and to the top
    bool tabCellToCell = true;    // Tab and Shift+Tab go cell to cell; off: they leave the grid
    bool tabOutAtEnd = false;     // Tab in the last cell leaves the grid instead of wrapping
    bool rangeSelect = false;
    bool showSelection = true;
    bool alwaysEdit = false;      // the editor opens on every cell reached
    bool userResize = false;      // the user may drag column borders
    bool boldCurrent = true;
};

class StringGridModel;

// How a cell's value becomes its text: through a FormatFloat mask ("0.00", "#,##0.00"), a Format pattern
// of one real ("%.2n", "%.2m") or a FormatDateTime pattern (of a day number), in the settings given. Made
// once for a fill and handed to GridRowWriter::value for every cell it writes, which keep their values;
// a cell's text is what platform::text::formatFloat, format or formatDateTime writes with these settings,
// whatever the session's are by the time it is read.
class GridValueText {
public:
    static GridValueText formatFloat(std::string_view mask, const platform::text::FormatSettings& settings);
    // Raises as format does for a pattern that cannot take one real.
    static GridValueText format(std::string_view pattern, const platform::text::FormatSettings& settings);
    static GridValueText formatDateTime(std::string_view pattern, const platform::text::FormatSettings& settings);
    // Written by `write` (UTF-8), which must give a value the same text whenever it is asked; its texts
    // are not taken to widen with the value. widthKey, where given, promises that values of one key (0 or
    // more) have texts that differ in their digits alone and are shown as they are written: the column
    // fit makes and measures one of each key.
    static GridValueText written(std::function<std::string(long double)> write,
                                 std::function<long long(long double)> widthKey = {});
    // The text of a value as its cell reads it; a day the formatter refuses raises its error.
    std::string text(long double value) const;
    struct Rule;

private:
    friend class GridRowWriter;
    explicit GridValueText(std::shared_ptr<const Rule> rule) : rule_(std::move(rule)) {}
    std::shared_ptr<const Rule> rule_;
};

// The texts of one row as StringGrid::setRows fills it, cell after cell; texts past the last column are
// dropped.
class GridRowWriter {
public:
    GridRowWriter& operator<<(QStringView text);
    // Text of one byte a character (digits, signs, ASCII), written without a QString of its own.
    GridRowWriter& latin1(std::string_view text);
    // UTF-8 text: ASCII as latin1, anything else through QString.
    GridRowWriter& utf8(std::string_view text);
    // A whole number as QString::number writes it.
    GridRowWriter& whole(long long value);
    // A number in fixed decimals, kept as its value until its text is first read (painted, copied, asked
    // for through cell()): fixed() reads as platform::text::fixedText writes it (exact halves to even, "-"
    // before any negative value and -0), falling back to QString::number where that does not fit;
    // qtFixed() reads as QString::number(value, 'f', decimals).
    GridRowWriter& fixed(double value, int decimals);
    GridRowWriter& qtFixed(double value, int decimals);
    // A value kept as it is until its text is first read, then written as `text` writes it.
    GridRowWriter& value(long double value, const GridValueText& text);

private:
    friend class StringGrid;
    GridRowWriter(StringGridModel& model, int row) : model_(model), row_(row) {}
    GridRowWriter& number(double value, int decimals, bool asQt);
    StringGridModel& model_;
    int row_, col_ = 0;
};

class StringGrid : public QTableView {
    Q_OBJECT
public:
    // Hooks must outlive the grid; without hooks the defaults apply.
    explicit StringGrid(QWidget* parent = nullptr, GridHooks* hooks = nullptr);
    ~StringGrid() override;
    void setHooks(GridHooks* hooks);

    // fixedRows 0 or 1 (the title row); fixedCols 0-2 stay in view when scrolling sideways.
    void setShape(int rows, int cols, int fixedRows = 1, int fixedCols = 0);
    // Grows or shrinks the body keeping the texts, the current cell and an open editor.
    void setRowCount(int rows);
    void setFixedCols(int fixedCols);
    int rowCount() const;
    int colCount() const;
    int fixedRows() const;
    int fixedCols() const;

    QString cell(int r, int c) const;
    void setCell(int r, int c, const QString& text);
    void setRow(int r, const QStringList& texts);
    // Body rows first to first + count - 1 at once, fill(r, row) writing row r's texts from its first column
    // (cells it leaves keep theirs, as with setRow), with one redraw for them all: a schedule's tens of
    // thousands of rows fill in one pass, their texts written straight into the grid's store.
    void setRows(int first, int count, const std::function<void(int r, GridRowWriter& row)>& fill);
    void clearBody();
    // Redraws after the hooks' answers changed.
    void refresh();

    void setCurrentCell(int r, int c);
    // Ends an open edit as Enter would, without moving on: the hooks validate the text (a refusal puts the
    // old text back, a thrown message is shown) and the editor closes. True when no edit was open or the
    // text was taken, so a window can commit what the user typed before it saves or closes.
    bool commitEdit();
    bool editing() const { return state() == EditingState; }
    int currentRowIndex() const;
    int currentColIndex() const;
    // Tab-separated texts (as shown) of the selected cells, one line per row ending in CR LF.
    QString selectionText() const;

    void markRow(int r, bool on);
    bool marked(int r) const;
    void setMarkColour(const QColor& colour);

    void setOptions(const GridOptions& options);
    const GridOptions& options() const { return options_; }
    // Column c gets fractions[c] of (grid width - reservePx), now and on every resize.
    void setColumnFractions(std::vector<double> fractions, int reservePx = 22);
    // On: body rows alternate band / window colour, the first body row banded. Off: every row plain.
    void setBanding(bool on, const QColor& colour);
    bool banding() const { return bandingOn_; }
    void setFonts(const QFont& cells, const QFont& titles);
    void setSortArrow(int col, Qt::SortOrder order);
    // Row heights of the grid (row 0 with a title row is the title's height).
    int gridRowHeight(int r) const;
    void setGridRowHeight(int r, int height);
    // The height every body row has unless set one by one (fast with many rows).
    void setBodyRowHeight(int height);
    int bodyRowHeight() const;
    bool hasColumnFractions() const { return !fractions_.empty(); }
    // Each shown column as wide as its widest shown text or its title, as resizeColumnsToContents() sizes
    // it, over every row (Qt's own looks at a thousand), for a cost of a few operations a cell: numbers are
    // judged by their digits, other texts by their characters' advances, and only the widest few of each
    // column are measured through the delegate.
    void fitColumnsToContents();

    // The colours the model reports (for the look and for tests).
    QColor backgroundOf(int r, int c) const;
    // The view that shows the fixed columns over the left edge (null without fixed columns).
    QTableView* frozenView() const { return frozen_; }

signals:
    void cellEdited(int r, int c);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyboardSearch(const QString& search) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    friend class StringGridModel;
    friend class StringGridDelegate;
    friend class GridRowWriter;
    bool focusable(int r, int c) const;
    // The next focusable cell in reading order (step +1 or -1); wrapped tells whether it went round.
    std::pair<int, int> nextCell(int r, int c, int step, bool& wrapped) const;
    bool moveTo(int r, int c);
    void applyFractions();
    void layoutFrozen();
    void syncFrozenColumns();
    QModelIndex indexOf(int r, int c) const;
    GridHooks& hooks() const;
    // The width of column c's title as the header sizes it.
    int titleWidth(int c);
    // The width the delegate gives cell (r, c), as sizeHintForIndex, remembered by its text and font.
    int cellWidth(int r, int c);

    std::unique_ptr<StringGridModel> model_;
    class StringGridDelegate* delegate_ = nullptr;
    GridHooks* hooks_ = nullptr;
    QTableView* frozen_ = nullptr;
    GridOptions options_;
    std::vector<double> fractions_;
    int reservePx_ = 22;
    bool bandingOn_ = false;
    QColor bandColour_, plainColour_, markColour_;
    QFont cellFont_, titleFont_;
    bool moving_ = false;   // a move that already passed cellChanging
    struct TitleWidth {
        QString text;
        QFont font;
        bool arrow = false;
        int width = -1;
    };
    std::vector<TitleWidth> titleWidths_;
    struct MeasuredWidth {
        QString text;  // shown, its digits as '0' where the font's digits are of one advance
        QFont font;
        int width;
    };
    struct MeasureState {
        const QStyle* style = nullptr;
        bool wordWrap = false;
        Qt::TextElideMode elide = Qt::ElideRight;
        QSize icons;
        bool operator==(const MeasureState&) const = default;
    };
    std::vector<MeasuredWidth> measuredWidths_;
    std::vector<std::pair<QFont, bool>> uniformDigits_;  // per font: its ten digits of one advance
    MeasureState measureState_;
};

}  // namespace platform::ui
