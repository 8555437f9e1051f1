#pragma once

#include <QByteArray>
#include <QDialog>
#include <memory>

namespace Ui {
class AboutDialog;
}

// The program's picture, version and build date, shown on request.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

    static constexpr int PictureWidth = 400;
    static constexpr int PictureHeight = 260;

public slots:
    // Remembers where the box was left; Escape (reject) does not.
    void accept() override;

private:
    std::unique_ptr<Ui::AboutDialog> ui;
    static QByteArray m_geometry;
};
