"""What a workbook itself holds at a few cells, read straight from its file,
for scripts/corpus to check a class it gives a difference instead of
assuming it: the formula cells with the results the file keeps for them, the
cells of its pivot tables, and the values of its chart sheets.

    formula_results(path) -> {sheet name: {(row, column): result}}
    pivot_ranges(path)    -> {sheet name: [(first row, first column, last row, last column)]}
    chart_cells(path)     -> [{(row, column): value} of each chart sheet of a BIFF workbook]
    unknown_formats(path) -> {sheet name: {(row, column): format index not built in nor defined}}
    boolean_cells(path)   -> {sheet name: {(row, column): 0 or 1}} of the Boolean cells that are no formula
    cell_counts(path)     -> {sheet name: how many cells with a value its part or substream holds}

Rows and columns count from 0 as the reference's CSV does. A result is
("number", value), ("text", text), ("boolean", 0 or 1), ("error", code) or
("empty",). A file these cannot read gives nothing; an encrypted BIFF stream
gives nothing either (its records are not decrypted here).
"""

import re
import struct
import zipfile
import xml.etree.ElementTree as ET

try:
    import olefile
except ImportError:  # pragma: no cover - Debian's python3-olefile
    olefile = None

BOF, EOF, BOUNDSHEET, FILEPASS, CODEPAGE = 0x0809, 0x000A, 0x0085, 0x002F, 0x0042
FORMULAS = (0x0006, 0x0206, 0x0406)
STRING, NUMBER, LABEL = 0x0207, 0x0203, 0x0204
ERROR_CODES = {0x00: "#NULL!", 0x07: "#DIV/0!", 0x0F: "#VALUE!", 0x17: "#REF!", 0x1D: "#NAME?", 0x24: "#NUM!",
               0x2A: "#N/A"}


# --------------------------------------------------------------------------
# BIFF5 and BIFF8


def _stream(path):
    if olefile is None:
        return None
    try:
        with olefile.OleFileIO(path) as ole:
            for name in ("Workbook", "Book"):
                if ole.exists(name):
                    return ole.openstream(name).read()
    except (OSError, ValueError, struct.error, IndexError, KeyError, TypeError, AttributeError):
        return None
    return None


def _records(data, start=0):
    pos = start
    while pos + 4 <= len(data):
        rtype, length = struct.unpack_from("<HH", data, pos)
        body = data[pos + 4:pos + 4 + length]
        yield pos, rtype, body
        pos += 4 + length


def _codec(page):
    return {1252: "cp1252", 1200: "utf-16-le", 10000: "mac_roman", 932: "cp932", 936: "gbk", 949: "cp949",
            950: "cp950", 1250: "cp1250", 1251: "cp1251", 1253: "cp1253", 1254: "cp1254", 1255: "cp1255",
            1256: "cp1256", 1257: "cp1257", 874: "cp874", 367: "ascii"}.get(page, "cp1252")


def _text8(raw, codec):
    try:
        return raw.decode(codec)
    except (UnicodeDecodeError, LookupError):
        return raw.decode("latin-1")


def _biff8_text(body, offset, count_size):
    """A BIFF8 text of count_size bytes of count, flags and characters (rich
    and extended runs skipped), in one record."""
    if offset + count_size + 1 > len(body):
        return None
    count = body[offset] if count_size == 1 else struct.unpack_from("<H", body, offset)[0]
    flags = body[offset + count_size]
    at = offset + count_size + 1
    if flags & 0x08:
        at += 2
    if flags & 0x04:
        at += 4
    if flags & 0x01:
        return body[at:at + 2 * count].decode("utf-16-le", "replace")
    return body[at:at + count].decode("latin-1")


def _sheets(data, kinds=False):
    """(biff5, codec, [(name, offset of its BOF)]), or None when encrypted;
    kinds: with the sheet's kind as the sheet list gives it (0 worksheet,
    1 macro sheet, 2 chart, 6 module) after the offset."""
    if len(data) < 8:
        return None
    version = struct.unpack_from("<H", data, 4)[0]
    biff5 = version < 0x0600
    codec = "cp1252"
    sheets = []
    for pos, rtype, body in _records(data):
        if rtype == FILEPASS:
            return None
        if rtype == CODEPAGE and len(body) >= 2:
            codec = _codec(struct.unpack_from("<H", body)[0])
        elif rtype == BOUNDSHEET and len(body) >= 7:
            offset = struct.unpack_from("<I", body)[0]
            if biff5:
                name = _text8(body[7:7 + body[6]], codec)
            else:
                name = _biff8_text(body, 6, 1) or ""
            sheets.append((name, offset, body[5]) if kinds else (name, offset))
        elif rtype == EOF:
            break
    return biff5, codec, sheets


