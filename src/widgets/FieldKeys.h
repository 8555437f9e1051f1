#pragma once

class QObject;
class QKeyEvent;

// Whether the object is a field the user types text into (a line edit, a
// text editor, a spin box or an editable combo box that is not read-only).
bool isEditableTextField(const QObject *object);

// Whether the key is one of the platform's standard editing keys (select
// all, copy, cut, paste, undo, redo and the word and line moves) and the
// receiver a field that types text: such a key belongs to the field, not to
// a menu command or a window's own shortcut.
bool isFieldEditingKey(const QObject *receiver, const QKeyEvent &key);
