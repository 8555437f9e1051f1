/*
 * Checks the text that UnreadFields builds from added fields and notices, and what happens when
 * one collection is appended to another. A data table feeds message() with lists of fields, which
 * are added one by one and must give the expected text word for word. A second test merges two
 * collections, then checks the counts, the text and the state after clearing.
 */
#include "import/UnreadFields.h"
#include "support/MPTestMain.h"

namespace {
// The arguments of one add() call; the braces in the table below fill kind, column and row in this
// order.
struct Field {
    UnreadFields::Kind kind;
    QString column;
    qint64 row;
};
} // namespace
// QTest keeps table values by metatype, so the list type must be declared, and at global scope,
// outside the anonymous namespace.
Q_DECLARE_METATYPE(QVector<Field>)

class tst_UnreadFields : public QObject
{
    Q_OBJECT

private slots:
    void message_data()
    {
        QTest::addColumn<QVector<Field>>("fields");
        QTest::addColumn<QString>("message");
        const auto U = UnreadFields::Unread;
        const auto C = UnreadFields::Cut;
        QTest::newRow("nothing") << QVector<Field>{} << QString();
        QTest::newRow("one unread") << QVector<Field>{{U, "A", 3}}
                                    << "1 field could not be read as its column's type and was left empty: "
                                       "\"A\" row 3.";
        QTest::newRow("five unread, three named in order")
            << QVector<Field>{{U, "Size", 2}, {U, "Unit", 2}, {U, "Size", 9}, {U, "X", 10}, {U, "Y", 11}}
            << "5 fields could not be read as their columns' type and were left empty, first: \"Size\" row 2; "
               "\"Unit\" row 2; \"Size\" row 9.";
        // Chained QString::arg() calls would fill the %1 inside the column name; the expected text
        // keeps it, and prints the row without digit grouping.
        QTest::newRow("a name that looks like a placeholder stays as it is")
            << QVector<Field>{{U, "%1 %2", 1}, {U, "B", 1000000}}
            << "2 fields could not be read as their columns' type and were left empty, first: \"%1 %2\" row 1; "
               "\"B\" row 1000000.";
        QTest::newRow("one cut") << QVector<Field>{{C, "Notes", 7}}
                                 << "1 text was longer than 2000 characters and was cut: \"Notes\" row 7.";
        // The cut field is added first, yet the line for unread fields comes first.
        QTest::newRow("both kinds, each counted on its own line")
            << QVector<Field>{{C, "N", 1}, {U, "A", 2}, {C, "N", 4}}
            << "1 field could not be read as its column's type and was left empty: \"A\" row 2.\n"
               "2 texts were longer than 2000 characters and were cut, first: \"N\" row 1; \"N\" row 4.";
    }

    void message()
    {
        QFETCH(QVector<Field>, fields);
        QFETCH(QString, message);
        UnreadFields unread;
        for (const Field &f : fields)
            unread.add(f.kind, f.column, f.row);
        QCOMPARE(unread.message(), message);
        QCOMPARE(unread.isEmpty(), message.isEmpty());
    }

    // The sheets of one workbook make one message: counts add up, places keep
    // their order up to the few remembered, notices come first and once.
    void appendsParts()
    {
        UnreadFields first;
        first.add("A", 2);
        first.add("A", 5);
        first.addNotice("Sheet B could not be read.");
        UnreadFields second;
        second.add("C", 1);
        // The first collection already holds two places, so C takes the third and last one; D is
        // counted but not named.
        second.add("D", 8);
        second.add(UnreadFields::Cut, "E", 4);
        second.addNotice("Sheet B could not be read.");
        first.append(second);
        // Without an argument count() gives the unread fields alone, 2 + 2; the cut text is
        // counted apart.
        QCOMPARE(first.count(), qint64(4));
        QCOMPARE(first.count(UnreadFields::Cut), qint64(1));
        QCOMPARE(first.message(),
                 QString("Sheet B could not be read.\n"
                         "4 fields could not be read as their columns' type and were left empty, first: \"A\" row 2; "
                         "\"A\" row 5; \"C\" row 1.\n"
                         "1 text was longer than 2000 characters and was cut: \"E\" row 4."));
        first.clear();
        QVERIFY(first.isEmpty());
        QCOMPARE(first.message(), QString());
    }
};

MP_TEST_MAIN(tst_UnreadFields)
#include "tst_unreadfields.moc"
