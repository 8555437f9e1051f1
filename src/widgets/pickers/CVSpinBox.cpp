#include "widgets/pickers/CVSpinBox.h"

#include <QEvent>
#include <QLineEdit>

CVSpinBox::CVSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    connect(this, &CVSpinBox::setShowValueTrue, this, &CVSpinBox::receiveShowValueTrue);
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &CVSpinBox::receiveValueChanged);
}

void CVSpinBox::initValues(int value, bool show)
{
    showValue = show;
    // Loading a hidden value is no edit: the flag stays as given, or a later
    // apply would write the hidden value to every object of the selection.
    loading = true;
    setValue(value);
    loading = false;
    showValue = show;
    storedValue = value;
    if (!show)
        lineEdit()->clear();
}

void CVSpinBox::receiveValueChanged(int value)
{
    if (loading)
        return;
    const bool wasShown = showValue;
    showValue = true;
    if (!wasShown) {
        // The field was empty: show the value now that it counts.
        lineEdit()->setText(textFromValue(value));
    }
}

bool CVSpinBox::event(QEvent *event)
{
    // The application's shortcuts win over the spin box's own keys.
    if (event->type() == QEvent::ShortcutOverride)
        return false;
    return QSpinBox::event(event);
}

int CVSpinBox::valueFromText(const QString &text) const
{
    int value;
    if (!text.isEmpty())
        value = QSpinBox::valueFromText(text);
    else
        value = showValue ? minimum() : storedValue;
    emit setShowValueTrue();
    return value;
}

QString CVSpinBox::textFromValue(int value) const
{
    return showValue ? QSpinBox::textFromValue(value) : QString();
}
