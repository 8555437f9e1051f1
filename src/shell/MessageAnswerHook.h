#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// Hook for unattended runs that answer every plain message of the
// application (MPApplication's errors, notes and questions) from its text
// and buttons alone. It is asked before a box is built, which costs more
// than most of what a fuzz input does, and comes before the box hook.
namespace MessageAnswers
{
using Hook = std::function<int(const QString &text, QMessageBox::StandardButtons buttons)>;
void setHook(Hook hook);
} // namespace MessageAnswers
