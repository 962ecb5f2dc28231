// The controls of a field page.
#include "shell/field_page.h"

#include <cmath>

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "core/common_types.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/document_window.h"
#include "shell/ez_num_ed.h"

// List keeps only a pointer to the shared name table. The flag makes FieldControl pass each name
// through the catalogue when the list is built, on a copy, so the table itself keeps its
// untranslated texts.
TFieldEdit TFieldEdit::DayCount()
{
    TFieldEdit e = List(BondDayCountNames);
    e.translated = true;
    return e;
}

// Money is tested first, so a mask set on a money edit has no effect. A number with Mask::Own that
// is not money leaves here with the formats it came with.
void CountryNumberFormat(TcoNumEdit& e, const TFieldEdit& edit)
{
    const TMasks& m = Masks();
    if (m.IsUnitedStates())
        return;
    if (edit.money)
        CopyNumberFormat(e, m.CurrencyFormat);
    else if (edit.mask == TFieldEdit::Mask::Percent)
        CopyNumberFormat(e, m.PercentFormat);
    else if (edit.mask == TFieldEdit::Mask::WholeNumber)
        CopyNumberFormat(e, m.CountFormat);
}

namespace {

// A yes/no field: one character, Y or N only (a lower-case letter becomes upper case); empty means No.
// Entering it, a click and a key released select the whole text, so that the next Y or N replaces it; no
// other key changes it (Backspace and Delete would leave it empty, a No nobody typed).
class TYesNoKeys : public QObject {
public:
    // Being a child of the edit, the filter is deleted with it, so edit_ stays valid for as long
    // as events arrive.
    explicit TYesNoKeys(QLineEdit* e) : QObject(e), edit_(e) { e->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != edit_)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::FocusIn:
        // The edit is also the timer's context: if it is destroyed before the event loop runs the
        // selection, the call is dropped and the captured pointer is not used.
        case QEvent::MouseButtonRelease:
            // Once the click has placed the caret (a release inside a selection drops it).
            QTimer::singleShot(0, edit_, [e = edit_] { e->selectAll(); });
            break;
        case QEvent::KeyRelease:
            edit_->selectAll();
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text().toUpper();
            if (text == QLatin1String("Y") || text == QLatin1String("N")) {
                // setText writes even into a read-only QLineEdit, so a result field has to be
                // refused here; the key is still consumed.
                if (edit_->isReadOnly())
                    return true;
                // setText emits textChanged when the letter differs, and that is the signal
                // Connect listens to, so typing Y over N counts as an input change although the
                // edit never handles the key itself.
                edit_->setText(text);
                edit_->selectAll();
                return true;
            }
            // Moving on and the shortcuts of the window pass; anything that would write or delete does not.
            if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste) ||
                key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                (!key->text().isEmpty() && key->text()[0].isPrint() &&
                 !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))))
                return true;
            // Keys that write nothing arrive here, such as Tab (its text is not printable) or an
            // arrow, and go on to the edit for their usual handling.
            break;
        }
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* edit_;
};

QLineEdit* YesNoField()
{
    auto* e = new QLineEdit;
    e->setMaxLength(1);
    e->setAlignment(Qt::AlignRight);
    // The "?" makes an empty text acceptable. QLineEdit emits editingFinished only for acceptable
    // input, so without it an emptied field would never reach the handler below that puts the N
    // back.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[YyNn]?")), e));
    // The standard menu's Cut, Paste and Delete would change the text without a key press, and so
    // pass by the key filter.
    e->setContextMenuPolicy(Qt::NoContextMenu);
    new TYesNoKeys(e);
    // Left empty (a drop, the selection pasted with the middle button), it shows the No it holds.
    QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
        if (e->text().isEmpty())
            e->setText(QStringLiteral("N"));
    });
    e->setMaximumWidth(40);
    return e;
}

}  // namespace

