#pragma once

#include <QByteArray>
#include <QDialog>

#include <functional>

class AnovaResults;
class QDialogButtonBox;
class QListWidget;

// The choice of the control group of Dunnett's test, made in the middle of
// the computation.
class DunnetControl : public QDialog
{
    Q_OBJECT
public:
    DunnetControl(AnovaResults &results, QWidget *parent);
    ~DunnetControl() override;

    QListWidget *variableList() const { return list; }
    QDialogButtonBox *buttonBox() const { return buttons; }

    // Runs the dialog for the record; true when a control group was chosen.
    static bool chooseControlGroup(AnovaResults &results);
    // Test hook: when set, chooseControlGroup hands it the dialog in place of
    // running it modally; the hook returns the dialog's result.
    using ExecHook = std::function<int(DunnetControl &)>;
    static void setExecHook(ExecHook hook);

public slots:
    void accept() override;
    void itemDoubleClicked();

private:
    AnovaResults &results;
    QListWidget *list = nullptr;
    QDialogButtonBox *buttons = nullptr;
    static QByteArray m_geometry;
    static ExecHook execHook;
};
