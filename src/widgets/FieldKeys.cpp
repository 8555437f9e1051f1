/*
 * Decides whether a key press belongs to the text field that receives it, by combining a test of
 * the widget's type and state with a match against the platform's editing keys.
 */
#include "widgets/FieldKeys.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

// The first matching type settles the answer. A null object fails every cast and gives false, as
// does any other kind of widget.
bool isEditableTextField(const QObject *object)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(object))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(object))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(object))
        return !plain->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(object))
        return !spin->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(object))
        return combo->isEditable();
    return false;
}

bool isFieldEditingKey(const QObject *receiver, const QKeyEvent &key)
{
    static const QKeySequence::StandardKey editingKeys[] = {
        QKeySequence::SelectAll,         QKeySequence::Copy,
        QKeySequence::Cut,               QKeySequence::Paste,
        QKeySequence::Undo,              QKeySequence::Redo,
        QKeySequence::Delete,            QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,   QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord, QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine,   QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,   QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
    };
    // A read-only field is turned away here, so even Copy or Select All gives false for it.
    if (!isEditableTextField(receiver))
        return false;
    for (const QKeySequence::StandardKey standard : editingKeys) {
        // matches compares with the bindings of the running platform, so no key combinations are
        // spelled out here.
        if (key.matches(standard))
            return true;
    }
    return false;
}
