// What a window's fields hold, against what their keys could have typed or the window put there.
#include "shell/typed_fields.h"

#include <cmath>
#include <limits>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

#include "shell/ez_num_ed.h"

namespace {

// The dynamic property that carries a field's reach; a field without it has no bound of its window's.
constexpr const char* kCalcReach = "calcReach";

bool Outside(const QWidget* field, const QWidget* except) { return !except || !except->isAncestorOf(field); }

template <class Holds>
std::vector<QWidget*> FieldsNotHolding(const QWidget* root, const QWidget* except, Holds holds)
{
    std::vector<QWidget*> found;
    for (TcoNumEdit* e : root->findChildren<TcoNumEdit*>())
        if (!e->ReadOnly && e->UnKnownValue().isEmpty() && Outside(e, except) && !holds(*e, e->NumericValue()))
            found.push_back(e);
    for (QComboBox* c : root->findChildren<QComboBox*>())
        if (!c->isEditable() && c->count() > 0 && c->currentIndex() < 0 && Outside(c, except))
            found.push_back(c);
    return found;
}

}  // namespace

void SetCalcReach(QWidget* field, long double largest)
{
    if (field)
        field->setProperty(kCalcReach, static_cast<double>(largest));
}

void SetInputsTypedOnly(QWidget* page)
{
    for (TcoNumEdit* e : page->findChildren<TcoNumEdit*>())
        if (!e->ReadOnly)
            SetTypedOnly(e);
}

bool KeysCouldType(TcoNumEdit& edit, long double value)
{
    if (!std::isfinite(value))
        return false;
    const long double scale = std::pow(10.0L, edit.EditFormat().Decimals());
    const long double shown = std::round(value * scale) / scale;
    // A figure typed into a field whose record keeps a float comes back a few units off in the float's last
    // place (7.1 as 7.09999990463257).
    const long double slack = std::fabs(value) * 4 * std::numeric_limits<float>::epsilon();
    return std::fabs(value - shown) <= slack && edit.CouldBeTyped(shown);
}

std::vector<QWidget*> UntypedFields(const QWidget* root, const QWidget* except)
{
    return FieldsNotHolding(root, except, [](TcoNumEdit& e, long double v) { return KeysCouldType(e, v); });
}

std::vector<QWidget*> UnheldFields(const QWidget* root, const QWidget* except)
{
    return FieldsNotHolding(root, except, [](TcoNumEdit& e, long double v) {
        if (!std::isfinite(v) || (!e.AcceptNegatives && v < 0))
            return false;
        const QVariant reach = e.property(kCalcReach);
        return !reach.isValid() || std::fabs(v) <= reach.toDouble() || KeysCouldType(e, v);
    });
}

TFieldValues TakeFieldValues(const std::vector<QWidget*>& fields)
{
    TFieldValues taken{fields, {}};
    for (QWidget* f : fields) {
        if (auto* e = qobject_cast<TcoNumEdit*>(f))
            taken.values.push_back(e->NumericValue());
        else if (auto* c = qobject_cast<QComboBox*>(f))
            taken.values.push_back(c->currentIndex());
        else
            taken.values.push_back(0);
    }
    return taken;
}

void PutFieldValues(const TFieldValues& values)
{
    for (std::size_t i = 0; i < values.fields.size(); ++i) {
        if (auto* e = qobject_cast<TcoNumEdit*>(values.fields[i]))
            e->SetNumericValue(values.values[i]);
        else if (auto* c = qobject_cast<QComboBox*>(values.fields[i]))
            c->setCurrentIndex(static_cast<int>(values.values[i]));
    }
}

QStringList ShownFieldStates(const QWidget* root)
{
    QStringList shown;
    for (TcoNumEdit* e : root->findChildren<TcoNumEdit*>())
        shown << e->GetFormattedText();
    for (QComboBox* c : root->findChildren<QComboBox*>())
        shown << c->currentText();
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->isCheckable())
            shown << (b->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    for (QLineEdit* l : root->findChildren<QLineEdit*>())
        shown << l->text();
    return shown;
}
