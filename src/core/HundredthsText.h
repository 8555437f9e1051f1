#pragma once

#include <QString>

// Lengths of dialogs, held in hundredths of an inch, to and from the text of
// their fields: inches or centimetres, with the "auto" word for 0 where the
// field allows it.
int StrToNum100(QString text, bool centimetres, bool allowAuto, bool noNegative);
double StrToDBL100(QString text, bool centimetres, bool allowAuto, bool noNegative);
QString Num100ToString(int hundredths, bool centimetres, bool allowAuto, bool keepTrailingZeros);
QString DBL100ToString(double hundredths, bool centimetres, bool allowAuto, bool keepTrailingZeros);
QString DBL100ToStringFixed3(double hundredths, bool centimetres, bool allowAuto, bool keepTrailingZeros);
