#pragma once

#include <QtGlobal>

class QDataStream;

// One entry of a plot's order list: which label or object it names, its
// links within its group and its free, selected, visible and level bits.
class PListObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000019u) };
    enum : qint16 { StreamVersion = 1 };
    enum { StreamBytes = 16 };
    enum Flags : short { FreeFlag = 0x1, SelectedFlag = 0x2, VisibleFlag = 0x4, Level1Flag = 0x8, Level2Flag = 0x10 };
    enum Kind : short { NoKind = 0, LabelKind = 1, ObjectKind = 2 };

    PListObject(short flags = FreeFlag, short kind = ObjectKind, short index = -1, short next = -1, short prev = -1);
    PListObject(const PListObject &other) = default;
    PListObject &operator=(const PListObject &other) = default;
    virtual ~PListObject();

    void setValues(short newFlags, short newKind, short newIndex);
    void initToEmpty();
    void setEmpty(bool on) { setBit(FreeFlag, on); }
    void setSelected(bool on) { setBit(SelectedFlag, on); }
    void setVisible(bool on) { setBit(VisibleFlag, on); }
    void setSelLevel1(bool on) { setBit(Level1Flag, on); }
    void setSelLevel2(bool on) { setBit(Level2Flag, on); }
    bool isEmpty() const { return flags & FreeFlag; }
    bool isSelected() const { return flags & SelectedFlag; }
    bool isVisible() const { return flags & VisibleFlag; }
    // 0 unselected, else 1 to 3 by the two level bits.
    int getSelectionLevel() const;

    void writeToStream(QDataStream &stream, int option = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the entry is then unchanged.
    void readFromStream(QDataStream &stream);
    // Reads count entries as readFromStream reads each, in one read of the
    // stream: a plot's list holds up to 1200 of them. Throws as that read
    // would on the first entry that fails; the entries are then unchanged.
    static void readList(QDataStream &stream, PListObject *entries, int count);

    bool operator==(const PListObject &o) const
    {
        return flags == o.flags && kind == o.kind && index == o.index && next == o.next && prev == o.prev;
    }
    bool operator!=(const PListObject &o) const { return !(*this == o); }

    short flags;
    short kind;
    short index;
    short next;
    short prev;

private:
    void setBit(short bit, bool on) { flags = on ? short(flags | bit) : short(flags & ~bit); }
};
