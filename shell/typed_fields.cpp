// What a window's fields hold, against what their keys could have typed or the window put there.
#include "shell/typed_fields.h"

#include <cmath>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "shell/ez_num_ed.h"

namespace {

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

std::vector<QWidget*> UntypedFields(const QWidget* root, const QWidget* except)
{
    return FieldsNotHolding(root, except, [](const TcoNumEdit& e, long double v) { return e.CouldBeTyped(v); });
}

std::vector<QWidget*> UnheldFields(const QWidget* root, const QWidget* except)
{
    return FieldsNotHolding(root, except, [](const TcoNumEdit& e, long double v) {
        return std::isfinite(v) && (e.AcceptNegatives || v >= 0);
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