def _substream(data, offset):
    """The records of the substream whose BOF lies at offset, nested ones
    (an embedded chart's) left out."""
    depth = 0
    for pos, rtype, body in _records(data, offset):
        if rtype == BOF:
            depth += 1
        elif rtype == EOF:
            depth -= 1
            if depth <= 0:
                return
        elif depth == 1:
            yield rtype, body


def _biff_formulas(data):
    found = _sheets(data)
    if not found:
        return {}
    biff5, codec, sheets = found
    out = {}
    for name, offset in sheets:
        cells = out.setdefault(name, {})
        pending = None
        for rtype, body in _substream(data, offset):
            if rtype in FORMULAS and len(body) >= 14:
                row, col = struct.unpack_from("<HH", body)
                result = body[6:14]
                pending = None
                if result[6:8] == b"\xff\xff":
                    kind = result[0]
                    if kind == 0:
                        pending = (row, col)
                        cells[(row, col)] = ("empty",)
                    elif kind == 1:
                        cells[(row, col)] = ("boolean", result[2])
                    elif kind == 2:
                        cells[(row, col)] = ("error", ERROR_CODES.get(result[2], "#%d" % result[2]))
                    else:
                        cells[(row, col)] = ("empty",)
                else:
                    cells[(row, col)] = ("number", struct.unpack_from("<d", result)[0])
            elif rtype == STRING and pending is not None:
                if biff5:
                    count = struct.unpack_from("<H", body)[0] if len(body) >= 2 else 0
                    text = _text8(body[2:2 + count], codec)
                else:
                    text = _biff8_text(body, 0, 2) or ""
                cells[pending] = ("text", text) if text else ("empty",)
                pending = None
    return out


def _biff_charts(data):
    """[{(row, column): value}] of each chart sheet: the cells of its data
    table, which its substream holds as cell records (of BIFF2's form or the
    later one)."""
    found = _sheets(data, kinds=True)
    if not found:
        return []
    biff5, codec, sheets = found
    out = []
    for name, offset, kind in sheets:
        if kind != 2:
            continue
        cells = {}
        for rtype, body in _substream(data, offset):
            if rtype == 0x0003 and len(body) >= 15:
                cells[struct.unpack_from("<HH", body)] = struct.unpack_from("<d", body, 7)[0]
            elif rtype == NUMBER and len(body) >= 14:
                cells[struct.unpack_from("<HH", body)] = struct.unpack_from("<d", body, 6)[0]
            elif rtype == 0x0004 and len(body) >= 8:
                cells[struct.unpack_from("<HH", body)] = _text8(body[8:8 + body[7]], codec)
            elif rtype == LABEL and len(body) >= 8:
                count = struct.unpack_from("<H", body, 6)[0]
                cells[struct.unpack_from("<HH", body)] = _text8(body[8:8 + count], codec) if biff5 else \
                    (_biff8_text(body, 6, 2) or "")
        out.append(cells)
    return out


# The built-in formats the BIFF reader knows by their index; any other index
# not given by a FORMAT record is read as General.
BIFF_BUILT_IN = {0, 1, 2, 3, 4, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47}
CELLS = {0x0203, 0x027E, 0x0204, 0x00FD, 0x0201, 0x0205} | set(FORMULAS)


