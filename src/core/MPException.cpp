/*
 * Carries two error codes and a text built once at construction, so what() only returns a pointer.
 */
#include "core/MPException.h"

// The codes are declared before whatText and so are set when message() reads them; an override of
// message() is not reached during construction.
MPException::MPException(MP::ErrorId errorId, ErrorStrings::ErrorStringId errorStringId)
    : errorId(errorId), errorStringId(errorStringId), whatText(message().toLocal8Bit())
{
}

MPException::~MPException() = default;

const char *MPException::what() const noexcept
{
    return whatText.constData();
}

QString MPException::message() const
{
    return QString::fromLatin1("Exception Thrown, Type: %1, Error Id: %2")
        .arg(static_cast<int>(errorId))
        .arg(static_cast<int>(errorStringId));
}
