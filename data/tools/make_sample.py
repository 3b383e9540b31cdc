#!/usr/bin/env python3
"""Writes the sample models of data/models: definition files, default program
files and default logo files of DEMO-REG, DEMO-REG-AR and DEMO-OES.

Run from anywhere: python3 data/tools/make_sample.py. The output is
deterministic, so the committed files are exactly what this script writes.
Standard library only.
"""

import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "models")

CRLF = b"\r\n"


# --- Models ------------------------------------------------------------------
#
# A field is (number, width, kind, base): kind "char" (width characters) or
# "data" (width bytes, two hexadecimal digits each in a record line).
# A file is a dict: no, title, data_file, convert, number_width, fields,
# records (a list of records, each a list of field values: text for a char
# field, bytes for a data field).


def be(value, size):
    return value.to_bytes(size, "big")


def switches(values):
    return bytes(values)


ENGLISH_PLU = [
    "WHITE BREAD", "BROWN BREAD", "MILK 1L", "MILK 2L", "BUTTER 250G", "CHEESE 200G",
    "YOGHURT", "EGGS 6", "EGGS 12", "COFFEE 250G", "TEA 50 BAGS", "SUGAR 1KG",
    "FLOUR 1KG", "RICE 1KG", "PASTA 500G", "OLIVE OIL", "SALT", "HONEY",
    "APPLES 1KG", "ORANGES 1KG", "BANANAS 1KG", "GRAPES 500G", "TOMATOES 1KG", "POTATOES 2KG",
    "ONIONS 1KG", "GARLIC", "LEMONS", "CUCUMBER", "CHICKEN 1KG", "BEEF 500G",
    "FISH FILLET", "ORANGE JUICE", "APPLE JUICE", "WATER 1.5L", "COLA 330ML", "CHOCOLATE",
    "BISCUITS", "CAKE", "JAM", "OLIVES", "BEANS TIN", "LENTILS 500G",
    "CHICKPEAS TIN", "DATES 500G", "SOAP", "SHAMPOO", "TOOTHPASTE", "NEWSPAPER",
]

# Real product names in Arabic; written in Windows-1256.
ARABIC_PLU = [
    "خبز أبيض", "خبز أسمر", "حليب", "حليب كامل الدسم", "زبدة", "جبن",
    "لبن", "بيض", "بيض بلدي", "قهوة", "شاي", "سكر",
    "دقيق", "أرز", "معكرونة", "زيت زيتون", "ملح", "عسل",
    "تفاح", "برتقال", "موز", "عنب", "طماطم", "بطاطس",
    "بصل", "ثوم", "ليمون", "خيار", "دجاج", "لحم بقري",
    "سمك", "عصير برتقال", "عصير تفاح", "ماء", "مشروب غازي", "شوكولاتة",
    "بسكويت", "كعك", "مربى", "زيتون", "فول", "عدس",
    "حمص", "تمر", "صابون", "شامبو", "معجون أسنان", "جريدة",
]

ENGLISH_DEPT = [
    "BAKERY", "DAIRY", "GROCERY", "FRUIT", "VEGETABLES", "MEAT", "FISH", "DRINKS",
    "SWEETS", "HOUSEHOLD", "CARE", "PRESS",
]
ARABIC_DEPT = [
    "مخبوزات", "ألبان", "بقالة", "فواكه", "خضروات", "لحوم", "أسماك", "مشروبات",
    "حلويات", "منظفات", "عناية", "صحف",
]

ENGLISH_CUSTOMERS = ["SMITH J", "BROWN A", "TAYLOR M", "WILSON K", "JONES P", "DAVIES R"]


