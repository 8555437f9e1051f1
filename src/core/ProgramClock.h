#pragma once

#include <QDateTime>

// The time the program stamps on what it makes: the names of archived data
// windows, the date of a printed page. It is the system clock unless a clock
// is set; a test sets one to make those stamps known in advance.
QDateTime programNow();
// nullptr gives the system clock back.
void setProgramClock(QDateTime (*clock)());
