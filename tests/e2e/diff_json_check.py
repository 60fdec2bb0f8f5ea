#!/usr/bin/env python3
"""kestrin-cli diff --format json read back by Python's json module.

    diff_json_check.py KESTRIN_CLI SAMPLE_DIR WORK_DIR

Makes an edited copy of the sample container (a changed field, a grown
table, a dropped piece, changed bytes of a piece without a category table),
compares it with the original, and checks the document against the edits
made here, read independently of the program.
"""
import json
import os
import shutil
import struct
import subprocess
import sys

cli, sample, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def read_pieces(path):
    data = open(path, "rb").read()
    count = struct.unpack_from("<h", data, 6)[0] // 2
    pieces = []
    for i in range(1, count + 1):
        offset, length = struct.unpack_from("<II", data, 8 * i)
        pieces.append(bytearray(data[offset:offset + length]))
    return pieces


def write_container(path, pieces):
    head = bytearray(b"GTDTl\0" + struct.pack("<h", 2 * len(pieces)))
    offset = 8 + 8 * len(pieces)
    for p in pieces:
        head += struct.pack("<II", offset, len(p))
        offset += len(p)
    with open(path, "wb") as f:
        f.write(bytes(head) + b"".join(bytes(p) for p in pieces))


def diff(old, new, *more):
    run = subprocess.run([cli, "diff", old, new, "--settings", os.path.join(sample, "Kestrin.ini"),
                          "--format", "json", *more], capture_output=True, timeout=60)
    return run.returncode, run.stdout, run.stderr


original = os.path.join(sample, "gtmode_data.dat")
pieces = read_pieces(original)

# Identical versions: no pieces, a summary without differences.
code, out, err = diff(original, original)
check(code == 0, "identical: exit 0, got %d %r" % (code, err))
doc = json.loads(out)
check(doc["pieces"] == [], "identical: no pieces listed")
check(doc["summary"]["pieces_identical"] == 31 and doc["summary"]["differences"] is False,
      "identical: summary %r" % doc["summary"])

# Edits. Suspension (19, 38 words per row): fSR.1 of row 2 (byte 31, tenths).
susp = pieces[18]
row_bytes = 2 * 38
old_fsr = susp[2 * row_bytes + 31]
susp[2 * row_bytes + 31] = (old_fsr + 3) % 256
# Engine (7, 28 words): Pwr of row 1 (word at 46, ps).
engine = pieces[6]
old_pwr = struct.unpack_from("<H", engine, 56 + 46)[0]
struct.pack_into("<H", engine, 56 + 46, old_pwr + 10)
# Weight reduction (5, 6 words): one row more.
pieces[4] += bytes([0x66, 0x05, 1, 0, 0x10, 0x27, 0, 0, 0, 0, 0, 0])
# Piece 26 (no category table, 12 words): byte 5 of row 1.
other = pieces[25]
old_word = other[24 + 4:24 + 6].hex().upper()
other[24 + 5] ^= 0xFF
new_word = other[24 + 4:24 + 6].hex().upper()
# Piece 31 dropped.
dropped = len(pieces[30])
del pieces[30]
edited = os.path.join(work, "edited.dat")
write_container(edited, pieces)

code, out, err = diff(original, edited)
check(code == 1, "edited: exit 1, got %d %r" % (code, err))
doc = json.loads(out)
by_number = {p["piece"]: p for p in doc["pieces"]}
check(sorted(by_number) == [5, 7, 19, 26, 31], "edited: pieces listed %r" % sorted(by_number))

p = by_number[19]
check(p["table"] == "susp" and p["presence"] == "both" and p["row_length"] == 38, "susp head %r" % p)
check(p["first_difference"] == 2 * row_bytes + 31 and p["bytes_differing"] == 1, "susp bytes %r" % p)
rows = p["rows"]
check(len(rows) == 1 and rows[0]["row"] == "0002" and rows[0]["status"] == "changed", "susp rows %r" % rows)
change = rows[0]["changes"]
check(change == [{"field": "fSR.1", "old": round(old_fsr * 0.1, 1), "new": round(((old_fsr + 3) % 256) * 0.1, 1)}],
      "susp change %r" % change)
