#!/usr/bin/python3
"""The exported CSV tables opened and saved again by LibreOffice Calc under a
German locale, and imported back by kestrin-cli:

    csv_office.py KESTRIN_CLI SAMPLE_DIR WORK

Splits the sample and exports its tables as CSV and JSON into WORK.
LibreOffice runs headless with a profile of its own whose locale is de-DE,
as workbook_office.py runs it. It opens each CSV file as a German user opens
it with care: the text import's language English (USA), so that 13.500
stays thirteen and a half, and the code, name and text columns as text, so
that the code 0E00 stays a code; then saves it as CSV with ';' between
values, the rest of the filter as LibreOffice sets it (text cells quoted,
the header too; numbers as shown, with decimal commas). Checks:

  - a probe shows that the locale took effect (de-DE reads 10.000 as 10000 and
    keeps 2.5 as text);
  - every saved file has that form, and Python's csv module reads it as the
    export's values: numbers equal with ',' read as '.', codes equal as
    hexadecimal numbers, names and texts equal;
  - kestrin-cli imports all of them: exit status 0, a note per table that
    it was read in the ';' form, every split byte for byte as it was;
  - the weight table opened with LibreOffice's German defaults (a '.' read
    as a thousands separator: 13.500 becomes 13500) and saved the same way
    is refused with the message that says so, and no split changes;
  - the drivetrain table so too (its codes 0E00 ... become the number 0)
    is imported with the codes taken back and a note, no split changed.
"""
import csv
import decimal
import json
import os
import re
import shutil
import subprocess
import sys

from workbook_office import profile_settings
import workbook_check
from workbook_check import NUMBER_SHOWN, CODE_SHOWN, snapshot, differences, describe, fail

SECONDS = 180  # for one LibreOffice run, start-up included
LOCALE = "de-DE"
# Saved as CSV: ';' between values, '"' around texts, UTF-8, from line 1.
SAVE_FILTER = "csv:Text - txt - csv (StarCalc):59,34,76,1"
PROBE_CSV = b"10.000\r\n2.5\r\n"


def convert(profile, out, inputs, infilter=None):
    """LibreOffice opens each input (with the import filter options
    infilter, or its defaults) and saves it with SAVE_FILTER into out.
    Returns a failure message, or None."""
    soffice = shutil.which("soffice")
    if soffice is None:
        return "no soffice: install the office group (bash scripts/deps.sh office)"
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=os.path.dirname(profile))
    env.pop("DISPLAY", None)
    command = ["timeout", "-k", "10", str(SECONDS), soffice, "-env:UserInstallation=file://" + profile,
               "--headless", "--norestore", "--nolockcheck"]
    if infilter:
        command.append("--infilter=" + infilter)
    command += ["--convert-to", SAVE_FILTER, "--outdir", out] + inputs
    p = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                       stdin=subprocess.DEVNULL, timeout=SECONDS + 30)
    said = p.stdout.decode("utf-8", "replace").strip()
    missing = [i for i in inputs if not os.path.exists(os.path.join(out, os.path.basename(i)))]
    if p.returncode == 124 or p.returncode == 137:
        return f"LibreOffice did not finish within {SECONDS} s; it said:\n{said}"
    if p.returncode != 0 or missing:
        return f"LibreOffice exited with {p.returncode}, without saving {missing}; it said:\n{said}"
    return None


def careful_filter(fields, header):
    """The text import's options: ',' between values, '"' around texts,
    UTF-8, from line 1, every column but the numbers as text, the language
    English (USA)."""
    shown = {f["name"]: f["shown"] for f in fields}
    formats = "/".join(f"{i + 1}/{1 if shown[name] in NUMBER_SHOWN else 2}" for i, name in enumerate(header))
    return f"CSV:44,34,76,1,{formats},1033"


def same_value(shown, exported, saved):
    if shown in NUMBER_SHOWN:
        try:
            return decimal.Decimal(saved.replace(",", ".")) == decimal.Decimal(exported)
        except decimal.InvalidOperation:
            return False
    if shown in CODE_SHOWN:
        return re.fullmatch(r"[0-9A-Fa-f]+", saved) is not None and int(saved, 16) == int(exported, 16)
    return saved == exported