def _biff_unknown_formats(data):
    """{sheet: {(row, column): format index}} of the cells whose XF names a
    format that is neither built in (as the reader knows them) nor given by a
    FORMAT record."""
    found = _sheets(data)
    if not found:
        return {}
    biff5, codec, sheets = found
    xfs, defined = [], set()
    for pos, rtype, body in _records(data):
        if rtype == 0x00E0 and len(body) >= 4:
            xfs.append(struct.unpack_from("<H", body, 2)[0])
        elif rtype == 0x041E and len(body) >= 2:
            defined.add(struct.unpack_from("<H", body)[0])
        elif rtype == EOF:
            break
    out = {}
    for name, offset in sheets:
        cells = out.setdefault(name, {})
        for rtype, body in _substream(data, offset):
            if rtype in CELLS and len(body) >= 6:
                row, col, xf = struct.unpack_from("<HHH", body)
                if xf < len(xfs) and xfs[xf] not in BIFF_BUILT_IN and xfs[xf] not in defined:
                    cells[(row, col)] = xfs[xf]
    return out


def _biff_booleans(data):
    found = _sheets(data)
    if not found:
        return {}
    out = {}
    for name, offset in found[2]:
        cells = out.setdefault(name, {})
        for rtype, body in _substream(data, offset):
            # BOOLERR: row, column, XF, the value, and 0 for a Boolean.
            if rtype == 0x0205 and len(body) >= 8 and body[7] == 0:
                cells[struct.unpack_from("<HH", body)] = 1 if body[6] else 0
    return out


# --------------------------------------------------------------------------
# xlsx

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
PKG = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def _cell_ref(ref):
    m = re.match(r"^\$?([A-Z]+)\$?(\d+)$", ref or "")
    if not m:
        return None
    col = 0
    for ch in m.group(1):
        col = col * 26 + ord(ch) - 64
    return int(m.group(2)) - 1, col - 1


def _range(ref):
    parts = (ref or "").split(":")
    first = _cell_ref(parts[0])
    last = _cell_ref(parts[-1])
    if not first or not last:
        return None
    return first[0], first[1], last[0], last[1]


def _join(base, target):
    if target.startswith("/"):
        return target[1:]
    parts = base.split("/")[:-1]
    for piece in target.split("/"):
        if piece == "..":
            if parts:
                parts.pop()
        elif piece and piece != ".":
            parts.append(piece)
    return "/".join(parts)


def _rels(zf, part):
    folder, _, name = part.rpartition("/")
    path = (folder + "/" if folder else "") + "_rels/" + name + ".rels"
    try:
        root = ET.fromstring(zf.read(path))
    except (KeyError, ET.ParseError):
        return {}
    return {r.get("Id"): (r.get("Type", "").rsplit("/", 1)[-1], _join(part, r.get("Target", "")))
            for r in root.iter(PKG + "Relationship")}


def _xlsx_sheets(zf, any_namespace=False):
    """[(name, part)] of the workbook's worksheets; any_namespace: in the
    main namespace or another (an early draft's)."""
    rels = _rels(zf, "xl/workbook.xml")
    try:
        root = ET.fromstring(zf.read("xl/workbook.xml"))
    except (KeyError, ET.ParseError):
        return []
    out = []
    for s in (e for e in root.iter() if e.tag == MAIN + "sheet" or (any_namespace and e.tag.endswith("}sheet"))):
        rel = rels.get(s.get(REL + "id"))
        if rel:
            out.append((s.get("name", ""), rel[1]))
    return out


def _each_cell(zf, any_namespace=False):
    """(sheet name, cell element, (row, column)) of every cell of every
    worksheet, in order; the element is cleared once the caller is done with it.
    A damaged part ends its sheet's walk."""
    for name, part in _xlsx_sheets(zf, any_namespace):
        try:
            for _, el in ET.iterparse(zf.open(part)):
                if el.tag == MAIN + "c" or (any_namespace and el.tag.endswith("}c")):
                    at = _cell_ref(el.get("r"))
                    if at is not None:
                        yield name, el, at
                    el.clear()
        except (KeyError, ET.ParseError, zipfile.BadZipFile, OSError, RuntimeError):
            continue


def _value_text(el):
    v = el.find(MAIN + "v")
    return v.text if v is not None and v.text is not None else None


