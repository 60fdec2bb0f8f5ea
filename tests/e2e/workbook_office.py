#!/usr/bin/python3
"""The exported workbook opened and saved again by LibreOffice Calc, headless,
under one locale, and imported back by kestrin-cli:

    workbook_office.py KESTRIN_CLI SETTINGS WORK LOCALE

WORK holds the splits (split/), the string list (strings/), the tables as
CSV (csv/) and JSON (json/) and the workbook (xlsx/MorvesaJ.xlsx), as
workbook_chain.sh made them; LOCALE is en-US or de-DE. LibreOffice runs with a profile of its own in WORK (so that runs side
by side don't share one), whose locale setting is LOCALE. In the same run
it converts a CSV file holding 10.000 and 2.5, which proves the locale took
effect: de-DE reads 10000 and keeps 2.5 as text, en-US reads 10 and 2.5.
The saved workbook must still hold what the export wrote, as
workbook_check.py reads it with openpyxl (but the frozen header: LibreOffice
saves no view settings headless), and its import must leave every split
byte for byte as it was. When it doesn't, the import's messages are printed with the XML of the
cells they name, as LibreOffice wrote them.
"""
import os
import re
import shutil
import subprocess
import sys
import zipfile
from xml.sax.saxutils import escape

import workbook_check
from workbook_check import openpyxl

SECONDS = 180  # for one LibreOffice run, start-up included
# What the probe's column becomes under each locale.
PROBE_CSV = b"10.000\r\n2.5\r\n"
PROBE_READ = {"en-US": [10, 2.5], "de-DE": [10000, "2.5"]}


def profile_settings(locale):
    """A profile's registrymodifications.xcu that sets the locale (number
    and date forms) and the interface language."""
    items = "".join(
        f'<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="{name}" oor:op="fuse">'
        f"<value>{escape(locale)}</value></prop></item>\n"
        for name in ("ooSetupSystemLocale", "ooLocale"))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<oor:items xmlns:oor="http://openoffice.org/2001/registry" '
            'xmlns:xs="http://www.w3.org/2001/XMLSchema" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">\n' + items + "</oor:items>\n")


def convert(profile, out, inputs):
    """LibreOffice opens each input and saves it as .xlsx into out, bounded
    by `timeout` (which ends LibreOffice's child processes too). Returns a
    failure message, or None."""
    soffice = shutil.which("soffice")
    if soffice is None:
        return "no soffice: install the office group (bash scripts/deps.sh office)"
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=os.path.dirname(profile))
    env.pop("DISPLAY", None)
    command = ["timeout", "-k", "10", str(SECONDS), soffice, "-env:UserInstallation=file://" + profile,
               "--headless", "--norestore", "--nolockcheck",
               "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", out] + inputs
    p = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                       stdin=subprocess.DEVNULL, timeout=SECONDS + 30)
    said = p.stdout.decode("utf-8", "replace").strip()
    missing = [i for i in inputs if not os.path.exists(
        os.path.join(out, os.path.splitext(os.path.basename(i))[0] + ".xlsx"))]
    if p.returncode == 124 or p.returncode == 137:
        return f"LibreOffice did not finish within {SECONDS} s; it said:\n{said}"
    if p.returncode != 0 or missing:
        return f"LibreOffice exited with {p.returncode}, without saving {missing}; it said:\n{said}"
    return None


