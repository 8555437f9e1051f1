#pragma once

#include "core/MPDefs.h"
#include "resources/ErrorStrings.h"

#include <QByteArray>
#include <QString>
#include <exception>

// The one exception type of the program: stream readers throw it when bytes
// cannot become the record they expect. Catchers show errorStringId's text.
class MPException : public std::exception
{
public:
    MPException(MP::ErrorId errorId, ErrorStrings::ErrorStringId errorStringId);
    ~MPException() override;

    const char *what() const noexcept override;
    virtual QString message() const;

    MP::ErrorId errorId;
    ErrorStrings::ErrorStringId errorStringId;

private:
    // Keeps the characters handed out by what() alive as long as the exception.
    QByteArray whatText;
};
