/*
 * Puts a centred, wrapping label into the window, which owns and deletes it.
 */
#include "app/PendingNotice.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

void ShowPendingNotice(QWidget *window, const QString &text)
{
    // The window must not have a layout already; Qt refuses a second.
    auto *layout = new QVBoxLayout(window);
    auto *label = new QLabel(text, window);
    label->setObjectName(QStringLiteral("pendingNotice"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    window->resize(640, 300);
}