check(isinstance(rows[0]["code"], str) and len(rows[0]["code"]) == 9, "susp code %r" % rows[0].get("code"))

p = by_number[7]
fields = {c["field"]: (c["old"], c["new"]) for c in p["rows"][0]["changes"]}
check(p["rows"][0]["row"] == "0001", "engine row %r" % p["rows"][0])
check(fields.get("Pwr") == (old_pwr, old_pwr + 10), "engine Pwr %r" % fields)
check("hp" in fields and all(isinstance(v, int) for v in fields["hp"]), "engine hp %r" % fields)

p = by_number[5]
rows = p["rows"]
check(len(rows) == 1 and rows[0]["status"] == "only_in_new", "wr rows %r" % rows)
values = rows[0].get("values", {})
check(values.get("word0") == "0566" and values.get("word1") == "0001", "wr values %r" % values)
check(values.get("value") == 10.0, "wr value 10000 thousandths: %r" % values.get("value"))
check(p["rows_only_in_new"] == 1, "wr counts %r" % p)

p = by_number[26]
check("table" not in p, "piece 26 has no table")
check(p["rows"] == [{"row": "0001", "status": "changed", "changes": [{"word": 2, "old": old_word, "new": new_word}]}],
      "piece 26 rows %r" % p["rows"])

p = by_number[31]
check(p == {"piece": 31, "table": "base", "presence": "only_in_old", "old_length": dropped, "new_length": 0},
      "piece 31 %r" % p)

s = doc["summary"]
check((s["pieces_compared"], s["pieces_identical"], s["pieces_differing"], s["pieces_only_in_old"],
       s["pieces_only_in_new"]) == (30, 26, 4, 1, 0), "summary pieces %r" % s)
check((s["rows_changed"], s["rows_only_in_new"], s["words_changed"]) == (3, 1, 1), "summary rows %r" % s)
check(s["differences"] is True, "summary differences")

# Names with string lists, 8-bit characters read as Latin-1: name1 of engine
# row 1 points at a line that only the new list has.
lists = os.path.join(work, "lists")
os.makedirs(lists)
subprocess.run([cli, "strings", os.path.join(sample, "jpn_unistrdb.dat"), "--out", lists], check=True)
old_list = os.path.join(lists, "jpn_unistrdb.dat.txt")
new_list = os.path.join(lists, "new.txt")
text = open(old_list, "rb").read()
open(new_list, "wb").write(text + b"Tr\xe9ma V6\r\n")
lines = text.split(b"\r\n")[:-1]
pieces = read_pieces(original)
old_index = struct.unpack_from("<H", pieces[6], 56 + 4)[0]
struct.pack_into("<H", pieces[6], 56 + 4, len(lines))
renamed = os.path.join(work, "renamed.dat")
write_container(renamed, pieces)
code, out, err = diff(original, renamed, "--strings", old_list, new_list)
check(code == 1, "renamed: exit 1, got %d %r" % (code, err))
doc = json.loads(out.decode("utf-8"))
row = doc["pieces"][0]["rows"][0]
fields = {c["field"]: (c["old"], c["new"]) for c in row["changes"]}
old_name = lines[old_index].decode("latin-1").strip()
check(fields.get("name1") == (old_name, "Tr\u00e9ma V6"), "renamed: name1 %r" % fields)
check(fields.get("name1.idx") == (old_index, len(lines)), "renamed: name1.idx %r" % fields)
check(row.get("names", "").startswith("Tr\u00e9ma V6"), "renamed: the row's names %r" % row.get("names"))

# Bad input: exit 2, the message on stderr, nothing on standard output.
code, out, err = diff(original, os.path.join(work, "missing"))
check(code == 2 and out == b"" and err.decode().endswith(" - File Open Error\n"), "missing: %d %r %r" % (code, out, err))

sys.exit(1 if failures else 0)
