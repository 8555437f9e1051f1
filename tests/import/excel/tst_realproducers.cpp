// Workbooks and text exports written by real spreadsheet programs
// (tests/data/import, made by its make.sh from texts.fods) opened through the
// open command as a user opens them: every cell as the producer itself reads
// it back. The sheet holds a text of about 4000 characters, a text with a
// line feed, one with quotes and a comma, one with characters beyond the
// basic plane and a joiner, numbers, and formulas of which one gives an
// empty text.

#include "ExcelChecks.h"

#include "shell/ProgramSettings.h"
#include "shell/WindowLookup.h"
#include "shell/MessageCatcher.h"
#include "data/grid/DataTable.h"
#include "data/window/DataWindow.h"
#include "docfiles/OpenDocuments.h"
#include "import/ExcelImport.h"
#include "import/TextFormatRecord.h"
#include "support/MPTestMain.h"

#include <QUndoStack>
#include <QStringList>
#include <QVector>

namespace {
const QString Data = QStringLiteral(MP_TEST_DATA_DIR "/import/");

QString longText()
{
    QStringList words;
    for (int i = 0; i < 600; ++i)
        words << QStringLiteral("word%1").arg(i);
    return QStringLiteral("Long ") + words.join(QLatin1Char(' '));
}

// A cell as the checks write it: "_" unfilled, a text as it stands, a
// number with 15 digits.
QString cellOf(const DataWindow *window, int row, int column)
{
    const AbstractDataColumn &cells = window->columnRef(column);
    if (!cells.isFilled(row))
        return QStringLiteral("_");
    if (cells.getDataType() == MP::TextType)
        return cells.getStringValue(row);
    return QString::number(cells.getDataValue(row), 'g', 15);
}
} // namespace

class TestRealProducers : public QObject
{
    Q_OBJECT

private slots:
    void opensAsTheProducerReads_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("delimiter");
        QTest::addColumn<QString>("beyond");
        // Text files keep 2000 characters of a cell, workbooks the whole text.
        QTest::addColumn<int>("cut");
        const QString beyond = QStringLiteral("\U0001F469\u200D\U0001F52C and \U00020000");
        using R = TextFormatRecord;
        QTest::newRow("spreadsheet csv, all texts quoted") << "calc-quoted.csv" << int(R::Comma) << beyond << 2000;
        QTest::newRow("spreadsheet csv, semicolon") << "calc-semicolon.csv" << int(R::Other) << beyond << 2000;
        QTest::newRow("gnumeric csv") << "gnumeric-texts.csv" << int(R::Comma) << beyond << 2000;
        QTest::newRow("spreadsheet xlsx, an empty text result") << "calc-texts.xlsx" << -1 << beyond << -1;
        QTest::newRow("spreadsheet BIFF8") << "calc-texts.xls" << -1 << beyond << -1;
        QTest::newRow("gnumeric BIFF8") << "gnumeric-texts8.xls" << -1 << beyond << -1;
        // BIFF5 texts are 8-bit: the producer writes what its code page
        // cannot hold as question marks, and reads them back so.
        QTest::newRow("gnumeric BIFF5, long texts") << "gnumeric-texts5.xls" << -1 << QStringLiteral("??? and ?") << -1;
    }

    void opensAsTheProducerReads()
    {
        QFETCH(QString, file);
        QFETCH(int, delimiter);
        QFETCH(QString, beyond);
        QFETCH(int, cut);
        TextFormatRecord &record = GetTextFormatRecord();
        const TextFormatRecord saved = record;
        record.setDefautValues();
        record.readTitles = true;
        if (delimiter >= 0)
            record.delimiter = delimiter;
        record.otherDelimiter = QLatin1Char(';');
        MessageCatcher messages;
        const bool failed = OpenAFile(Data + file, false, false, false);
        record = saved;
        QVERIFY(!failed);
        // A text file's cut text is named; a workbook keeps it whole.
        const QStringList said{QStringLiteral("1 text was longer than 2000 characters and was cut: \"Text\" row 1.")};
        QCOMPARE(messages.texts, cut > 0 ? said : QStringList());
        auto *window = qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(window);
        QStringList names, rows;
        for (int c = 0; c < 3; ++c)
            names << window->getColumnName(c);
        for (int r = 0; r < 5; ++r)
            rows << QStringList{cellOf(window, r, 0), cellOf(window, r, 1), cellOf(window, r, 2)}.join(QLatin1Char('|'));
        const QVector<int> types{int(window->getColumnDataType(0)), int(window->getColumnDataType(1)),
                                 int(window->getColumnDataType(2))};
        // The columns are as wide as the window's fit-width rule makes them.
        QVector<int> widths, fitted;
        for (int c = 0; c < 3; ++c) {
            bool empty = false;
            widths << window->getDataTable()->getColumnWidth(c);
            fitted << window->getColumnWidth(c, empty);
        }
        const int history = window->undoStack()->count();
        ExcelImport::discardWindow(window);
        QCOMPARE(names, (QStringList{"Text", "Value", "Result"}));
        QCOMPARE(rows.at(0), longText().left(cut) + QStringLiteral("|-2.5|2"));
        QCOMPARE(rows.at(1), QStringLiteral("line one\nline two|0.001|_"));
        QCOMPARE(rows.at(2), QStringLiteral("say \"hi\", then go|1234567.125|4"));
        QCOMPARE(rows.at(3), beyond + QStringLiteral("|-0.000125|9"));
        QCOMPARE(rows.at(4), QStringLiteral("_|_|_"));
        QCOMPARE(types.at(0), int(MP::TextType));
        QVERIFY(types.at(1) != MP::TextType && types.at(2) != MP::TextType);
        // The grid holds a column at most 2000 pixels wide.
        for (int c = 0; c < 3; ++c)
            QCOMPARE(widths.at(c), std::min(fitted.at(c), 2000));
        QCOMPARE(history, 0);
    }
};

MP_TEST_MAIN(TestRealProducers)
#include "tst_realproducers.moc"
