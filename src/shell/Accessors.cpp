/*
 * Free functions reach the strings, icons, settings, fonts and abort state held by the one
 * MPApplication object, mostly through a single forwarding call on app(). That helper dereferences
 * the instance pointer without a test, so its callers need the application object to exist.
 * GetDefaultLabelFamily and GetApplicationDefaultCodec test first and fall back to an empty family
 * and a null codec. The keyboard functions all end in SplitKeyBoardModifiers, which turns Qt's
 * flags into four bools.
 */
#include "core/Accessors.h"

#include "shell/DataWindowSettings.h"
#include "shell/MPApplication.h"
#include "shell/WindowKinds.h"
#include "core/TextCodecList.h"

#include <QApplication>
#include <QGuiApplication>

namespace {
MPApplication &app()
{
    return *MPApplication::instance();
}
} // namespace

namespace {
int beepCount = 0;
} // namespace

void MPBeep()
{
    // Only beeps made through this function are counted; a direct QApplication::beep() leaves the
    // number as it was.
    ++beepCount;
    QApplication::beep();
}

int GetBeepCount()
{
    return beepCount;
}

QString GetMiscString(MiscStrings::MiscStringId id)
{
    return app().getMiscString(id);
}

QString GetMenuString(MenuStrings::MenuStringId id)
{
    return app().getMenuString(id);
}

void ShowErrorMessage(ErrorStrings::ErrorStringId id)
{
    app().showErrorMessage(id);
}

QIcon GetMPIcon(MPIcons::IconId id)
{
    return app().getMPIcon(id);
}

void RemoveCurveFitLabel(int dataWindowId, int variable, int fitKind)
{
    windowKinds().removeCurveFitLabel(dataWindowId, variable, fitKind);
}

// The result is a reference, not a copy: a write through it changes the object the application
// handed out, and later readers of that object see it.
DataWindowSettings &GetDataWindowDefaults()
{
    return app().dataWindowDefaults();
}

const DataWindowSettings &GetConstDataWindowDefaults()
{
    return app().dataWindowDefaults();
}

NumberSettings &GetNumberSettings()
{
    return app().numberSettings();
}

const NumberSettings &GetConstNumberSettings()
{
    return app().numberSettings();
}

FileSettings &GetFileSettings()
{
    return app().fileSettings();
}

const FileSettings &GetConstFileSettings()
{
    return app().fileSettings();
}

QFont GetApplicationFont()
{
    return QApplication::font();
}

QString GetDefaultLabelFamily()
{
    MPApplication *application = MPApplication::instance();
    return application ? application->defaultFonts().font(DefaultFonts::General).family() : QString();
}

const QLocale &GetCLocale()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QLocale c(QLocale::C);
    return c;
}

const QLocale &GetSystemLocale()
{
    static const QLocale system = QLocale::system();
    return system;
}

const DataStreams &GetConstDataStreams()
{
    return app().dataStreams();
}

int GetDefaultColumnType()
{
    return app().dataWindowDefaults().columnType;
}

short GetDefaultDateOrder()
{
    return app().dataWindowDefaults().dateOrder;
}

QString GetSymbolFontFamily()
{
    return app().defaultFonts().symbolFont().family();
}

int GetOtherTextSize()
{
    return app().miscSettings().otherTextSize;
}

int GetOtherMarkerSize()
{
    return app().miscSettings().otherMarkerSize;
}

QTextCodec *GetApplicationDefaultCodec()
{
    // Core code also runs under a plain application in tools and tests.
    if (const auto *application = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        if (const TextCodecList *list = application->getTextCodecList())
            return list->getDefaultMPCodec();
    return nullptr;
}

void SetAbortChecking(bool on)
{
    app().setAbortChecking(on);
}

void ClearAbortState()
{
    app().clearAbortState();
}

bool CheckAbortState()
{
    return app().checkAbortState();
}

bool SplitKeyBoardModifiers(Qt::KeyboardModifiers state, Modifiers &m)
{
    m.shift = state.testFlag(Qt::ShiftModifier);
    m.control = state.testFlag(Qt::ControlModifier);
    m.meta = state.testFlag(Qt::MetaModifier);
    m.alt = state.testFlag(Qt::AltModifier);
    // The result covers these four flags only. Ctrl+Shift sets control and shift and returns true,
    // while a keypad key alone, which Qt flags separately, returns false.
    return m.shift || m.control || m.meta || m.alt;
}

bool GetAllKeyBoardModifiers(Modifiers &m)
{
    // This is the state Qt knows from the events it has handled so far; QueryAllKeyBoardModifiers
    // asks the window system for the keys held right now.
    return SplitKeyBoardModifiers(QGuiApplication::keyboardModifiers(), m);
}

bool GetKeyBoardModifiers(bool &shift, bool &control, bool &meta, bool &alt)
{
    Modifiers m;
    const bool any = GetAllKeyBoardModifiers(m);
    shift = m.shift;
    control = m.control;
    meta = m.meta;
    alt = m.alt;
    return any;
}

bool QueryAllKeyBoardModifiers(Modifiers &m)
{
    return SplitKeyBoardModifiers(QGuiApplication::queryKeyboardModifiers(), m);
}

bool QueryKeyBoardModifiers(bool &shift, bool &control, bool &meta, bool &alt)
{
    Modifiers m;
    const bool any = QueryAllKeyBoardModifiers(m);
    shift = m.shift;
    control = m.control;
    meta = m.meta;
    alt = m.alt;
    return any;
}
