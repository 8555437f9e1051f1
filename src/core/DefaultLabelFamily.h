#pragma once

#include <QString>

// The family of the application's default label font; empty before the
// application exists. Defined in the accessor bridge.
QString GetDefaultLabelFamily();