// The control is created here without a parent, so the caller has to put it into a layout or give
// it one. The kind chosen here also fixes the widget class that TFieldControls later casts to
// without a check, so the two must change together.
QWidget* FieldControl(const char* name, const TFieldEdit& edit, bool result)
{
    using Kind = TFieldEdit::Kind;
    switch (edit.kind) {
    case Kind::Number: {
        TcoNumEdit* e = DocumentNumEdit(name, edit.digits, edit.decimals, edit.money, edit.right);
        // The negatives flag alone does not work for money: with negatives and money both true
        // this gives false || (true && false), so no minus. EitherSign sets anySign, which admits
        // the minus for any number.
        e->AcceptNegatives = edit.anySign || (edit.negatives && !edit.money);
        // Both formats are set because the control uses one while focused and the other otherwise;
        // with only one, the separators would come and go with the focus.
        if (edit.grouped)
            for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&e->EditFormat()), static_cast<TEzEditFormat*>(&e->DisplayFormat())})
                f->SetUseThousandSeparator(true);
        // This comes after the grouping above because a country format brings its own thousands
        // separator setting, which then replaces the one from Grouped.
        CountryNumberFormat(*e, edit);
        if (result) {
            e->ReadOnly = true;
            e->setFocusPolicy(Qt::NoFocus);
        }
        return e;
    }
    case Kind::Text: {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        if (edit.width > 0)
            e->setMaxLength(edit.width);
        e->setReadOnly(result);
        return e;
    }
    case Kind::Date: {
        auto* d = new TDateField;
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDateRange(QDate(edit.firstYear ? edit.firstYear : 1, 1, 1), QDate(9999, 12, 31));
        // In a Qt date format "m" stands for minutes and "M" for months, so a mask such as
        // "mm/dd/yyyy" has to become "MM/dd/yyyy".
        d->setDisplayFormat(platform::ui::q(Masks().DateFormat(true)).replace('m', 'M'));
        d->setReadOnly(result);
        return d;
    }
    case Kind::List: {
        // A copy, because translation overwrites the names in place. An edit without a name table
        // gives an empty list.
        std::vector<std::string> names = edit.names ? *edit.names : std::vector<std::string>{};
        if (edit.translated)
            for (std::string& n : names)
                n = _(n.c_str());
        return DocumentList(name, names);
    }
    case Kind::YesNo: {
        QLineEdit* e = YesNoField();
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(result);
        return e;
    }
    }
    return nullptr;
}

namespace {

// These signals also fire when the program writes a different value, so filling the form through
// Set runs the handler for each input that changes, not just typing. The handler is copied into
// the connection, which ends when the control or the context is destroyed.
void Connect(QWidget* control, QObject* context, const std::function<void()>& changed)
{
    if (auto* e = qobject_cast<TEzNumEd*>(control))
        QObject::connect(e, &TEzNumEd::OnChange, context, [changed] { changed(); });
    else if (auto* t = qobject_cast<QLineEdit*>(control))
        QObject::connect(t, &QLineEdit::textChanged, context, [changed] { changed(); });
    else if (auto* d = qobject_cast<QDateEdit*>(control))
        QObject::connect(d, &QDateEdit::dateChanged, context, [changed] { changed(); });
    else if (auto* c = qobject_cast<QComboBox*>(control))
        QObject::connect(c, &QComboBox::currentIndexChanged, context, [changed] { changed(); });
}

}  // namespace

void TFieldControls::Add(QFormLayout* form, const char* name, const QString& label, const TFieldEdit& edit, bool result,
                         int help, QObject* context, const std::function<void()>& changed)
{
    const auto [l, control] = Make(name, label, edit, result, help, context, changed);
    Place(form, l, control);
}

void TFieldControls::Place(QFormLayout* form, QLabel* label, QWidget* control)
{
    if (label)
        form->addRow(label, control);
    else
        form->addRow(control);
}

// A field's place i is the order of the Make calls, and Add counts as one. The Get, Set and Value
// methods rely on that number, so the calls must follow the order of the caller's table.
std::pair<QLabel*, QWidget*> TFieldControls::Make(const char* name, const QString& label, const TFieldEdit& edit,
                                                  bool result, int help, QObject* context,
                                                  const std::function<void()>& changed)
{
    QWidget* control = FieldControl(name, edit, result);
    if (help)
        platform::ui::setHelpContext(control, help);
    // Results stay unconnected, so writing a calculated figure into one does not run the change
    // handler again.
    if (changed && !result)
        Connect(control, context, changed);
    QLabel* l = nullptr;
    if (!label.isEmpty()) {
        // Skips the lower-case prefix: "oedPrincipal" leaves "Principal", and the label is named
        // "lPrincipal".
        const char* stem = name;
        while (*stem >= 'a' && *stem <= 'z')
            ++stem;
        l = new QLabel(label);
        l->setObjectName(QStringLiteral("l") + QString::fromLatin1(stem));
        // With a buddy, the label's "&" accelerator moves the focus to the control.
        l->setBuddy(control);
    }
    // The two vectors grow together; kinds_[i] is what tells the other methods which class
    // controls_[i] may be cast to.
    controls_.push_back(control);
    kinds_.push_back(edit.kind);
    return {l, control};
}

