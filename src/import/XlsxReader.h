#pragma once

#include "import/ExcelCells.h"
#include "import/ExcelImport.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

// The xlsx reader's parts, each parsed from bytes handed over in chunks.
namespace Xlsx
{

// A part that inflates past this many bytes is refused: a small package
// must not run for hours.
constexpr qint64 MaxInflatedPartBytes = qint64(1) << 30;
// The limit in force; tests lower it.
qint64 inflatedPartLimit();
void setInflatedPartLimit(qint64 bytes);

struct SheetEntry {
    QString name;
    QString relationId;
    QString part;
};

struct CellFormatEntry {
    int numFmtId = 0;
    int apply = -1; // -1 not given, 0 false, 1 true
    int xfId = -1;
};

struct Tables {
    bool date1904 = false;
    bool dateCompatibility = true;
    QVector<SheetEntry> sheets;
    // Relationship id to (part name, whether it is a worksheet).
    QHash<QString, QPair<QString, bool>> relations;
    // The relationship ids of macro sheets, which hold macros, not data.
    QSet<QString> macroSheets;
    // The folder that relative targets of the relationships being read start from.
    QString relationsBase = QStringLiteral("xl/");
    // The first part of each relationship type (the type's last name, such
    // as "officeDocument", "sharedStrings" or "styles").
    QHash<QString, QString> partsByType;
    QVector<QString> sharedStrings;
    QHash<int, EFormat> customFormats;
    QVector<CellFormatEntry> cellXfs;
    QVector<CellFormatEntry> cellStyleXfs;

    bool uses1904() const { return date1904 && dateCompatibility; }
    // The number format of a cell-format index; General when it names none.
    EFormat formatOfStyle(int style) const;
    EFormat formatOfId(int numFmtId) const;
};

// A part's bytes, handed to the consumer in chunks each time it is called
// (the worksheet is read twice); false when the part cannot be read whole or
// the consumer stopped.
using ChunkConsumer = std::function<bool(const char *data, int length)>;
struct PartSource {
    std::function<bool(const ChunkConsumer &)> replay;
    // The inflated size the package states, a bound for what may be allocated.
    qint64 statedSize = 0;
    std::function<bool()> aborted;
};
PartSource memorySource(const QByteArray &bytes);

// Parses one workbook-wide part into the tables; false on an XML error or a
// document type declaration (which may declare entities: declaresEntities
// tells, when given).
enum class PartKind { Workbook, Relations, SharedStrings, Styles };
bool parseTablePart(PartKind kind, const PartSource &source, Tables &tables, bool *declaresEntities = nullptr);

// XML Booleans: "true"/"1" and "false"/"0"; anything else keeps the default.
bool xmlBoolean(const char *text, bool otherwise);
// A cell reference of A-Z letters (at most 3) and digits (at most 7); false
// when unusable.
bool cellReference(const char *text, int &row, int &column);
// ISO 8601 date and time as program seconds since 1904; false when unreadable.
bool isoDateTime(const QString &text, double &seconds);

// One worksheet part into a new window of the sink, titled; no window for a
// sheet without values.
ExcelImport::Result readSheet(const PartSource &source, const Tables &tables, const QString &title,
                              ExcelImport::Sink &sink);

} // namespace Xlsx
