#!/usr/bin/python3
"""The exported workbook read, edited and saved by openpyxl, and imported
back by kestrin-cli:

    workbook_check.py KESTRIN_CLI SETTINGS WORK

WORK holds what workbook_chain.sh made of the sample: the splits (split/),
the string list (strings/), the tables as CSV (csv/) and JSON (json/) and
the workbook (xlsx/*.xlsx). Checks:

  - the workbook as openpyxl reads it: one sheet per table and the sheet
    "kestrin"; each sheet's header row is the CSV header, its values are the
    CSV values (numbers as number cells whose format shows the CSV's
    decimals, codes, names and texts as text cells formatted as text);
    header notes, data validation of every stored number column, frozen
    header, autofilter; the "kestrin" sheet's records;
  - imports of workbooks that openpyxl saved: untouched (every split stays
    byte for byte), one number changed to a value with float noise (exactly
    that field's bytes in that split change), every code a spreadsheet
    would turn into a number turned into it (taken, noted per column,
    nothing changes), and the edits import refuses (message, exit status 1,
    no split changed), rows deleted, inserted or sorted among them (one
    problem each).

Run it with Debian's python3, which has python3-openpyxl.
"""
import csv
import datetime
import json
import os
import re
import shutil
import subprocess
import sys

try:
    import openpyxl
    from openpyxl.utils import get_column_letter
except ImportError:
    print("FAIL: %s has no openpyxl: install the office group (bash scripts/deps.sh office) "
          "and run this with /usr/bin/python3" % sys.executable)
    sys.exit(1)

failures = []

# How the JSON export's "shown" tells a column's cells: number cells, or
# text cells (formatted as text).
NUMBER_SHOWN = {"decimal", "scaled", "horsepower", "relative", "mark"}
TEXT_SHOWN = {"rownumber", "hex", "name", "displacement"}
CODE_SHOWN = {"rownumber", "hex"}
WIDTH_BYTES = {"byte": 1, "word": 2, "int32": 4}
# A code that a spreadsheet reads as a number: digits, or digits, E and digits.
SPREADSHEET_NUMBER = re.compile(r"[0-9]+(?:[Ee][0-9]+)?")


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


class Tables:
    """The sample's tables as the CSV and JSON exports give them, by table name."""

    def __init__(self, work):
        self.fields = {}    # table -> the JSON field list
        self.split = {}     # table -> split number
        self.row_length = {}
        self.csv = {}       # table -> rows of the CSV file, the header first
        json_dir = os.path.join(work, "json")
        for name in sorted(os.listdir(json_dir)):
            with open(os.path.join(json_dir, name), encoding="utf-8") as f:
                doc = json.load(f)
            table = doc["table"]
            self.fields[table] = doc["fields"]
            self.split[table] = doc["split"]
            self.row_length[table] = doc["row_length"]
            with open(os.path.join(work, "csv", name[: -len(".json")] + ".csv"), newline="",
                      encoding="utf-8") as f:
                self.csv[table] = list(csv.reader(f, strict=True))

    def field(self, table, name):
        return next(f for f in self.fields[table] if f["name"] == name)

    def column(self, table, name):
        """The column letter of a field."""
        return get_column_letter(self.csv[table][0].index(name) + 1)


def decimals_of(number_format):
    """The decimals a number format shows ("0.000" -> 3), or None for any other format."""
    m = re.fullmatch(r"0(?:\.(0+))?", number_format)
    return None if m is None else len(m.group(1) or "")


# --- The workbook as openpyxl reads it ----------------------------------------