// Searches in the order of creation, so of two controls with the same name the first is returned;
// an unknown name gives null.
QWidget* TFieldControls::Control(const char* name) const
{
    for (QWidget* c : controls_)
        if (c->objectName() == QLatin1String(name))
            return c;
    return nullptr;
}

void TFieldControls::DeclareLocalDefault(std::size_t i, const char* input) const
{
    if (kinds_[i] == TFieldEdit::Kind::List)
        LocalDefaultOf(static_cast<QComboBox*>(controls_[i]), input);
}

// A list with nothing chosen gives -1, and an empty yes/no field counts as 0, the same as N.
long double TFieldControls::Value(std::size_t i) const
{
    switch (kinds_[i]) {
    case TFieldEdit::Kind::Date:
        return platform::ui::ToDateTime(static_cast<const QDateEdit*>(controls_[i])->date());
    case TFieldEdit::Kind::List:
        return static_cast<const QComboBox*>(controls_[i])->currentIndex();
    case TFieldEdit::Kind::Text:
        return 0;
    case TFieldEdit::Kind::YesNo:
        return static_cast<const QLineEdit*>(controls_[i])->text() == QLatin1String("Y") ? 1 : 0;
    default:
        return number(i);
    }
}

long double TFieldControls::number(std::size_t i) const
{
    return static_cast<const TcoNumEdit*>(controls_[i])->NumericValue();
}

void TFieldControls::Get(std::size_t i, double& v) const { v = static_cast<double>(Value(i)); }

void TFieldControls::Get(std::size_t i, long double& v) const { v = Value(i); }

void TFieldControls::Get(std::size_t i, float& v) const { v = static_cast<float>(Value(i)); }

// Has no branch on the kind: the field must be a number. A list or yes/no field needs a 32-bit
// member, whose overload below tells them apart.
void TFieldControls::Get(std::size_t i, std::int16_t& v) const
{
    v = WholeCount<std::int16_t>(static_cast<const TcoNumEdit*>(controls_[i]));
}

// A date must not be bound to a 32-bit member: any kind other than List and YesNo is cast to a
// numeric edit here. Dates go through the floating-point overloads, which use Value.
void TFieldControls::Get(std::size_t i, std::int32_t& v) const
{
    if (kinds_[i] == TFieldEdit::Kind::List)
        v = static_cast<const QComboBox*>(controls_[i])->currentIndex();
    else if (kinds_[i] == TFieldEdit::Kind::YesNo)
        v = static_cast<std::int32_t>(Value(i));
    else
        v = WholeCount<std::int32_t>(static_cast<const TcoNumEdit*>(controls_[i]));
}

// Valid only for the kinds built on a QLineEdit, Text and YesNo; a yes/no field gives its letter
// rather than 1 or 0.
void TFieldControls::Get(std::size_t i, std::string& v) const
{
    v = static_cast<const QLineEdit*>(controls_[i])->text().toStdString();
}

// Text fields must use the string overload, since the default branch here treats the control as a
// numeric edit.
void TFieldControls::Set(std::size_t i, long double v) const
{
    switch (kinds_[i]) {
    case TFieldEdit::Kind::Date:
        // A day the calendar cannot show leaves the date shown.
        if (std::isfinite(v) && std::fabs(v) < 3e6)
            static_cast<QDateEdit*>(controls_[i])->setDate(platform::ui::ToQDate(static_cast<TDateTime>(v)));
        break;
    case TFieldEdit::Kind::List:
        // The index is not checked against the choices, and a fraction is dropped.
        // RecordToFormShowable replaces a 32-bit index outside the names with 0 before it gets
        // here.
        static_cast<QComboBox*>(controls_[i])->setCurrentIndex(static_cast<int>(v));
        break;
    case TFieldEdit::Kind::YesNo:
        // Any value but 0 shows as Y and is read back as 1, so a stored 2 becomes 1 once the form
        // is taken into the record.
        static_cast<QLineEdit*>(controls_[i])->setText(v != 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        break;
    default:
        static_cast<TcoNumEdit*>(controls_[i])->SetNumericValue(v);
        break;
    }
}

void TFieldControls::Set(std::size_t i, const std::string& v) const
{
    static_cast<QLineEdit*>(controls_[i])->setText(platform::ui::q(v));
}