def import_tables(cli, settings, work, case, paths):
    """Imports the tables into a fresh copy of the splits: (exit status,
    output lines, differences from the splits)."""
    splits = os.path.join(work, "split")
    folder = os.path.join(work, "cases", case)
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(splits, folder)
    p = subprocess.run([cli, "import"] + paths + ["--splits", folder, "--settings", settings, "--strings",
                                                 os.path.join(work, "strings", "jpn_unistrdb.dat.txt")],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    return p.returncode, p.stdout.decode("utf-8", "replace").splitlines(), differences(snapshot(splits),
                                                                                        snapshot(folder))


def main():
    cli, sample, work = sys.argv[1:4]
    settings = os.path.join(sample, "Kestrin.ini")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for args in (["split", os.path.join(sample, "gtmode_data.dat"), "--out", os.path.join(work, "split")],
                 ["strings", os.path.join(sample, "jpn_unistrdb.dat"), "--out", os.path.join(work, "strings")]):
        subprocess.run([cli] + args + ["--settings", settings, "--quiet"], check=True)
    strings = os.path.join(work, "strings", "jpn_unistrdb.dat.txt")
    for form in ("csv", "json"):
        subprocess.run([cli, "export", os.path.join(work, "split"), "--strings", strings, "--out",
                        os.path.join(work, form), "--format", form, "--settings", settings, "--quiet"], check=True)
    tables = workbook_check.Tables(work)
    names = {}  # table -> its CSV file's name, as the JSON file's
    for name in os.listdir(os.path.join(work, "json")):
        with open(os.path.join(work, "json", name), encoding="utf-8") as f:
            names[json.load(f)["table"]] = name[: -len(".json")] + ".csv"

    profile = os.path.join(os.path.abspath(work), "office-profile")
    os.makedirs(os.path.join(profile, "user"))
    with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w", encoding="utf-8") as f:
        f.write(profile_settings(LOCALE))

    # The probe, with LibreOffice's German defaults.
    probe_out = os.path.join(work, "probe")
    os.makedirs(probe_out)
    probe = os.path.join(work, "probe.csv")
    with open(probe, "wb") as f:
        f.write(PROBE_CSV)
    problem = convert(profile, probe_out, [probe])
    if problem:
        print("FAIL: " + problem)
        return 1
    with open(os.path.join(probe_out, "probe.csv"), encoding="utf-8") as f:
        read = f.read().split()
    if read != ["10000", '"2.5"']:  # a number, and a text it kept
        print(f"FAIL: LibreOffice saved the probe's 10.000 and 2.5 as {read}: the locale {LOCALE} did not take "
              "effect")
        return 1

    # Each table opened with care, saved with ';'. Tables with the same
    # import options share a LibreOffice run.
    saved = os.path.join(work, "saved")
    os.makedirs(saved)
    runs = {}
    for table, rows in tables.csv.items():
        runs.setdefault(careful_filter(tables.fields[table], rows[0]), []).append(
            os.path.join(work, "csv", names[table]))
    for infilter, inputs in runs.items():
        problem = convert(profile, saved, inputs, infilter)
        if problem:
            print("FAIL: " + problem)
            return 1

    decimal_commas = 0
    for table, rows in tables.csv.items():
        path = os.path.join(saved, names[table])
        with open(path, "rb") as f:
            first = f.readline()
        if not first.startswith(b'"row";"'):
            fail(f"{path}: the header is not quoted and separated by ';': {first[:60]!r}")
            continue
        with open(path, newline="", encoding="utf-8") as f:
            back = list(csv.reader(f, delimiter=";", strict=True))
        if back[0] != rows[0] or len(back) != len(rows):
            fail(f"{path}: {len(back)} lines with the header {back[0]}, the export {len(rows)} with {rows[0]}")
            continue
        shown = [tables.field(table, name)["shown"] for name in rows[0]]
        for r, (exported, again) in enumerate(zip(rows[1:], back[1:]), start=2):
            for c, (e, s) in enumerate(zip(exported, again)):
                decimal_commas += "," in s and shown[c] in NUMBER_SHOWN
                if not same_value(shown[c], e, s):
                    fail(f"{path}:{r}: {rows[0][c]}: saved as {s!r}, exported as {e!r}")
    if decimal_commas == 0:
        fail("no number was saved with a decimal comma: the German form was not written")

    paths = [os.path.join(saved, names[t]) for t in sorted(tables.csv)]
    status, lines, diffs = import_tables(cli, settings, work, "careful", paths)
    noted = [line for line in lines if line.endswith(": read as values separated by ';' with decimal commas")]
    unchanged = [line for line in lines if re.fullmatch(r".*: \d+ rows into .*, 0 values changed", line)]
    if status != 0 or len(noted) != len(paths) or len(unchanged) != len(paths):
        fail(f"the import of the tables LibreOffice saved exited with {status}; it said:\n  " + "\n  ".join(lines))
    if diffs:
        fail("the import of the tables LibreOffice saved changed the splits: " + describe(diffs))

    # The German defaults: 13.500 read as 13500.
    defaults = os.path.join(work, "saved-defaults")
    os.makedirs(defaults)
    weights = os.path.join(work, "csv", names["wr"])
    drivetrain = os.path.join(work, "csv", names["drivetr"])
    problem = convert(profile, defaults, [weights, drivetrain])
    if problem:
        print("FAIL: " + problem)
        return 1
    status, lines, diffs = import_tables(cli, settings, work, "defaults",
                                         [os.path.join(defaults, names["wr"])])
    thousands = r".*_wr\.csv:\d+: value: '\d+' probably \d+\.\d{3}, read by a spreadsheet as \d+ \(its '\.' taken " \
                r"as a thousands separator\): .*"
    if status != 1 or not lines or not re.fullmatch(thousands, lines[0]) or lines[-1] != "No split was changed.":
        fail(f"the weight table saved with LibreOffice's German defaults: the import exited with {status}; it "
             f"said:\n  " + "\n  ".join(lines))
    if diffs:
        fail("the refused import changed the splits: " + describe(diffs))

    # The German defaults read the drivetrain codes 0E00 ... 0E09 and 0E10
    # ... 0E17 as numbers (0 each) and save them so: taken back as the codes
    # they were, with a note.
    status, lines, diffs = import_tables(cli, settings, work, "codes",
                                         [os.path.join(defaults, names["drivetr"])])
    codes = r".*_drivetr\.csv: (\d+) codes that a spreadsheet had turned into numbers taken as the codes they were " \
            r"\(word0\)"
    noted = [m for m in (re.fullmatch(codes, line) for line in lines) if m]
    if status != 0 or not noted or int(noted[0].group(1)) < 10 or diffs:
        fail(f"the drivetrain table saved with LibreOffice's German defaults: the import exited with {status}, "
             f"changed {describe(diffs)}; it said:\n  " + "\n  ".join(lines))

    if workbook_check.failures:
        print(f"{len(workbook_check.failures)} check(s) failed")
        return 1
    print(f"csv office check ({LOCALE}): {len(paths)} tables saved by LibreOffice with ';' and "
          f"{decimal_commas} decimal commas read back by Python's csv module as exported and imported with every "
          f"split byte for byte as it was; the German defaults' thousands refused, their numbers for codes taken back")
    return 0


if __name__ == "__main__":
    sys.exit(main())
