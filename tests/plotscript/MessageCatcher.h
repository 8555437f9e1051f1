#pragma once

#include "shell/MPApplication.h"

#include <QMessageBox>
#include <QStringList>

// Answers every message box at once and keeps its text, for as long as it lives.
class MessageCatcher
{
public:
    MessageCatcher()
    {
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            texts << box.text();
            return int(QMessageBox::Ok);
        });
    }
    ~MessageCatcher() { MPApplication::setMessageBoxHook(nullptr); }
    MessageCatcher(const MessageCatcher &) = delete;
    MessageCatcher &operator=(const MessageCatcher &) = delete;

    QStringList texts;
};
