// The numeric edit control: holds an extended-precision value, shows it right-aligned through a display
// mask and edits it keystroke by keystroke in calculator fashion (integer digits enter from the right,
// decimals are overtyped under a caret marker). One format applies while focused, another otherwise.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class TEzNumEd;

class TEzEditFormat {
public:
    explicit TEzEditFormat(TEzNumEd* owner) : owner_(owner) {}
    virtual ~TEzEditFormat() = default;
    int Digits() const { return digits_; }
    int Decimals() const { return decimals_; }
    bool UseThousandSeparator() const { return thousands_; }
    const QString& LeftInfo() const { return leftInfo_; }
    const QString& RightInfo() const { return rightInfo_; }
    QColor NegColor() const { return negColor_; }
    int Spaces() const { return spaces_; }
    // Values below 1 are ignored.
    void SetDigits(int value);
    void SetDecimals(int value);
    void SetUseThousandSeparator(bool value);
    void SetLeftInfo(const QString& value);
    void SetRightInfo(const QString& value);
    void SetNegColor(QColor value);
    void SetSpaces(int value);
    // Copies Decimals, UseThousandSeparator, LeftInfo, RightInfo and NegColor (not Digits, not Spaces).
    void Assign(const TEzEditFormat& other);
    // "##,###,##0.00" for the defaults.
    QString BuildMask() const;

protected:
    void changed();
    // Stores the value and tells the control (some setters only when the value differs).
    template <class T>
    void store(T& field, const T& value, bool onlyWhenDifferent)
    {
        if (onlyWhenDifferent && field == value)
            return;
        field = value;
        changed();
    }
    TEzNumEd* owner_;

private:
    int digits_ = 8;
    int decimals_ = 2;
    bool thousands_ = true;
    QString leftInfo_;
    QString rightInfo_;
    QColor negColor_ = QColor(255, 0, 0);
    int spaces_ = 0;
};

class TEzDisplayFormat : public TEzEditFormat {
public:
    using TEzEditFormat::TEzEditFormat;
    bool Show() const { return show_; }
    const QString& ZeroValue() const { return zeroValue_; }
    bool NegUseParens() const { return negUseParens_; }
    void SetShow(bool value);
    void SetZeroValue(const QString& value);
    void SetNegUseParens(bool value);
    void AssignDisplay(const TEzDisplayFormat& other);

private:
    bool show_ = true;
    QString zeroValue_;
    bool negUseParens_ = false;
};

class TEzNumEd : public QWidget {
    Q_OBJECT
public:
    explicit TEzNumEd(QWidget* parent = nullptr);
    ~TEzNumEd() override;

    long double NumericValue() const { return value_; }
    // A different value is kept (also as the Escape value) and notified; the same value does nothing.
    void SetNumericValue(long double value);
    const QString& UnKnownValue() const { return unknown_; }
    // Ignored unless AllowUnKnown; a non-empty text shows in place of the number, without info texts.
    void SetUnKnownValue(const QString& value);
    bool AllowUnKnown = false;
    bool AcceptNegatives = true;
    bool ReadOnly = false;
    // Enter moves to the next field; without it Enter is left to the window (a dialog's default button).
    bool TabOnEnterKey = true;
    int HeightPad() const { return heightPad_; }
    int WidthPad() const { return widthPad_; }
    void SetHeightPad(int value);
    void SetWidthPad(int value);
    TEzEditFormat& EditFormat() { return *edit_; }
    // Whether the keys could type the value: finite, a minus only where negatives are accepted, and no more
    // digits before the point than a digit key adds (the text, minus included, shorter than the edit mask
    // before the last of them).
    bool CouldBeTyped(long double v) const;
    TEzDisplayFormat& DisplayFormat() { return *display_; }
    QString Version() const { return QStringLiteral("1.0.0.10"); }

    // The text the control stands for, without info texts: the unknown text, the value in the edit mask
    // while focused, the zero text, or the value in the display mask.
    QString GetFormattedText() const;
    // What is drawn: info texts, parentheses and a pending minus included; nothing while blank.
    QString DisplayedText() const;
    // DisplayedText, or when it is wider than `width` a shorter form of the same figure (no grouping,
    // then exponent form as the copy texts write it), never a cut one.
    QString FittedText(const QFontMetrics& metrics, int width) const;
    // A result whose figure has more digits than the value can carry (a count of 20 digits, one from
    // logarithms) shows this figure, plain ("7219428434016265740", "1.30399501820471E39"), in place of the
    // value: a whole number grouped as the display format groups. The next value set clears it.
    void SetFigureText(const QString& figure);
    // A result with no figure to show (a yield to call of a bond with no call) shows nothing.
    void SetBlank(bool value);
    bool Blank() const { return blank_; }
    // 1-based position of the caret marker in the formatted text plus right info.
    int CaretIndex() const { return caretIndex_; }

    void formatChanged();
    QSize sizeHint() const override { return {121, 24}; }

signals:
    // After every change of the value (typing, paste, Delete, writes of NumericValue).
    void OnChange(TEzNumEd* sender);
    // After a change made from the keyboard.
    void EditChange();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString format(const TEzEditFormat& fmt, long double value, bool grouping) const;
    QString expandInfo(const QString& info) const;
    QString GetEditText() const;
    long double toValue(const QString& text) const;
    void Change(bool fromKeyboard);
    void UpdateCaret();
    void PlaceCaret(int index);
    void copyValue() const;
    bool pasteValue();
    void restoreInfo();

    long double value_ = 0;
    long double oldValue_ = 0;
    bool blank_ = false;
    QString figure_;
    QString unknown_;
    int heightPad_ = 0;
    int widthPad_ = -15;
    TEzEditFormat* edit_;
    TEzDisplayFormat* display_;
    int caretIndex_ = 0;
    bool decimalMode_ = false;
    bool decimalsFull_ = false;  // in decimal mode, the last decimal place has been typed
    bool pastWhole_ = false;     // a decimal point typed into a field that keeps no decimals
    bool entryBegun_ = false;
    bool minusPending_ = false;
    QChar lastKey_;
    bool selectAll_ = false;
    bool mouseSelecting_ = false;
    bool keepCaret_ = false;
    QString savedLeftInfo_;
    QString savedRightInfo_;
};

// The class placed on forms.
class TcoNumEdit : public TEzNumEd {
    Q_OBJECT
public:
    using TEzNumEd::TEzNumEd;
};

struct TNumberFormatRec;
// Puts one of the country's number formats over both the edit and the display format of a numeric edit
// (OverFieldFormat): its texts, spaces and thousands separator; the whole digits and decimals the edit has more
// of stay.
void CopyNumberFormat(TcoNumEdit& edit, const TNumberFormatRec& country);

// The separators the control formats with, the user's; no thousands separator (a null QChar) where the user's
// format groups no digits.
QChar NumEdDecimalSeparator();
QChar NumEdThousandSeparator();
QString NumEdCurrencySymbol();
