"""What both window tests of the edit road do to and with its files:
    road_check.py raise-power CSV         every engine's Pwr one more, in an
                                          exported CSV table (as a user edits it)
    road_check.py same-workbook DIR DIR   the workbooks in the two folders are
                                          equal but for the time they were made
"""
import csv
import glob
import io
import os
import sys
import zipfile


def raise_power(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    pwr = rows[0].index("Pwr")
    for row in rows[1:]:
        row[pwr] = str(int(row[pwr]) + 1)
    out = io.StringIO()
    csv.writer(out, lineterminator="\r\n").writerows(rows)
    with open(path, "w", newline="", encoding="utf-8") as f:
        f.write(out.getvalue())


def same_workbook(a_folder, b_folder):
    a, b = (zipfile.ZipFile(glob.glob(os.path.join(d, "*.xlsx"))[0]) for d in (a_folder, b_folder))
    # A workbook records when it was made: every other part must be equal.
    names = sorted(n for n in a.namelist() if n != "docProps/core.xml")
    if names != sorted(n for n in b.namelist() if n != "docProps/core.xml"):
        sys.exit("the workbooks hold other parts")
    for n in names:
        if a.read(n) != b.read(n):
            sys.exit(f"the workbooks' {n} differ")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "raise-power":
        raise_power(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "same-workbook":
        same_workbook(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
