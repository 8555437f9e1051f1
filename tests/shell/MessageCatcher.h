#pragma once

#include "shell/MPApplication.h"

#include <QMessageBox>
#include <QStringList>

// Answers every message box with OK and keeps its text, for as long as it lives.
struct MessageCatcher {
    QStringList texts;
    MessageCatcher()
    {
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            texts.append(box.text());
            return int(QMessageBox::Ok);
        });
    }
    ~MessageCatcher() { MPApplication::setMessageBoxHook(nullptr); }
    MessageCatcher(const MessageCatcher &) = delete;
    MessageCatcher &operator=(const MessageCatcher &) = delete;
};
