#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

// What a running calculator program asks of the windows around it: the
// input, prompt and results dialogs and the plot-script actions. The
// calculator uses the defaults below unless another set is installed (the
// calculator windows install theirs; tests install fakes).
class CalcRunServices
{
public:
    virtual ~CalcRunServices();

    // Asks values.size() numbers (at most six) labelled by labels, starting
    // from values; true when accepted, with values updated.
    virtual bool inputValues(QWidget *parent, const QString &title, const QStringList &labels,
                             QVector<double> &values);
    // One number with a description; true when accepted, with value updated.
    virtual bool promptValue(QWidget *parent, const QString &label, const QString &message, double &value);
    // Shows numbers with their labels (none when every label is empty).
    virtual void viewValues(QWidget *parent, const QString &title, const QStringList &labels,
                            const QVector<double> &values);
    // Plot-script actions; true on failure. Without a plot-script runner both fail.
    virtual bool loadScript(const QString &fileName);
    virtual bool runScript();
};
