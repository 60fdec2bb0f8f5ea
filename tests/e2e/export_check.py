#!/usr/bin/env python3
"""Reads kestrin-cli's exported tables back with Python's own csv and json
modules and checks them against the construct text files of the same splits:

    export_check.py CONSTRUCT_DIR CSV_DIR JSON_DIR [FIELDS_MD]

Every category's CSV and JSON file holds one row per text line, the same
fields in the same order with unique names, the same values in both formats,
and the values the text line shows, in the line's order. With FIELDS_MD (the
field reference), every field listed there is present in the export.
"""
import csv
import json
import os
import re
import sys

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def text_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    if data and not data.endswith(b"\r\n"):
        fail(path + ": last line without CR LF")
    return [line.decode("latin-1") for line in data.split(b"\r\n")[:-1]]


def read_csv(path):
    with open(path, "rb") as f:
        raw = f.read()
    if raw.startswith(b"\xef\xbb\xbf"):
        fail(path + ": starts with a byte order mark")
    if not raw.endswith(b"\r\n") or raw.count(b"\n") != raw.count(b"\r\n"):
        fail(path + ": every line must end in CR LF")
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f, strict=True))


def hidden(fields, i):
    """A stored field shown only through the derived field right before it."""
    return i > 0 and fields[i - 1].get("source") == fields[i]["name"]


def find_value(line, text, shown, start):
    """The end of the first occurrence of the value text at or after start
    that isn't part of a longer number (a decimal may have zeros in front, as
    in "type 03"; hexadecimal digits may follow others, as in "ofs5: 3C2080");
    -1 when there is none."""
    if re.fullmatch(r"-?[0-9A-F.]+", text) is None:
        pos = line.find(text, start)
        return -1 if pos < 0 else pos + len(text)
    body = re.escape(text)
    if shown == "decimal":
        body = ("-" if text.startswith("-") else "") + "0*" + re.escape(text.lstrip("-"))
    elif shown == "hex":
        # Hexadecimal columns may stand side by side without a blank.
        pos = line.find(text, start)
        return -1 if pos < 0 else pos + len(text)
    m = re.compile(r"(?<![0-9A-F.])" + body + r"(?![0-9A-F.])").search(line, start)
    return m.end() if m else -1


def check_table(name, construct_dir, csv_dir, json_dir, reference):
    base = name[: -len(".txt")]
    lines = text_lines(os.path.join(construct_dir, name))
    table = read_csv(os.path.join(csv_dir, base + ".csv"))
    with open(os.path.join(json_dir, base + ".json"), encoding="utf-8") as f:
        doc = json.load(f)
    fields = doc["fields"]
    names = [f["name"] for f in fields]
    where = base
    if table[0] != names:
        fail(f"{where}: CSV header {table[0]} differs from the JSON field list {names}")
    if len(set(names)) != len(names):
        fail(f"{where}: field names repeat: {names}")
    for n in names:
        if not re.fullmatch(r"[!#-+\--~]+", n):
            fail(f"{where}: field name {n!r} needs quoting")
    if doc["table"] != base.lstrip("_"):
        fail(f"{where}: table {doc['table']}")
    if reference is not None:
        for n in reference.get(doc["table"], []):
            if n not in names:
                fail(f"{where}: field {n} of the reference is missing")
        if sorted(reference.get(doc["table"], [])) != sorted(names):
            fail(f"{where}: the reference lists {reference.get(doc['table'])}, the export {names}")
    rows = table[1:]
    if len(rows) != len(lines) or len(doc["rows"]) != len(lines):
        fail(f"{where}: {len(lines)} text lines, {len(rows)} CSV rows, {len(doc['rows'])} JSON rows")
        return
    for r, (line, cells, obj) in enumerate(zip(lines, rows, doc["rows"])):
        if len(cells) != len(names) or list(obj.keys()) != names:
            fail(f"{where} row {r}: {len(cells)} cells, keys {list(obj.keys())}")
            return
        values = dict(zip(names, cells))
        # The same value in both formats: numbers as JSON numbers, the rest as strings.
        for field, cell in zip(fields, cells):
            v = obj[field["name"]]
            if isinstance(v, str):
                ok = v == cell and field["shown"] in ("rownumber", "hex", "name", "displacement")
            else:
                ok = not isinstance(v, bool) and float(cell) == v
                if ok and field["shown"] == "scaled":
                    ok = len(cell.partition(".")[2]) == field["decimals"]
            if not ok:
                fail(f"{where} row {r} {field['name']}: CSV {cell!r}, JSON {v!r}")
        if values["row"] != "%04X" % r:
            fail(f"{where} row {r}: row {values['row']}")
        # The line's leading columns.
        tokens = line.split()
        lead = [values["word0"], values["word1"]]
        if base != "__base":
            lead.insert(0, values["row"])
        if "value" in values:
            lead.append(values["value"])
        if tokens[: len(lead)] != lead:
            fail(f"{where} row {r}: line begins {tokens[:len(lead)]}, export {lead}")
        # Every value the line shows, in the line's order.
        pos = 0
        for i, field in enumerate(fields):
            text = values[field["name"]]
            if hidden(fields, i) or field["shown"] == "rownumber":
                continue
            if field["shown"] == "mark":
                if ("[R]" in line) != (text == "1"):
                    fail(f"{where} row {r}: mark {text} on {line!r}")
                continue
            if text == "":
                continue
            end = find_value(line, text, field["shown"], pos)
            if end < 0 and field["shown"] == "decimal" and text == "0":
                continue  # columns that show blanks for 0
            if end < 0:
                fail(f"{where} row {r}: {field['name']}={text!r} not found after column {pos} of {line!r}")
                break
            pos = end
    return len(lines)


def read_reference(path):
    """Table name -> field names, from the field reference's tables."""
    reference = {}
    table = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^## .*`_*([A-Za-z]+)\.txt`", line)
            if m:
                table = m.group(1)
                reference[table] = []
                continue
            m = re.match(r"^\| `([^`]+)` \|", line)
            if m and table is not None:
                reference[table].append(m.group(1))
    return reference


def main():
    construct_dir, csv_dir, json_dir = sys.argv[1:4]
    reference = read_reference(sys.argv[4]) if len(sys.argv) > 4 else None
    if reference is not None and len(reference) != 26:
        fail(f"the field reference lists {len(reference)} tables, not 26")
    names = sorted(n for n in os.listdir(construct_dir) if n.startswith("_") and n.endswith(".txt"))
    if len(names) != 26:
        fail(f"{len(names)} category text files, not 26")
    total = 0
    for name in names:
        total += check_table(name, construct_dir, csv_dir, json_dir, reference) or 0
    if sorted(os.listdir(csv_dir)) != sorted(n[:-4] + ".csv" for n in names):
        fail(f"CSV folder holds {sorted(os.listdir(csv_dir))}")
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    print(f"export check: {len(names)} tables, {total} rows read back from CSV and JSON")
    return 0


if __name__ == "__main__":
    sys.exit(main())
