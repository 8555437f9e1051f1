/*
 * Offers a combo box of point sizes and reports sizes picked or typed by the user through
 * fontSizeChanged, while setFontSize changes the display silently.
 */
#include "widgets/FontSizeCombo.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QSignalBlocker>

FontSizeCombo::FontSizeCombo(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Typed sizes are used but not added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    for (int size : {8, 9, 10, 12, 14, 18, 20, 24, 28, 32})
        addItem(QString::number(size), size);
    lineEdit()->setValidator(new QIntValidator(1, 999, this));
    connect(this, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { emit fontSizeChanged(itemText(index).toInt()); });
    connect(lineEdit(), &QLineEdit::editingFinished, this, &FontSizeCombo::takeTypedSize);
}

FontSizeCombo::~FontSizeCombo() = default;

void FontSizeCombo::setFontSize(int size)
{
    const QSignalBlocker blocker(this);
    if (size < 1) {
        setCurrentIndex(-1);
        setEditText(QString());
        return;
    }
    const int index = findText(QString::number(size));
    // For a size not in the list, such as 11, the index is -1, which empties the edit field; the
    // text must therefore be set afterwards.
    setCurrentIndex(index);
    if (index < 0)
        setEditText(QString::number(size));
}

int FontSizeCombo::fontSize() const
{
    bool ok = false;
    const int size = currentText().toInt(&ok);
    // Empty or unreadable text gives -1, which setFontSize accepts as no size.
    return ok && size > 0 ? size : -1;
}

void FontSizeCombo::chooseFontSize(int size)
{
    setFontSize(size);
    if (size > 0)
        emit fontSizeChanged(size);
}

void FontSizeCombo::takeTypedSize()
{
    const int size = fontSize();
    if (size > 0)
        emit fontSizeChanged(size);
}
