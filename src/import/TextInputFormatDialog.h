#pragma once

#include "import/TextFormatRecord.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTextStream;
class TextCodecList;
class editor_area;

// The widgets of the "Text File Input Format" dialog.
struct Ui_TextFileInputFormat {
    QGroupBox *delimiterGroup;
    QRadioButton *tabDelButton;
    QRadioButton *spaceDelButton;
    QRadioButton *commaDelButton;
    QRadioButton *otherDelButton;
    QLineEdit *otherDelEdit;
    QRadioButton *specialDelButton;
    QGroupBox *numberGroup;
    QRadioButton *oneButton;
    QRadioButton *geOneButton;
    QRadioButton *geTwoButton;
    QRadioButton *geThreeButton;
    QLabel *LinesSkippedLabel;
    QSpinBox *skipLinesBox;
    QCheckBox *readTitlesBox;
    QPushButton *helpButton;
    QComboBox *textEncodingCombo;
    QFrame *specialGroup;
    QLabel *titleFormatLabel;
    QPushButton *importFormatButton;
    QPushButton *exportFormatButton;
    QLineEdit *titleFormatEdit;
    QLabel *dataFormatLabel;
    QLineEdit *dataFormatEdit;
    editor_area *viewTextEdit;
    QCheckBox *showControlCharBox;
    QCheckBox *showLineNumbers;
    QDialogButtonBox *buttonBox;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// The settings of a text import, chosen while a preview shows the file as it
// will be read. The dialog edits a copy of the record and writes it back on
// OK; on every way out it leaves the stream at its start with the chosen
// encoding.
class TextFileInputFormat : public QDialog
{
    Q_OBJECT
public:
    enum { PreviewLimit = 16384 };

    TextFileInputFormat(QTextStream &stream, TextFormatRecord &record, QWidget *parent);
    ~TextFileInputFormat() override;

    const Ui_TextFileInputFormat &form() const { return ui; }
    const TextFormatRecord &workingCopy() const { return copy; }
    QString previewSource() const { return preview; }
    // The visible form of text: control characters as signs.
    static QString translateJunkChars(const QString &text);

    // Shared by every use of the dialog and stored by OK: whether the
    // preview shows control characters and line numbers, and the geometry.
    static bool showControlCharacters;
    static bool showLineNumbersFlag;
    static QByteArray m_geometry;

    // The import and export buttons read and write the two format lines as
    // a note file, through the note-file commands of the document files,
    // installed at start-up. Both answer true when nothing was read or
    // written; name is the file's base name, kept between uses of a dialog.
    // While none is installed the buttons do nothing.
    struct FormatFiles {
        std::function<bool(QString &text, int maxChars, QString &name)> open;
        std::function<bool(const QString &text, QString &name)> save;
    };
    static void setFormatFiles(FormatFiles files);

public slots:
    void special_changed(bool on);
    void textCodecChanged(qint32 index);
    void skipLinesChanged(qint32 lines);
    void showControlCharsChanged(bool on);
    void doShowLineNumbers(bool on);
    void showHelp();
    void showImportDialog();
    void showExportDialog();
    void accept() override;
    void done(int result) override;

private:
    void testForUnicode();
    void setAllControlValues();
    void getAllControlValues();
    QString skipLeadingLines(int lines);
    void getPreviewText();
    void updateTextPreview();
    void restoreStream();

    Ui_TextFileInputFormat ui;
    QTextStream &stream;
    TextFormatRecord &record;
    TextFormatRecord copy;
    const TextCodecList *codecs;
    QString preview;
    QString formatFileName;
    bool controlChars;
    bool lineNumbers;
};
