#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QTimer;

namespace Ui {
class ExitDialog;
}

// Which document categories a quit saves. On the way into the Exit dialog a
// true category has unsaved changes that will be saved; the dialog lets the
// user change that.
struct ExitSettings {
    bool data = false;
    bool plots = false;
    bool layout = false;
    bool macros = false;
    bool script = false;
    bool style = false;

    bool operator==(const ExitSettings &other) const
    {
        return data == other.data && plots == other.plots && layout == other.layout && macros == other.macros &&
               script == other.script && style == other.style;
    }
    bool operator!=(const ExitSettings &other) const { return !(*this == other); }
};

// The question of a quit: which of the changed categories to save. OK saves
// the checked ones, None saves nothing, Cancel goes on working. Left
// unanswered, it cancels the quit after a minute, so nothing is ever lost to
// a quit nobody confirmed.
class ExitDialog : public QDialog
{
    Q_OBJECT
public:
    enum { TimeoutMs = 60000 };

    ExitDialog(ExitSettings &settings, QWidget *parent = nullptr);
    ~ExitDialog() override;

    // Runs the dialog modally, or hands it to the test hook when one is set.
    int run();
    // Test hook: when set, run() passes the dialog to it instead of exec();
    // it answers the dialog's result.
    using ExecHook = std::function<int(ExitDialog &)>;
    static void setExecHook(ExecHook hook);

    QCheckBox *checkBox(int index) const;
    QTimer *timeoutTimer() const { return exitTimer; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void accept() override;
    void noneClicked();
    void handleExitTimeout();
    void toggleData();
    void togglePlots();
    void toggleLayout();
    void toggleMacros();
    void toggleScript();
    void toggleStyle();

private:
    static void toggle(QCheckBox *box);

    std::unique_ptr<Ui::ExitDialog> ui;
    ExitSettings &record;
    QTimer *exitTimer;
    static ExecHook execHook;
};
