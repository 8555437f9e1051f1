#pragma once

// The layout of a text-import fuzz input, shared by the fuzz target and the
// test that replays the inputs kept in tests/import/fixtures/fail/: three
// option bytes (delimiter kind, separator count, then Read Titles in bit 0,
// lines to skip in bits 1-2, merge in bit 3 and, in bits 4-7 all set, a wide
// file), for format strings two length bytes and the two formats, then the
// file. The fuzz target passes on a file of many fields or a format of many
// commands only when it is marked wide; the test reads every kept input,
// marked or not.

#include "import/TextFormatRecord.h"

#include <QByteArray>

#include <algorithm>

struct TextFuzzInput {
    bool valid = false;
    bool merge = false;
    bool wide = false;
    QByteArray file;

    // Sets the record from the option bytes.
    TextFuzzInput(const QByteArray &input, TextFormatRecord &record)
    {
        if (input.size() < 3)
            return;
        const auto byte = [&input](int i) { return uchar(input.at(i)); };
        record.delimiter = byte(0) % 5;
        record.numSepChars = byte(1) % 5;
        record.readTitles = (byte(2) & 1) != 0;
        record.linesSkipped = (byte(2) >> 1) % 4;
        record.otherDelimiter = QLatin1Char(';');
        merge = (byte(2) & 0x08) != 0;
        wide = (byte(2) & 0xF0) == 0xF0;
        int at = 3;
        if (record.delimiter == TextFormatRecord::Special && input.size() >= at + 2) {
            const int titleLength = std::min<int>(byte(at) % 9, input.size() - at - 2);
            const int dataLength = std::min<int>(byte(at + 1) % 17, input.size() - at - 2 - titleLength);
            at += 2;
            record.titleFormat = QString::fromLatin1(input.mid(at, titleLength));
            at += titleLength;
            record.dataFormat = QString::fromLatin1(input.mid(at, dataLength));
            at += dataLength;
        }
        file = input.mid(at);
        valid = true;
    }
};
