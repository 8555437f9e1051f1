#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class RenameDialog;
}
class QLineEdit;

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