def plu_records(names, count, encode):
    records = []
    for i in range(count):
        if i < len(names):
            price = 50 + 25 * ((i * 7) % 40)
            dept = 1 + (i // 4) % 12
            records.append([encode(names[i]), be(price, 4), be(dept, 1), be(0x0001, 2), be(1 + i % 2, 1)])
        else:
            records.append(["", be(0, 4), be(0, 1), be(0, 2), be(0, 1)])
    return records


def dept_records(names, count, encode):
    records = []
    for i in range(count):
        name = encode(names[i]) if i < len(names) else ""
        records.append([name, be(1 + i // 4 if i < len(names) else 0, 1), be(0, 2), be(99999 if i < len(names) else 0, 4)])
    return records


def register_model(name, plu_names, dept_names, encode, arabic):
    # Page 1 switches (file 3 field 302), items 2..10 in order, one byte each.
    page1 = switches([1, 0, 1, 1, 0, 0, 0, 1, 1, 0])
    files = [
        dict(no=3, title="General settings 1", fields=[(301, 4, "char", False), (302, 10, "data", False),
                                                      (303, 1, "data", False), (304, 24, "char", False)],
             records=[["0001", page1, be(13, 1), encode("DEMO STORE" if not arabic else "متجر تجريبي")]],
             convert=arabic),
        dict(no=4, title="PLU", number_width=6,
             fields=[(401, 16, "char", True), (402, 4, "data", True), (403, 1, "data", False),
                     (404, 2, "data", False), (405, 1, "data", False)],
             records=plu_records(plu_names, 200, encode), convert=arabic),
        dict(no=6, title="Tax rates", fields=[(601, 12, "char", True), (602, 2, "data", True), (603, 1, "data", False)],
             records=[["VAT STANDARD", be(2000, 2), be(1, 1)], ["VAT REDUCED", be(500, 2), be(1, 1)],
                      ["VAT ZERO", be(0, 2), be(1, 1)], ["", be(0, 2), be(0, 1)]]),
        dict(no=12, title="Department", fields=[(1201, 12, "char", True), (1202, 1, "data", True),
                                                (1203, 2, "data", False), (1204, 4, "data", False)],
             records=dept_records(dept_names, 20, encode), convert=arabic),
        dict(no=36, title="Menu information", fields=[(3601, 6, "data", False), (3602, 16, "char", False),
                                                      (3603, 2, "data", False)],
             records=[[bytes.fromhex("000000010124"), "REGISTER MENU", be(1, 2)],
                      [bytes(6), "ORDER MENU", be(1, 2)], [bytes(6), "", be(0, 2)]]),
        dict(no=41, title="General settings 2", fields=[(4101, 5, "data", False), (4102, 6, "char", False),
                                                       (4103, 2, "data", False)],
             records=[[switches([1, 0, 1, 1, 0]), "000001", be(0, 2)]]),
        dict(no=42, title="General settings 3", fields=[(4201, 1, "data", False), (4202, 1, "data", False),
                                                       (4203, 2, "data", False)],
             records=[[be(30, 1), be(0, 1), be(0, 2)]]),
        dict(no=50, title="Customer file", data_file=True,
             fields=[(5001, 20, "char", True), (5002, 12, "char", False), (5003, 4, "data", True),
                     (5004, 4, "data", False)],
             records=[[ENGLISH_CUSTOMERS[i] if i < len(ENGLISH_CUSTOMERS) else "",
                       ("0123 45%04d" % i) if i < len(ENGLISH_CUSTOMERS) else "",
                       be(1000 * i if i < len(ENGLISH_CUSTOMERS) else 0, 4), be(10 * i if i < len(ENGLISH_CUSTOMERS) else 0, 4)]
                      for i in range(30)]),
    ]
    items = [
        ("3.1", 1, 301, 0, 4, "dec", 4, None),
        ("3.2", 1, 302, 0, 1, "hex", 1, "1/0"),
        ("3.3", 1, 302, 1, 1, "hex", 1, "0/1"),
        ("3.4", 1, 302, 2, 1, "hex", 1, "0/1"),
        ("3.5", 1, 302, 3, 1, "hex", 1, None),
        ("3.6", 1, 302, 4, 1, "hex", 1, "0/1"),
        ("3.7", 1, 302, 5, 1, "hex", 1, "0/1"),
        ("3.8", 1, 302, 6, 1, "hex", 1, "0/1"),
        ("3.9", 1, 302, 7, 1, "hex", 1, "0/1"),
        ("3.10", 1, 302, 8, 1, "hex", 1, "0/1"),
        ("3.11", 1, 303, 0, 1, "hex", 2, None),
        ("3.12", 1, 304, 0, 24, "text", 24, None),
        ("36.1", 1, 3601, 0, 6, "bytes", 12, None),
        ("41.1", 1, 4101, 0, 1, "hex", 1, "1/0"),
        ("41.2", 1, 4102, 0, 6, "dec", 6, None),
        ("41.3", 1, 4101, 1, 1, "hex", 1, "0/1"),
        ("41.4", 1, 4101, 2, 1, "hex", 1, "0/1"),
        ("41.5", 1, 4101, 3, 1, "hex", 1, "0/1"),
        ("41.6", 1, 4101, 4, 1, "hex", 1, "0/1"),
        ("42.1", 1, 4201, 0, 1, "hex", 2, None),
        ("42.2", 1, 4202, 0, 1, "hex", 1, "0/1"),
    ]
    if arabic:
        # This model has no multiple-order switch: the settings page shows it
        # disabled.
        items = [item for item in items if item[0] != "3.4"]
    return dict(name=name, side="REG", title=("Demo register with Arabic texts" if arabic else "Demo register"),
                files=files, archive=[3, 4, 6, 12, 36, 41, 42, 50], imports=[4, 6, 12, 50],
                exports=[4, 6, 12, 50, 92], logos=[1, 2, 3], items=items, lower_case=arabic,
                code_page=1256 if arabic else 1252)


def oes_model():
    ascii_ = lambda s: s
    files = [
        dict(no=3, title="Terminal settings", fields=[(301, 4, "char", False), (302, 4, "data", False),
                                                     (303, 16, "char", False)],
             records=[["0001", switches([1, 0, 0, 1]), "ORDER TERMINAL"]]),
        dict(no=4, title="PLU", number_width=6,
             fields=[(401, 16, "char", True), (402, 4, "data", True), (403, 1, "data", False),
                     (404, 1, "data", False)],
             records=[r[:3] + [be(1 + i // 12, 1) if r[0] else be(0, 1)]
                      for i, r in enumerate(plu_records(ENGLISH_PLU, 100, ascii_))]),
        dict(no=12, title="Department", fields=[(1201, 12, "char", True), (1202, 1, "data", True),
                                                (1203, 2, "data", False), (1204, 4, "data", False)],
             records=dept_records(ENGLISH_DEPT[:8], 10, ascii_)),
        dict(no=36, title="Menu information", fields=[(3601, 6, "data", False), (3602, 16, "char", False),
                                                      (3603, 2, "data", False)],
             records=[[bytes.fromhex("000000010124"), "ORDER MENU", be(1, 2)], [bytes(6), "", be(0, 2)]]),
    ]
    items = [
        ("3.1", 1, 301, 0, 4, "dec", 4, None),
        ("3.2", 1, 302, 0, 1, "hex", 1, "1/0"),
        ("3.3", 1, 303, 0, 16, "text", 16, None),
        ("36.1", 1, 3601, 0, 6, "bytes", 12, None),
    ]
    return dict(name="DEMO-OES", side="OES", title="Demo order-entry terminal", files=files, archive=[3, 4, 12, 36],
                imports=[4, 12], exports=[4, 12, 92], logos=[], items=items, lower_case=False, code_page=1252)


# --- Writers -----------------------------------------------------------------


def field_value(field, value):
    number, width, kind, _ = field
    if kind == "char":
        raw = value if isinstance(value, bytes) else value.encode("ascii")
        if len(raw) > width:
            raise ValueError("field %d: %r is wider than %d" % (number, raw, width))
        return raw + b" " * (width - len(raw))
    if len(value) != width:
        raise ValueError("field %d: %d bytes, want %d" % (number, len(value), width))
    return value.hex().upper().encode("ascii")


def program_file(model, f):
    no = f["no"]
    if model["lower_case"]:
        header = b'"h","%s","V1.00"' % model["name"].encode()
        file_line = b'"f","FILE%03d","%s"' % (no, f["title"].encode())
    else:
        header = b'"H","%s","V1.00"' % model["name"].encode()
        file_line = b'"F","FILE%03d","%s"' % (no, f["title"].encode())
    lines = [b'"C","n:P0%03d:"' % no, header, file_line]
    width = f.get("number_width", 4)
    for i, record in enumerate(f["records"], start=1):
        parts = [b"%0*d" % (width, i)]
        for field, value in zip(f["fields"], record):
            parts.append(b'"' + field_value(field, value) + b'"')
        lines.append(b",".join(parts))
    return CRLF.join(lines) + CRLF


def definition_file(model):
    out = []
    w = out.append
    w("; Definition file of model %s (%s side)." % (model["name"], "register" if model["side"] == "REG" else "order-entry"))
    w("; Format: data/models/README.md. Written by data/tools/make_sample.py.")
    w("")
    w("[Model]")
    w("Name = %s" % model["name"])
    w("Side = %s" % model["side"])
    w("Title = %s" % model["title"])
    w("; The Windows code page of the model's texts: the system's ANSI code page")
    w("; while one of its stores is active.")
    w("CodePage = %d" % model["code_page"])
    w("")
    w("[Converter]")
    w("; The converter's working folder; set only for the length of one conversion.")
    w("FOLDER_AUTOPGM =")
    w("")
    w("[ProgramFiles]")
    w("List = %s" % ", ".join(str(f["no"]) for f in model["files"]))
    w("")
    w("[Archive]")
    w("List = %s" % ", ".join(map(str, model["archive"])))
    w("")
    w("[Import]")
    w("List = %s" % ", ".join(map(str, model["imports"])))
    w("")
    w("[Export]")
    w("; 92 is the data integration format.")
    w("List = %s" % ", ".join(map(str, model["exports"])))
    if model["logos"]:
        w("")
        w("[Logos]")
        w("; The last logo is the thermal POP logo.")
        w("List = %s" % ", ".join(map(str, model["logos"])))
    for f in model["files"]:
        w("")
        w("[FILE%03d]" % f["no"])
        w("Title = %s" % f["title"])
        w("DataFile = %d" % (1 if f.get("data_file") else 0))
        w("Convert = %d" % (1 if f.get("convert") else 0))
        for k, (number, width, kind, base) in enumerate(f["fields"], start=1):
            w("Field%d = %d, %d, %s%s" % (k, number, width, kind, ", base" if base else ""))
    w("")
    w("[Items]")
    w("; <file>.<item> = record, field, offset, length, kind, digits [, values]")
    for key, record, field, offset, length, kind, digits, values in model["items"]:
        w("%s = %d, %d, %d, %d, %s, %d%s" % (key, record, field, offset, length, kind, digits,
                                            ", " + values if values else ""))
    return ("\r\n".join(out) + "\r\n").encode("ascii")


def bitmap(width, height, pattern):
    """A 1-bit-per-pixel Windows bitmap; pattern(x, y) gives 1 for black."""
    row_bytes = ((width + 31) // 32) * 4
    pixels = bytearray()
    for y in range(height - 1, -1, -1):  # bottom-up rows
        row = bytearray(row_bytes)
        for x in range(width):
            if not pattern(x, y):  # palette entry 1 is white
                row[x // 8] |= 0x80 >> (x % 8)
        pixels += row
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(pixels), 2835, 2835, 2, 2)
    return header + info + palette + bytes(pixels)


LOGOS = {
    # Receipt header logo: a frame with a diagonal band.
    1: (96, 24, lambda x, y: x in (0, 95) or y in (0, 23) or abs((x // 4) - y) < 2),
    # Receipt footer logo: stripes.
    2: (96, 16, lambda x, y: (x // 8) % 2 == 0 and 2 < y < 13),
    # Thermal POP logo: a larger checkered block.
    3: (128, 48, lambda x, y: ((x // 16) + (y // 16)) % 2 == 0),
}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_model(model):
    side = model["side"]
    base = os.path.join(ROOT, side, model["name"])
    write(os.path.join(base, model["name"] + ".ini"), definition_file(model))
    for f in model["files"]:
        write(os.path.join(base, "DEFAULT", "FILE%03dP.TXT" % f["no"]), program_file(model, f))
    for no in model["logos"]:
        width, height, pattern = LOGOS[no]
        write(os.path.join(base, "LOGO", "FILE%04d.%03d" % (no, no)), bitmap(width, height, pattern))


def main():
    latin = lambda s: s
    arabic = lambda s: s.encode("cp1256")
    models = [
        register_model("DEMO-REG", ENGLISH_PLU, ENGLISH_DEPT, latin, False),
        register_model("DEMO-REG-AR", ARABIC_PLU, ARABIC_DEPT, arabic, True),
        oes_model(),
    ]
    for model in models:
        write_model(model)
    return 0


if __name__ == "__main__":
    sys.exit(main())
