#pragma once

// Program-wide enumerations shared by every subsystem.
namespace MP {

// Failure kinds carried by MPException and returned by file readers.
enum ErrorId : int {
    NoError = 0,
    NotEnoughMemory = 1,
    InconsistentContents = 8,
    WrongRecordTag = 9,
    UnsupportedRecordVersion = 10,
    CancelledByUser = 11,
    ReadError = 12,
    UnsupportedFileVersion = 16,
    SizeMismatch = 17,
    NoWindow = 18
};

// Data types of worksheet columns; stored as a 32-bit integer wherever written.
enum DataTypes {
    FloatType = 0,
    TextType = 1,
    DateTimeType = 2,
    DoubleType = 3,
    IntegerType = 4
};

} // namespace MP