def cell_xml(path, places):
    """The XML of the cells named SHEET!CELL, as the workbook holds them."""
    with zipfile.ZipFile(path) as z:
        book = z.read("xl/workbook.xml").decode("utf-8")
        rels = z.read("xl/_rels/workbook.xml.rels").decode("utf-8")
        targets = dict(re.findall(r'<Relationship [^>]*?Id="([^"]+)"[^>]*?Target="([^"]+)"', rels))
        targets.update((i, t) for t, i in re.findall(r'<Relationship [^>]*?Target="([^"]+)"[^>]*?Id="([^"]+)"',
                                                      rels))
        sheets = {name: targets.get(rid, "") for name, rid in
                  re.findall(r'<sheet [^>]*?name="([^"]+)"[^>]*?r:id="([^"]+)"', book)}
        lines = []
        for place in places:
            sheet, _, ref = place.partition("!")
            target = sheets.get(sheet, "")
            part = target.lstrip("/") if target.startswith("/") else "xl/" + target
            try:
                xml = z.read(part).decode("utf-8")
            except KeyError:
                lines.append(f"{place}: no part {part!r} for the sheet")
                continue
            m = re.search(r'<c r="' + re.escape(ref) + r'"(?:[^>]*/>|.*?</c>)', xml)
            line = f"{place} in {part}: {m.group(0) if m else 'no such cell'}"
            shared = re.fullmatch(r'<c [^>]*t="s"[^>]*><v>(\d+)</v></c>', m.group(0)) if m else None
            if shared:
                strings = re.findall(r"<si>(.*?)</si>", z.read("xl/sharedStrings.xml").decode("utf-8"), re.S)
                index = int(shared.group(1))
                line += f" (shared string {index}: {strings[index] if index < len(strings) else 'missing'})"
            lines.append(line)
        return lines


def main():
    cli, settings, work, locale = sys.argv[1:5]
    if locale not in PROBE_READ:
        print(f"FAIL: locale {locale}: one of {sorted(PROBE_READ)}")
        return 1
    # A fresh profile for this run, holding the locale.
    profile = os.path.join(os.path.abspath(work), "office-profile")
    shutil.rmtree(profile, ignore_errors=True)
    os.makedirs(os.path.join(profile, "user"))
    with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w", encoding="utf-8") as f:
        f.write(profile_settings(locale))
    probe = os.path.join(work, "probe.csv")
    with open(probe, "wb") as f:
        f.write(PROBE_CSV)
    source = os.path.join(work, "xlsx", "MorvesaJ.xlsx")
    out = os.path.join(work, "saved")
    os.makedirs(out, exist_ok=True)

    problem = convert(profile, out, [probe, source])
    if problem:
        print("FAIL: " + problem)
        return 1
    read = [c.value for c in openpyxl.load_workbook(os.path.join(out, "probe.xlsx")).active["A"]]
    if read != PROBE_READ[locale]:
        print(f"FAIL: LibreOffice read the probe's 10.000 and 2.5 as {read}, not {PROBE_READ[locale]}: "
              f"the locale {locale} did not take effect")
        return 1

    saved = os.path.join(out, "MorvesaJ.xlsx")
    version = subprocess.run([cli, "--version"], stdout=subprocess.PIPE, check=True,
                             universal_newlines=True).stdout.split()[-1]
    tables = workbook_check.Tables(work)
    workbook_check.check_workbook(saved, tables, version, panes=False)

    # Every split as it was, a line per table, nothing to note.
    status, lines, diffs = workbook_check.Importer(cli, settings, work).run("office", saved)
    changes = workbook_check.table_lines(lines, saved)
    others = [line for line in lines[:-1] if not re.fullmatch(re.escape(saved) + r":\w+: \d+ rows into .*", line)]
    closing = f"import: wrote {len(tables.csv)} tables into the splits in "
    if status != 0 or changes != {t: 0 for t in tables.csv} or others or not lines[-1].startswith(closing):
        workbook_check.fail(f"the import of the workbook LibreOffice saved under {locale} exited with {status}; "
                            f"it said:\n  " + "\n  ".join(lines))
        places = sorted(set(re.findall(re.escape(saved) + r":([^:!\s]+![A-Z]+[0-9]+):", "\n".join(lines))))
        if places:
            print("the cells it names, as LibreOffice wrote them:\n  " + "\n  ".join(cell_xml(saved, places[:20])))
    if diffs:
        workbook_check.fail(f"the import of the workbook LibreOffice saved under {locale} changed the splits: "
                            + workbook_check.describe(diffs))
    if workbook_check.failures:
        print(f"{len(workbook_check.failures)} check(s) failed")
        return 1
    print(f"office check ({locale}): LibreOffice read 10.000 as {read[0]}; the workbook it saved holds the "
          f"exported values and imports into {len(changes)} splits, every one byte for byte as it was")
    return 0


if __name__ == "__main__":
    sys.exit(main())
