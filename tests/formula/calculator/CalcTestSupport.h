/*
 * Lets calculator tests run program texts with scripted answers in place of dialogs and scripts.
 * FakeServices records what it was asked and replies from its public fields, while the free
 * functions compile a text and run it under a started abort check. CalcFixture ties a calculator
 * to its services, and resetCalculator() has to run before calc is used, since the pointer starts
 * null.
 */
#pragma once

#include "CalcTestLink.h"

#include "shell/MessageCatcher.h"

#include "resources/ErrorStrings.h"
#include "shell/Messages.h"
#include "core/AbortCheck.h"
#include "formula/CalcRunServices.h"
#include "formula/Calculator.h"

#include <QtTest>
#include <QStringList>
#include <QVector>
#include <functional>

// Dialog and script answers chosen by the test, with a record of the calls.
class FakeServices : public CalcRunServices
{
public:
    bool accept = true;
    bool scriptsSucceed = true;
    QVector<double> answers;
    int inputs = 0, prompts = 0, views = 0, loads = 0, runs = 0;
    QString lastTitle, lastMessage, lastScript;
    QStringList lastLabels;
    QVector<double> lastValues;
    std::function<void()> duringDialog;

    bool inputValues(QWidget *, const QString &title, const QStringList &labels, QVector<double> &values) override
    {
        ++inputs;
        // Recorded before the answers go in, so lastValues keeps the values offered. With values
        // {1, 2} and answers {5}, lastValues is {1, 2} and the caller gets {5, 2}.
        record(title, labels, values);
        for (int i = 0; i < values.size() && i < answers.size(); ++i)
            values[i] = answers.at(i);
        // The answers are written even when accept is false, which lets a test check that a
        // cancelled dialog's values are ignored.
        return accept;
    }
    bool promptValue(QWidget *, const QString &label, const QString &message, double &value) override
    {
        ++prompts;
        record(label, QStringList(), {value});
        lastMessage = message;
        if (!answers.isEmpty())
            value = answers.first();
        return accept;
    }
    void viewValues(QWidget *, const QString &title, const QStringList &labels, const QVector<double> &values) override
    {
        ++views;
        record(title, labels, values);
    }
    bool loadScript(const QString &name) override
    {
        ++loads;
        lastScript = name;
        // Inverted because true means failure for loadScript() and runScript().
        return !scriptsSucceed;
    }
    bool runScript() override
    {
        ++runs;
        return !scriptsSucceed;
    }

private:
    void record(const QString &title, const QStringList &labels, const QVector<double> &values)
    {
        lastTitle = title;
        lastLabels = labels;
        lastValues = values;
        // Runs last, so the hook sees the finished record, and before the caller reads answers and
        // accept, so it can still change the reply to this same dialog.
        if (duringDialog)
            duringDialog();
    }
};

inline QString errorText(ErrorStrings::ErrorStringId id)
{
    return GetErrorString(id);
}

// A program from text that must be valid.
inline CProgramData compile(const QString &text)
{
    CProgramData program;
    QString error;
    // parseProgram() returns true on a refused text. qFatal() ends the test process, so no caller
    // goes on with a program that failed to parse.
    if (Calculator::parseProgram(text, error, program))
        qFatal("test program refused at: %s", qPrintable(error));
    return program;
}

// Runs a program text on the link with a started abort check; true when the run failed.
inline bool runText(Calculator &calc, CalcDataLink &link, const QString &text, int trace = 0, int mode = 1,
                    int abortInterval = 500)
{
    AbortCheck check(abortInterval);
    check.start();
    // The text is compiled after the check has started, so parsing falls within the started period
    // as well.
    const bool failed = calc.runCalcProgram(link, compile(text), check, trace, mode);
    check.stop();
    return failed;
}

// The same for a prepared program.
inline bool runProgram(Calculator &calc, CalcDataLink &link, const CProgramData &program, int trace = 0,
                       int mode = 1)
{
    AbortCheck check(500);
    check.start();
    const bool failed = calc.runCalcProgram(link, program, check, trace, mode);
    check.stop();
    return failed;
}

// The calculator under test with fake dialogs and scripts, made anew by
// resetCalculator() before every test.
class CalcFixture
{
protected:
    void resetCalculator()
    {
        calc.reset(new Calculator(nullptr));
        // Assigned in place, which clears counters, answers and hook while the object keeps the
        // address handed to the calculator below.
        services = FakeServices();
        calc->setRunServices(&services);
    }

    QScopedPointer<Calculator> calc;
    FakeServices services;
};
