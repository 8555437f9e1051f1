#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QUndoCommand>
#include <memory>

namespace Ui {
class RenameDialog;
}
class QLineEdit;
class WindowBase;

// Asks for a new window name; an accepted empty name leaves the name as it was.
class RenameDialog : public QDialog
{
    Q_OBJECT
public:
    RenameDialog(QString &name, QWidget *parent);
    ~RenameDialog() override;

    QLineEdit *lineEdit() const;
    // Where the dialog was last accepted; empty until then.
    static QByteArray savedGeometry() { return m_geometry; }

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui::RenameDialog> ui;
    QString &name;
    static QByteArray m_geometry;
};

// A window's rename as one undo step: redo gives the new name, marks the
// window changed and forgets its file, so that the next save asks for one;
// undo brings back the name, the file and the changed mark it had.
class RenameWindowCommand : public QUndoCommand
{
public:
    RenameWindowCommand(WindowBase *window, const QString &newName, const QString &text);
    void redo() override;
    void undo() override;

private:
    WindowBase *window;
    QString newName;
    QString oldName;
    QString oldFilePath;
    bool oldHasFilePath;
    bool oldSaveToFilePath;
    bool oldChanged;
};
