#pragma once

#include "plot/settings/ArrowHead.h"

#include <QDialog>
#include <QRect>
#include <QVector>
#include <QWidget>

class ArrowComboBox;
class QPushButton;
class QSpinBox;

namespace PlotOptionDialogs
{
struct Request;
}

// The live preview of one arrowhead: the head alone, pointing right, in a
// dotted frame.
class DrawArrowHead : public QWidget
{
    Q_OBJECT
public:
    explicit DrawArrowHead(QWidget *parent = nullptr);
    DrawArrowHead(const ArrowHead &head, QRect frame, QWidget *parent = nullptr);
    ~DrawArrowHead() override;

    QSize sizeHint() const override;
    const ArrowHead &arrowHead() const { return head; }

public slots:
    void ArrowModified() { update(); }
    void setArrowHead(ArrowHead value);
    void setFrame(QRect value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ArrowHead head;
    QRect frame;
};

// The dimensions of the entries of an arrowhead list, one at a time. The
// spin boxes show half the stored values.
class EditArrowHead : public QDialog
{
    Q_OBJECT
public:
    EditArrowHead(QVector<ArrowHead> &list, int index, bool flag, QWidget *parent = nullptr);
    ~EditArrowHead() override;

    int currentIndex() const { return index; }
    ArrowComboBox *arrowheadMenu = nullptr;
    QSpinBox *heightSpinBox = nullptr;
    QSpinBox *lengthSpinBox = nullptr;
    QSpinBox *insetSpinBox = nullptr;
    DrawArrowHead *arrowDisplay = nullptr;
    QPushButton *defaultButton = nullptr;

public slots:
    void lengthModified(int value);
    void heightModified(int value);
    void insetModified(int value);
    void indexModified(int value);
    void setDefaultValues();
    void accept() override;

private:
    int clampIndex(int value) const;
    void setValues();
    void getValues();

    QVector<ArrowHead> &list;
    QVector<ArrowHead> working;
    int index = 0;
    bool flag = true;
    ArrowHead head;
    static QByteArray m_geometry;
};

// The arrow-head road of the dialog runner: the list edited in place on OK;
// over a plot whose own list it is, OK is also one undo step of the plot.
bool runEditArrowHeadsDialog(PlotOptionDialogs::Request &request);
