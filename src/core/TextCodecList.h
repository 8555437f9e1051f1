#pragma once

#include "resources/MiscStrings.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class QTextCodec;

// One text encoding offered to the user.
class CodecItem
{
public:
    CodecItem() = default;
    CodecItem(const QString &name, const QString &text, int mib, bool unicode);

    // True when the name or the display text is empty or the MIB is 0.
    bool isEmpty() const;

    QString name; // as the platform's codec registry knows it
    QString text; // shown in menus and combo boxes
    int mib = 0;
    bool unicode = false;
};

// The text encodings offered wherever text is read or written as bytes.
// Dialogs and stored settings hold indexes into this list, which keeps only
// the encodings the running platform provides. Codec getters never return a
// null codec: an encoding the platform lacks falls back to Latin-1.
class TextCodecList : public QObject
{
    Q_OBJECT
public:
    enum { Latin1Mib = 4 };

    struct TableRow {
        MiscStrings::MiscStringId nameId;
        MiscStrings::MiscStringId textId;
        bool unicode;
    };

    explicit TextCodecList(QObject *parent);
    // A list built from the given rows for a system language; lets a platform
    // without some codecs, or another locale, be modelled.
    TextCodecList(const QVector<TableRow> &table, QLocale::Language language, QObject *parent);
    ~TextCodecList() override;

    // The built-in rows, in the order of the list and of every combo box.
    static const QVector<TableRow> &defaultTable();

    int count() const { return items.size(); }

    QTextCodec *getCodec(int index) const;
    int getId(int index) const;
    int getSystemCodec() const;
    int getSystemMib() const { return systemMib; }
    void setDefaultMPCodec(int index);
    int getDefaultMPIndex() const { return defaultMPIndex; }
    QTextCodec *getDefaultCodec() const;
    QTextCodec *getDefaultMPCodec() const;
    int getIndexFromCodecId(int mib) const;
    int getIdFromCodecName(const QString &name) const;
    int getIndexFromCodecName(const QString &name) const;
    bool isInList(const QString &text) const;
    int getIndex(const QString &text) const;
    int getId(const QString &text) const;
    QString getName(int index) const;
    QString getName(const QString &text) const;
    QString getText(int index) const;
    QStringList getTextList() const;
    CodecItem getCodecItem(int index) const;
    CodecItem getCodecItem(const QString &text) const;
    bool isUnicode(int index) const;
    bool isUnicode(const QString &text) const;

    // Read directly by the preferences, the text format dialog and the
    // note-file and data-file commands.
    int platformDefaultIndex = -1;
    int probeIndex = -1;
    int utf8Index = -1;
    int utf16Index = -1;

private:
    void build(const QVector<TableRow> &table, QLocale::Language language);
    bool inRange(int index) const { return index >= 0 && index < items.size(); }
    int indexOfName(MiscStrings::MiscStringId nameId) const;
    // Index of the first item that matches, -1 when none does.
    template <typename Match> int indexWhere(Match match) const
    {
        for (int i = 0; i < items.size(); ++i)
            if (match(items.at(i)))
                return i;
        return -1;
    }

    QVector<CodecItem> items;
    int systemMib = 0;
    int defaultMPIndex = -1;
};
