#pragma once

#include <QDialog>

#include <functional>

// Runs the data dialogs modally. A test installs a hook that gets the dialog
// in place of the modal run, sets its controls and accepts or rejects it; the
// run then answers the dialog's result.
class DataDialogRunner
{
public:
    using Hook = std::function<void(QDialog &)>;
    static void setHook(Hook hook);
    static int exec(QDialog &dialog);

private:
    static Hook hook;
};