def _xlsx_formulas(zf):
    out = {name: {} for name, _ in _xlsx_sheets(zf)}
    arrays = {}
    for name, el, at in _each_cell(zf):
        f = el.find(MAIN + "f")
        ranges = arrays.setdefault(name, [])
        if f is None and not any(r0 <= at[0] <= r1 and c0 <= at[1] <= c1 for r0, c0, r1, c1 in ranges):
            continue
        if f is not None and f.get("t") == "array" and _range(f.get("ref")):
            ranges.append(_range(f.get("ref")))
        text = _value_text(el)
        t = el.get("t", "n")
        if text is None:
            result = ("empty",)
        elif t == "str":
            result = ("text", text)
        elif t == "b":
            result = ("boolean", int(text == "1"))
        elif t == "e":
            result = ("error", text)
        else:
            try:
                result = ("number", float(text))
            except ValueError:
                result = ("text", text)
        out[name][at] = result
    return out


def _xlsx_booleans(zf):
    out = {name: {} for name, _ in _xlsx_sheets(zf)}
    for name, el, at in _each_cell(zf):
        text = _value_text(el)
        if el.get("t") == "b" and el.find(MAIN + "f") is None and text is not None:
            out[name][at] = 1 if text.strip() in ("1", "true") else 0
    return out


def _xlsx_counts(zf):
    out = {name: 0 for name, _ in _xlsx_sheets(zf, any_namespace=True)}
    for name, el, _ in _each_cell(zf, any_namespace=True):
        if any(child.tag.endswith("}v") and (child.text or "") != "" for child in el):
            out[name] += 1
    return out


def _xlsx_pivots(zf):
    out = {}
    for name, part in _xlsx_sheets(zf):
        for kind, target in _rels(zf, part).values():
            if kind != "pivotTable":
                continue
            try:
                root = ET.fromstring(zf.read(target))
            except (KeyError, ET.ParseError):
                continue
            loc = root.find(MAIN + "location")
            if loc is not None and _range(loc.get("ref")):
                out.setdefault(name, []).append(_range(loc.get("ref")))
    return out


def _xlsx_values(zf):
    """{sheet: {(row, column): the cell's text as the file holds it}} of
    every cell (shared strings looked up)."""
    try:
        root = ET.fromstring(zf.read("xl/sharedStrings.xml"))
        strings = ["".join(t.text or "" for t in si.iter(MAIN + "t")) for si in root.iter(MAIN + "si")]
    except (KeyError, ET.ParseError):
        strings = []
    out = {name: {} for name, _ in _xlsx_sheets(zf)}
    for name, el, at in _each_cell(zf):
        text = _value_text(el)
        if text is None:
            continue
        if el.get("t") != "s":
            out[name][at] = text
            continue
        try:
            out[name][at] = strings[int(text)]
        except (ValueError, IndexError):
            pass
    return out


# --------------------------------------------------------------------------


def _zip(path):
    # By its first bytes: a compound file may hold a zip of its own.
    try:
        with open(path, "rb") as f:
            if f.read(4) != b"PK\x03\x04":
                return None
        return zipfile.ZipFile(path)
    except (zipfile.BadZipFile, OSError, ValueError):
        return None


def _by_kind(path, xlsx, biff, empty):
    """What xlsx reads of a package or biff of a compound file's workbook
    stream (either may be None: nothing to read in that kind)."""
    zf = _zip(path)
    if zf:
        with zf:
            return xlsx(zf) if xlsx else empty
    if not biff:
        return empty
    data = _stream(path)
    return biff(data) if data else empty


def formula_results(path):
    return _by_kind(path, _xlsx_formulas, _biff_formulas, {})


def pivot_ranges(path):
    """The pivot tables' ranges and the cells' texts the file holds there."""
    return _by_kind(path, lambda zf: (_xlsx_pivots(zf), _xlsx_values(zf)), None, ({}, {}))


def _biff_counts(data):
    found = _sheets(data)
    if not found:
        return {}
    return {name: sum(1 for rtype, _ in _substream(data, offset) if rtype in CELLS) for name, offset in found[2]}


def cell_counts(path):
    return _by_kind(path, _xlsx_counts, _biff_counts, {})


def boolean_cells(path):
    return _by_kind(path, _xlsx_booleans, _biff_booleans, {})


def unknown_formats(path):
    """{sheet: {(row, column): format index}} of the BIFF cells whose format
    index is neither built in nor defined by the file (read as General)."""
    return _by_kind(path, None, _biff_unknown_formats, {})


def chart_cells(path):
    return _by_kind(path, None, _biff_charts, [])