def check_sheet(ws, tables, panes):
    table = ws.title
    rows = tables.csv[table]
    header, values = rows[0], rows[1:]
    fields = {f["name"]: f for f in tables.fields[table]}
    last_column = get_column_letter(len(header))
    last_row = len(values) + 1
    where = "sheet " + table

    sheet_header = [c.value for c in ws[1]]
    if sheet_header != header:
        fail(f"{where}: header {sheet_header}, CSV header {header}")
        return
    if ws.max_row != last_row or ws.max_column != len(header):
        fail(f"{where}: {ws.max_row} rows and {ws.max_column} columns, the CSV {last_row} and {len(header)}")
    for cell in ws[1]:
        if cell.comment is None or not cell.comment.text.startswith(cell.value + ":"):
            fail(f"{where}!{cell.coordinate}: header note {cell.comment.text if cell.comment else None!r}")
    if panes and ws.freeze_panes != "A2":
        fail(f"{where}: panes frozen at {ws.freeze_panes}, not A2")
    if ws.auto_filter.ref != f"A1:{last_column}{last_row}":
        fail(f"{where}: autofilter {ws.auto_filter.ref}, not A1:{last_column}{last_row}")

    # Every value as the CSV shows it, in the cell type the field's kind gives.
    for r, line in enumerate(values, start=2):
        for c, (name, text) in enumerate(zip(header, line), start=1):
            cell = ws.cell(r, c)
            shown = fields[name]["shown"]
            v = cell.value
            if text == "":
                ok = v is None or v == ""
            elif shown in NUMBER_SHOWN:
                n = decimals_of(cell.number_format)
                ok = (isinstance(v, (int, float)) and not isinstance(v, bool) and n is not None
                      and format(v, f".{n}f") == text)
            else:
                ok = isinstance(v, str) and v == text and cell.number_format == "@"
            if not ok:
                fail(f"{where}!{cell.coordinate} ({name}, {shown}): {v!r} in format "
                     f"{cell.number_format!r}, the CSV shows {text!r}")

    # Validation of every stored number column, over all its rows, that its
    # values pass; none on other columns.
    validations = list(ws.data_validations.dataValidation)
    for c, name in enumerate(header, start=1):
        field = fields[name]
        letter = get_column_letter(c)
        covering = [dv for dv in validations if f"{letter}2" in dv.sqref]
        stored_number = not field["derived"] and field["shown"] in NUMBER_SHOWN
        if not stored_number:
            if covering:
                fail(f"{where}: column {letter} ({name}, {field['shown']}) has data validation")
            continue
        if len(covering) != 1:
            fail(f"{where}: column {letter} ({name}) has {len(covering)} data validations, not 1")
            continue
        dv = covering[0]
        missing = [r for r in range(2, last_row + 1) if f"{letter}{r}" not in dv.sqref]
        if missing:
            fail(f"{where}: the validation of column {letter} ({name}) leaves out rows {missing}")
        # Whole units: a whole number between the bounds. Decimals or a step
        # of more than one unit: a formula that checks bounds and step.
        step = field.get("scale") if field["shown"] == "scaled" else field.get("factor", 1)
        stepped = field["shown"] == "scaled" or step != 1
        kind = "custom" if stepped else "whole"
        if dv.type != kind:
            fail(f"{where}: column {letter} ({name}) validated as {dv.type}, not {kind}")
            continue
        if stepped:
            m = re.fullmatch(r"AND\(ISNUMBER\((\w+)\),\1>=(-?[\d.]+),\1<=(-?[\d.]+),ABS\(\1\*([\d.]+)-ROUND\(\1\*\4,0\)\)<([\d.E-]+)\)",
                             (dv.formula1 or "").lstrip("="))
            if not m or m.group(1) != f"{letter}2":
                fail(f"{where}: column {letter} ({name}): validation formula {dv.formula1!r}")
                continue
            low, high, per_unit = float(m.group(2)), float(m.group(3)), float(m.group(4))
            if abs(per_unit * step - 1) > 1e-9:
                fail(f"{where}: column {letter} ({name}): the formula's steps ({per_unit} per unit) aren't the field's ({step})")
        else:
            try:
                low, high = float(dv.formula1), float(dv.formula2)
            except (TypeError, ValueError):
                fail(f"{where}: column {letter} ({name}): validation bounds {dv.formula1!r}, {dv.formula2!r}")
                continue
            if dv.operator not in (None, "between"):
                fail(f"{where}: column {letter} ({name}): validation {dv.operator} {low} {high}")
            per_unit = 1
        if not low < high:
            fail(f"{where}: column {letter} ({name}): validation bounds {low} {high}")
        for r in range(2, last_row + 1):
            v = ws.cell(r, c).value
            if isinstance(v, (int, float)):
                on_step = abs(v * per_unit - round(v * per_unit)) < 1e-6
                if not low <= v <= high or not on_step:
                    fail(f"{where}!{letter}{r} ({name}): {v} fails its own validation ({low} to {high}, {per_unit} steps per unit)")
    return len(values)


