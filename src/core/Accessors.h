#pragma once

#include "resources/ErrorStrings.h"
#include "resources/MPIcons.h"
#include "resources/MenuStrings.h"
#include "resources/MiscStrings.h"

#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QString>

class DataStreams;
class DataWindowSettings;
class FileSettings;
class NumberSettings;
class QTextCodec;

// Free functions through which every part of the program reaches the
// application's tables, settings and the platform, without naming the
// application class.

// The program keeps its macOS behaviour on every platform it is built for.
constexpr bool isWinOS() { return false; }
constexpr bool isMacOS() { return true; }
constexpr bool isLittleEndian() { return Q_BYTE_ORDER == Q_LITTLE_ENDIAN; }
constexpr bool isBigEndian() { return !isLittleEndian(); }

void MPBeep();
// How often MPBeep has sounded; a refusal that shows nothing else is seen by it.
int GetBeepCount();
QString GetMiscString(MiscStrings::MiscStringId id);
QString GetMenuString(MenuStrings::MenuStringId id);
void ShowErrorMessage(ErrorStrings::ErrorStringId id);
QIcon GetMPIcon(MPIcons::IconId id);
void RemoveCurveFitLabel(int dataWindowId, int variable, int fitKind);

DataWindowSettings &GetDataWindowDefaults();
const DataWindowSettings &GetConstDataWindowDefaults();
NumberSettings &GetNumberSettings();
const NumberSettings &GetConstNumberSettings();
FileSettings &GetFileSettings();
const FileSettings &GetConstFileSettings();
QFont GetApplicationFont();
// The family of the application's default label font; empty before the
// application exists.
QString GetDefaultLabelFamily();
const QLocale &GetCLocale();
const QLocale &GetSystemLocale();

// The stream identity of native files and binary clipboard buffers.
const DataStreams &GetConstDataStreams();
// What new columns get: their data type (MP::DataTypes) and date order (2 y/m/d).
int GetDefaultColumnType();
short GetDefaultDateOrder();
QString GetSymbolFontFamily();
// The last "Other..." sizes of the text and marker size menus.
int GetOtherTextSize();
int GetOtherMarkerSize();
// The codec chosen for the program's own 8-bit texts; null before the
// application has its codec list.
QTextCodec *GetApplicationDefaultCodec();

// The application's abort flags, which the abort check owns while it runs.
void SetAbortChecking(bool on);
void ClearAbortState();
bool CheckAbortState();

// Keyboard modifiers; on macOS control is the Command key, meta the Control key.
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool meta = false;
    bool alt = false;
};

// State as of the events processed so far; true when any of the four is down.
bool GetAllKeyBoardModifiers(Modifiers &m);
bool GetKeyBoardModifiers(bool &shift, bool &control, bool &meta, bool &alt);
// State asked of the window system at the moment of the call.
bool QueryAllKeyBoardModifiers(Modifiers &m);
bool QueryKeyBoardModifiers(bool &shift, bool &control, bool &meta, bool &alt);
// The four flags of a modifier state; true when any is set.
bool SplitKeyBoardModifiers(Qt::KeyboardModifiers state, Modifiers &m);
