#pragma once

#include <QString>

class QTextDocument;
class QWidget;

// Page set-up and printing of the formula windows' texts, on the
// application's text paper.

// The page set-up dialog over the window; an accepted layout becomes the text paper's.
void runTextPageSetup(QWidget *parent);
// The text in the general system font at 10 points. The caller owns it.
QTextDocument *buildTextPrintDocument(const QString &text);
// The print dialog under the title; an accepted one prints the document.
void printTextDocument(QWidget *parent, QTextDocument &document, const QString &title);