def check_info_sheet(ws, tables, sheet_order, version):
    """The sheet "kestrin": a record per table (name, split, row length,
    rows) in sheet order, and the program's version."""
    records = list(ws.iter_rows(values_only=True))
    if list(records[0]) != ["table", "split", "row_length", "rows"]:
        fail(f"sheet kestrin: header {records[0]}")
    for i, table in enumerate(sheet_order, start=1):
        expected = (table, tables.split[table], tables.row_length[table], len(tables.csv[table]) - 1)
        if i >= len(records) or tuple(records[i][:4]) != expected:
            fail(f"sheet kestrin row {i + 1}: {records[i] if i < len(records) else None}, not {expected}")
    found = [r[1] for r in records if r[0] == "version"]
    if found != [version]:
        fail(f"sheet kestrin: version {found}, the program says {version}")


def check_workbook(path, tables, version, panes=True):
    """Checks the workbook's sheets; panes: whether the header must be
    frozen (LibreOffice saves no view settings headless)."""
    wb = openpyxl.load_workbook(path)
    order = [ws.title for ws in wb.worksheets]
    if sorted(order) != sorted(list(tables.csv) + ["kestrin"]) or order[-1] != "kestrin":
        fail(f"{path}: sheets {order}: not one per table ({len(tables.csv)}) and kestrin last")
        return 0
    rows = 0
    for ws in wb.worksheets[:-1]:
        rows += check_sheet(ws, tables, panes) or 0
    check_info_sheet(wb["kestrin"], tables, order[:-1], version)
    return rows


# --- Imports of edited workbooks ----------------------------------------------

def snapshot(folder):
    """Every file of a folder: name -> bytes."""
    out = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            out[name] = f.read()
    return out


def differences(before, after):
    """The files that differ, cmp-style: name -> changed byte offsets (or a
    note when a file came or went or changed its length)."""
    out = {}
    for name in sorted(set(before) | set(after)):
        old, new = before.get(name), after.get(name)
        if old == new:
            continue
        if old is None or new is None:
            out[name] = "only " + ("after" if old is None else "before") + " the import"
        elif len(old) != len(new):
            out[name] = f"{len(old)} bytes before, {len(new)} after"
        else:
            out[name] = [i for i in range(len(old)) if old[i] != new[i]]
    return out


def describe(diffs):
    parts = []
    for name, d in diffs.items():
        if isinstance(d, str):
            parts.append(f"{name}: {d}")
        else:
            parts.append(f"{name}: {len(d)} bytes differ, first at {d[:8]}")
    return "; ".join(parts) or "no file differs"


class Importer:
    def __init__(self, cli, settings, work):
        self.cli, self.settings, self.work = cli, settings, work
        self.splits = os.path.join(work, "split")
        self.strings = os.path.join(work, "strings", "jpn_unistrdb.dat.txt")
        self.original = snapshot(self.splits)

    def run(self, case, workbook):
        """Imports the workbook into a fresh copy of the splits: (exit
        status, output lines, differences from the original splits)."""
        folder = os.path.join(self.work, "cases", case, "split")
        shutil.rmtree(os.path.dirname(folder), ignore_errors=True)
        shutil.copytree(self.splits, folder)
        # A list of the case's own: an edited name goes into it.
        self.case_strings = os.path.join(self.work, "cases", case, "jpn_unistrdb.dat.txt")
        shutil.copy(self.strings, self.case_strings)
        p = subprocess.run([self.cli, "import", workbook, "--splits", folder, "--strings", self.case_strings,
                            "--settings", self.settings],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        output = p.stdout.decode("utf-8", "replace")
        return p.returncode, output.splitlines(), differences(self.original, snapshot(folder))


def save_edited(wb, edits, path):
    """Saves the workbook with the edits [(sheet, cell, value)], then puts
    the cells back as they were (value and number format: openpyxl gives a
    cell that takes a date a date format)."""
    kept = []
    for sheet, ref, value in edits:
        cell = wb[sheet][ref]
        kept.append((cell, cell.value, cell.number_format))
        cell.value = value
    wb.save(path)
    for cell, value, number_format in reversed(kept):
        cell.value = value
        cell.number_format = number_format


def table_lines(lines, path):
    """The import's line per sheet: sheet -> values changed."""
    out = {}
    for line in lines:
        m = re.fullmatch(re.escape(path) + r":(\w+): \d+ rows into .*, (\d+) values? changed", line)
        if m:
            out[m.group(1)] = int(m.group(2))
    return out


def check_taken(case, importer, path, tables, changed_sheet=None):
    """Imports a workbook that must be taken: exit 0, a line per table, no
    value changed but in changed_sheet (one there), the closing line.
    Returns the other lines (notes) and the splits' differences."""
    status, lines, diffs = importer.run(case, path)
    changes = table_lines(lines, path)
    expected = {t: int(t == changed_sheet) for t in tables.csv}
    closing = f"import: wrote {len(tables.csv)} tables into the splits in "
    if status != 0 or changes != expected or not lines or not lines[-1].startswith(closing):
        fail(f"{case}: exit status {status}, values changed per sheet {changes}, expected {expected}; "
             f"import said:\n  " + "\n  ".join(lines))
    # The change list (as diff shows it) runs from its first piece to its
    # totals; the notes are the other lines.
    body = lines[:-1]
    start = next((i for i, line in enumerate(body) if line.startswith(("piece ", "string "))), len(body))
    end = next((i + 1 for i, line in enumerate(body) if line.startswith("rows: ")), start)
    notes = [line for line in body[:start] + body[end:]
             if not re.fullmatch(re.escape(path) + r":\w+: \d+ rows into .*", line)]
    if changed_sheet is None and start != len(body):
        fail(f"{case}: a change list where nothing changed: {body[start:end]}")
    if changed_sheet is not None and not any(line.startswith(f"piece %02d {changed_sheet}:" % tables.split[changed_sheet])
                                             for line in body[start:end]):
        fail(f"{case}: the change list doesn't show the changed sheet {changed_sheet}: {body[start:end]}")
    return notes, diffs


def check_untouched(source, wb, importer, tables, folder):
    """The workbook as exported, and as openpyxl saves it untouched: every
    split stays byte for byte, nothing to note."""
    saved = os.path.join(folder, "untouched.xlsx")
    wb.save(saved)
    for case, path in (("exported", source), ("untouched", saved)):
        notes, diffs = check_taken(case, importer, path, tables)
        if diffs or notes:
            fail(f"{case}: the splits changed: {describe(diffs)}; notes {notes}")


def noisy_edit(tables, wb, sheet, name):
    """A row and a new value of a scaled field, one step or more from the
    old one, computed so that it carries float noise (as 0.1 + 0.2 does):
    (row index, new value, new stored value)."""
    field = tables.field(sheet, name)
    ws = wb[sheet]
    column = tables.csv[sheet][0].index(name) + 1
    width = WIDTH_BYTES[field["width"]]
    for r in range(2, ws.max_row + 1):
        old = ws.cell(r, column).value
        for steps in range(1, 40):
            # openpyxl writes 16 significant digits: the noise must show in them.
            new = float("%.16g" % (old + steps * field["scale"]))
            if round(new, field["decimals"]) == new:
                continue  # no noise
            stored = round(new / field["scale"] + field["bias"])
            if 0 <= stored < 256 ** width // 2:  # fits the field, signed or not
                return r - 2, new, stored
    return None


def check_noisy_edit(wb, importer, tables, folder):
    """One scaled number changed to a value with float noise: exactly that
    field's bytes in that split change, to the new value."""
    sheet, name = "engine", "Trq"
    field = tables.field(sheet, name)
    found = noisy_edit(tables, wb, sheet, name)
    if found is None:
        fail(f"no value of {sheet} {name} gives float noise one step or more away")
        return
    row, new, stored = found
    cell = f"{tables.column(sheet, name)}{row + 2}"
    path = os.path.join(folder, "noise.xlsx")
    save_edited(wb, [(sheet, cell, new)], path)
    check = openpyxl.load_workbook(path)[sheet][cell].value
    if check != new or repr(new) == format(new, f".{field['decimals']}f"):
        fail(f"noise: openpyxl saved {check!r} for {new!r}: no float noise to read")
    notes, diffs = check_taken("noise", importer, path, tables, changed_sheet=sheet)
    if notes:
        fail(f"noise: notes {notes}")
    split_name = "%02d.d" % tables.split[sheet]
    start = row * tables.row_length[sheet] * 2 + field["offset"]
    width = WIDTH_BYTES[field["width"]]
    if list(diffs) != [split_name] or isinstance(diffs[split_name], str) or \
            not set(diffs[split_name]) <= set(range(start, start + width)):
        fail(f"noise: {sheet}!{cell} = {new!r} changed {describe(diffs)}; "
             f"expected bytes {start} to {start + width - 1} of {split_name} only")
        return
    with open(os.path.join(importer.work, "cases", "noise", "split", split_name), "rb") as f:
        data = f.read()
    got = int.from_bytes(data[start:start + width], "little")
    if got != stored:
        fail(f"noise: {split_name} holds {got} at byte {start}, expected {stored} for {new!r}")
    print(f"noise: {sheet}!{cell} ({name}) = {new!r} changed bytes {diffs[split_name]} of {split_name} "
          f"to {stored}")


def check_codes_as_numbers(wb, importer, tables, folder):
    """Every code (row numbers too) that a spreadsheet reads as a number,
    turned into that number, as a spreadsheet would (0704 -> 704, 0E00 ->
    0): taken as the code it was, nothing changes, and a note per column
    counts them."""
    edits, counts = [], {}
    for table in tables.csv:
        header = tables.csv[table][0]
        for c, name in enumerate(header):
            if tables.field(table, name)["shown"] not in CODE_SHOWN:
                continue
            letter = get_column_letter(c + 1)
            for r, line in enumerate(tables.csv[table][1:], start=2):
                code = line[c]
                if SPREADSHEET_NUMBER.fullmatch(code):
                    number = float(code)
                    edits.append((table, f"{letter}{r}", int(number) if number.is_integer() else number))
                    counts[(table, letter, name)] = counts.get((table, letter, name), 0) + 1
    for wanted in [("drivetr", "B2", 0), ("engine", "L2", 704)]:  # 0E00, 0704
        if wanted not in edits:
            fail(f"codes: the sample no longer has {wanted[0]}!{wanted[1]} as a code a spreadsheet makes "
                 f"{wanted[2]} of")
    path = os.path.join(folder, "codes.xlsx")
    save_edited(wb, edits, path)
    notes, diffs = check_taken("codes", importer, path, tables)
    if diffs:
        fail(f"codes: the splits changed: {describe(diffs)}")
    notes = sorted(notes)
    expected = sorted(f"{path}:{t}!{letter}: {n} {'code' if n == 1 else 'codes'} that a spreadsheet had "
                      f"turned into numbers taken as the codes they were ({name})"
                      for (t, letter, name), n in counts.items())
    if notes != expected:
        missing = sorted(set(expected) - set(notes))[:5]
        extra = sorted(set(notes) - set(expected))[:5]
        fail(f"codes: the notes differ: missing {missing}, unexpected {extra}")
    print(f"codes: {len(edits)} codes in {len(counts)} columns turned into numbers, all taken")


def check_renamed_name(wb, importer, tables, folder):
    """A car's second name edited in the sheet base: the splits stay as
    they were, the string list gets the new text in that line only, and the
    change list shows the string with its row."""
    ws = wb["base"]
    header = [c.value for c in ws[1]]
    name, idx = header.index("name2"), header.index("name2.idx")
    shown = {}
    for row in ws.iter_rows(min_row=2, values_only=True):
        shown[row[idx]] = shown.get(row[idx], 0) + 1
    r = next(i for i, row in enumerate(ws.iter_rows(min_row=2, values_only=True), start=2) if shown[row[idx]] == 1)
    old, string = ws.cell(row=r, column=name + 1).value, int(ws.cell(row=r, column=idx + 1).value)
    new = old + " Stradale"  # ASCII: the text change list shows the list's own bytes
    path = os.path.join(folder, "renamed.xlsx")
    save_edited(wb, [("base", f"{tables.column('base', 'name2')}{r}", new)], path)
    with open(importer.strings, "rb") as f:
        before = f.read().split(b"\r\n")
    status, lines, diffs = importer.run("renamed", path)
    with open(importer.case_strings, "rb") as f:
        after = f.read().split(b"\r\n")
    changed = [i for i in range(min(len(before), len(after))) if before[i] != after[i]]
    if status != 0 or diffs or len(before) != len(after) or changed != [string] or \
            after[string] != new.encode("latin-1"):
        fail(f"renamed: exit {status}, splits changed {describe(diffs)}, list lines changed {changed}; "
             f"import said:\n  " + "\n  ".join(lines))
    if f"string {string}: '{old}' -> '{new}'" not in lines:
        fail("renamed: the change list doesn't show the string:\n  " + "\n  ".join(lines))


def check_renamed_sheets(source, importer, tables, folder):
    """A table sheet renamed and a sheet of the user's own added: the
    renamed table is passed over (its split left as it is) and both are
    named in notes; the other tables go in as always."""
    wb = openpyxl.load_workbook(source)
    wb["susp"].title = "susp old"
    wb.create_sheet("my notes")["A1"] = "rows to change"
    path = os.path.join(folder, "renamed.xlsx")
    wb.save(path)
    status, lines, diffs = importer.run("renamed", path)
    changes = table_lines(lines, path)
    expected = {t: 0 for t in tables.csv if t != "susp"}
    closing = f"import: wrote {len(expected)} tables into the splits in "
    notes = sorted(line for line in lines[:-1] if not re.fullmatch(re.escape(path) + r":\w+: \d+ rows into .*", line))
    expected_notes = sorted([f"{path}: sheet susp old is no table: passed over",
                             f"{path}: sheet my notes is no table: passed over",
                             f"{path}: no sheet susp (renamed or deleted?): split 19.d is left as it is"])
    if status != 0 or changes != expected or not lines[-1].startswith(closing) or diffs:
        fail(f"renamed: exit status {status}, tables {sorted(changes)}, changes {describe(diffs)}; "
             f"import said:\n  " + "\n  ".join(lines))
    if notes != expected_notes:
        fail(f"renamed: notes {notes}, expected {expected_notes}")


def check_refusals(wb, importer, tables, folder):
    """Edits import refuses: the problem's line names the cell and says
    why, the last line says no split changed, exit status 1, no split
    changed."""
    pwr, trq = tables.column("engine", "Pwr") + "2", tables.column("engine", "Trq") + "2"
    info = wb["kestrin"]
    info_row = next(r for r in range(2, info.max_row + 1) if info.cell(r, 1).value == "engine")
    length = tables.row_length["engine"]
    cases = [
        ("date", [("engine", pwr, datetime.datetime(2024, 1, 5))], "engine!" + pwr,
         ["Pwr:", "a date or time (the date 2024-01-05), not a number"]),
        ("text", [("engine", pwr, "141")], "engine!" + pwr, ["Pwr: '141' a text, not a number"]),
        ("out-of-range", [("engine", pwr, 70000)], "engine!" + pwr, ["'70000' out of range (0 to 65535)"]),
        ("formula", [("engine", pwr, "=1+2")], "engine!" + pwr, ["a formula without a saved result"]),
        ("truth", [("engine", pwr, True)], "engine!" + pwr, ["Pwr: 'TRUE' a truth value"]),
        ("error", [("engine", pwr, "#N/A")], "engine!" + pwr, ["Pwr: '#N/A' an error value"]),
        ("cleared", [("engine", pwr, None)], "engine!" + pwr, ["Pwr: '' empty"]),
        ("off-scale", [("engine", trq, 3.55)], "engine!" + trq,
         ["Trq: '3.55' not on the field's scale (steps of 0.1)"]),
        # 0700 as 701: never read as the digits of another code.
        ("code-number", [("engine", "B2", 701)], "engine!B2", ["word0: '701' a number where a code belongs"]),
        # 0E00 is 0 to a spreadsheet, never 100.
        ("code-e-number", [("drivetr", "B2", 100)], "drivetr!B2", ["word0: '100' a number where a code belongs"]),
        ("code-date", [("engine", "B2", datetime.datetime(2024, 1, 5))], "engine!B2",
         ["word0:", "a date or time (the date 2024-01-05), not a code"]),
        ("row-length", [("kestrin", f"C{info_row}", length + 1)], f"kestrin!C{info_row}",
         [f"row_length: '{length + 1}' differs", f"row length of split {tables.split['engine']} ({length} words)"]),
    ]
    for case, edits, place, fragments in cases:
        path = os.path.join(folder, case + ".xlsx")
        save_edited(wb, edits, path)
        status, lines, diffs = importer.run(case, path)
        said = "\n  ".join(lines)
        if status != 1 or len(lines) != 2 or lines[-1] != "No split was changed.":
            fail(f"{case}: exit status {status}, not 1 with one problem; import said:\n  {said}")
        elif not lines[0].startswith(f"{path}:{place}: ") or not all(f in lines[0] for f in fragments):
            fail(f"{case}: the problem isn't {place} with {fragments}; import said:\n  {said}")
        if diffs:
            fail(f"{case}: refused, yet the splits changed: {describe(diffs)}")


def check_row_order(source, importer, folder):
    """Rows deleted, inserted empty or sorted in a sheet: one problem for
    the cause, none for the rows after it."""
    def deleted(ws):
        ws.delete_rows(5)  # row 0003

    def inserted(ws):
        ws.insert_rows(5)

    def reversed_rows(ws):
        rows = [[c.value for c in row] for row in ws.iter_rows(min_row=2, max_row=ws.max_row)]
        for r, values in enumerate(reversed(rows), start=2):
            for c, value in enumerate(values, start=1):
                ws.cell(r, c).value = value

    cases = [
        ("deleted", deleted, "engine!5:5: row 0003 is missing (deleted?): rows can't be removed; put the row back "
                             "as the export wrote it"),
        ("inserted", inserted, "engine!5:5: an empty row: delete it, or give it its values again"),
        ("sorted", reversed_rows, "engine!A2: row: '0018' rows out of order (row 0000 belongs on this line): sort "
                                  "the table by row"),
    ]
    for case, edit, problem in cases:
        wb = openpyxl.load_workbook(source)
        edit(wb["engine"])
        path = os.path.join(folder, case + ".xlsx")
        wb.save(path)
        status, lines, diffs = importer.run(case, path)
        if status != 1 or lines != [f"{path}:{problem}", "No split was changed."]:
            fail(f"{case}: exit status {status}, not 1 with the problem {problem}; import said:\n  "
                 + "\n  ".join(lines))
        if diffs:
            fail(f"{case}: refused, yet the splits changed: {describe(diffs)}")


def main():
    cli, settings, work = sys.argv[1:4]
    tables = Tables(work)
    if len(tables.csv) != 26:
        fail(f"{len(tables.csv)} tables exported, not 26")
    version = subprocess.run([cli, "--version"], stdout=subprocess.PIPE, check=True,
                             universal_newlines=True).stdout.split()[-1]
    xlsx_dir = os.path.join(work, "xlsx")
    books = os.listdir(xlsx_dir)
    if books != ["MorvesaJ.xlsx"]:
        fail(f"the workbook folder holds {books}, not MorvesaJ.xlsx")
        return 1
    source = os.path.join(xlsx_dir, books[0])
    rows = check_workbook(source, tables, version)

    importer = Importer(cli, settings, work)
    folder = os.path.join(work, "edited")
    os.makedirs(folder, exist_ok=True)
    wb = openpyxl.load_workbook(source)
    check_untouched(source, wb, importer, tables, folder)
    check_noisy_edit(wb, importer, tables, folder)
    check_codes_as_numbers(wb, importer, tables, folder)
    check_renamed_name(wb, importer, tables, folder)
    check_renamed_sheets(source, importer, tables, folder)
    check_refusals(wb, importer, tables, folder)
    check_row_order(source, importer, folder)

    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    print(f"workbook check: {len(tables.csv)} sheets, {rows} rows read back by openpyxl; "
          f"edited workbooks imported and refused as they should be")
    return 0


if __name__ == "__main__":
    sys.exit(main())
