#!/usr/bin/env python3
"""What kestrin-cli import says it changes, read back by Python's csv and json
modules and checked against kestrin-cli diff and the files themselves.

    import_changes_check.py KESTRIN_CLI SAMPLE_DIR WORK_DIR

On the sample: tables exported as CSV, edited here (values in two tables and
the name of a car), then:
- a dry run (text and JSON) leaves every file byte for byte and exits 0, a
  dry run of a refused import exits 1;
- the text change list is cut after its first lines with a count of the rest,
  --all-changes prints it whole;
- the import's JSON change list equals the dry run's, and its pieces equal what
  kestrin-cli diff shows between the splits before and after; the renamed
  string is listed with the rows that show it, and the string list changed in
  that line only.
"""
import csv
import io
import json
import os
import shutil
import subprocess
import sys

cli, sample, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
settings = os.path.join(sample, "Kestrin.ini")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(*args, expect=0):
    p = subprocess.run([cli, *args], cwd=work, capture_output=True, timeout=300)
    if p.returncode != expect:
        print(f"FAIL: {' '.join(args)}: exit {p.returncode}, expected {expect}\n{p.stderr.decode()}")
        failures.append(args[0])
    return p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def snapshot(*folders):
    files = {}
    for folder in folders:
        for name in sorted(os.listdir(os.path.join(work, folder))):
            with open(os.path.join(work, folder, name), "rb") as f:
                files[os.path.join(folder, name)] = f.read()
    return files


def read_table(name):
    with open(os.path.join(work, "tables", name), newline="", encoding="utf-8") as f:
        return list(csv.reader(f))


def write_table(name, rows):
    out = io.StringIO()
    csv.writer(out, lineterminator="\r\n").writerows(rows)
    with open(os.path.join(work, "tables", name), "w", newline="", encoding="utf-8") as f:
        f.write(out.getvalue())


run("split", os.path.join(sample, "gtmode_data.dat"), "--out", "split", "--settings", settings)
run("strings", os.path.join(sample, "jpn_unistrdb.dat"), "--out", "strings", "--settings", settings)
lst = os.path.join("strings", "jpn_unistrdb.dat.txt")
run("export", "split", "--strings", lst, "--out", "tables", "--settings", settings)
shutil.copytree(os.path.join(work, "split"), os.path.join(work, "split-before"))
shutil.copy(os.path.join(work, lst), os.path.join(work, "list-before.txt"))

# Every engine's Pwr one more (hp may stay as it was), and the state of every
# weight reduction row 1 more where it is below 9: many changes, so that
# the text is cut.
engine = read_table("_engine.csv")
pwr = engine[0].index("Pwr")
for row in engine[1:]:
    row[pwr] = str(int(row[pwr]) + 1)
write_table("_engine.csv", engine)
wr = read_table("_wr.csv")
state = wr[0].index("state")
wr_changed = 0
for row in wr[1:]:
    if int(row[state]) < 9:
        row[state] = str(int(row[state]) + 1)
        wr_changed += 1
write_table("_wr.csv", wr)
# A car's second name, a string only its row shows, gets a new text.
base = read_table("__base.csv")
name2, idx2 = base[0].index("name2"), base[0].index("name2.idx")
counts = {}
for row in base[1:]:
    counts[row[idx2]] = counts.get(row[idx2], 0) + 1
renamed = next(row for row in base[1:] if counts[row[idx2]] == 1)
old_name, string = renamed[name2], int(renamed[idx2])
renamed[name2] = old_name + " Sprint \u00e9"
write_table("__base.csv", base)

tables = [os.path.join("tables", t) for t in ("_engine.csv", "_wr.csv", "__base.csv")]
common = ["--splits", "split", "--strings", lst, "--settings", settings]
before = snapshot("split", "strings")

# Dry runs: nothing written, exit 0; the text cut, --all-changes whole.
cut, _ = run("import", *tables, *common, "--dry-run")
whole, _ = run("import", *tables, *common, "--dry-run", "--all-changes")
dry_json, _ = run("import", *tables, *common, "--dry-run", "--format", "json")
check(snapshot("split", "strings") == before, "a dry run changed a file")
check("import: dry run: 3 tables checked, nothing written into split" in cut, "dry run summary:\n" + cut)
cut_lines, whole_lines = cut.splitlines(), whole.splitlines()
more = [line for line in cut_lines if line.startswith("... and ")]
check(len(more) == 1, "the cut text says how many lines are left out:\n" + cut)
if more:
    at = cut_lines.index(more[0])
    left_out = int(more[0].split()[2])
    check(more[0].endswith("more lines of changes: --all-changes shows them all, --format json gives them as JSON"),
          more[0])
    check(cut_lines[:at] == whole_lines[:at], "the cut text is the head of the whole one")
    check(len(whole_lines) == len(cut_lines) - 1 + left_out, "the count of the lines left out")
    check(cut_lines[at + 1:] == whole_lines[at + left_out:], "the totals end both")

# A refused dry run: exit 1, nothing written.
bad = read_table("_wr.csv")
bad[1][state] = "x"
write_table("_wr.csv", bad)
run("import", *tables, *common, "--dry-run", expect=1)
check(snapshot("split", "strings") == before, "a refused dry run changed a file")
write_table("_wr.csv", wr)

# The import itself: its change list is the dry run's.
real_json, _ = run("import", *tables, *common, "--format", "json")
check(real_json == dry_json, "the import's change list differs from its dry run's")
changes = json.loads(real_json)

# Its pieces are what diff shows between the splits before and after.
diff_out, _ = run("diff", "split-before", "split", "--strings", "list-before.txt", lst, "--settings", settings,
                  "--format", "json", expect=1)
diff = json.loads(diff_out)
check(changes["pieces"] == diff["pieces"], "the change list's pieces differ from diff's")
for key, value in diff["summary"].items():
    if key not in ("pieces_compared", "pieces_identical", "strings_changed", "differences"):
        check(changes["summary"][key] == value, f"summary {key}: {changes['summary'][key]} against diff's {value}")
pieces = {p["piece"]: p for p in changes["pieces"]}
check(set(pieces) == {5, 7}, f"pieces changed: {sorted(pieces)}")
engine_rows = pieces.get(7, {}).get("rows", [])
check(len(engine_rows) == len(engine) - 1 and
      all(r["changes"][0]["field"] == "Pwr" and r["changes"][0]["new"] == r["changes"][0]["old"] + 1
          and all(c["field"] in ("Pwr", "hp") for c in r["changes"]) for r in engine_rows),
      "every engine row: Pwr one more, hp with it")
check(pieces.get(5, {}).get("fields_changed") == wr_changed, "the weight rows' states")

# The renamed string, with the row that shows it; the list changed in that
# line only.
check(changes.get("strings") == [{"string": string, "old": old_name, "new": old_name + " Sprint \u00e9",
                                  "shown_by": [{"table": "base", "row": renamed[0], "field": "name2"}]}],
      f"strings: {changes.get('strings')}")
check(changes["summary"]["strings_changed"] == 1, "strings_changed")
with open(os.path.join(work, "list-before.txt"), "rb") as f:
    old_lines = f.read().split(b"\r\n")
with open(os.path.join(work, lst), "rb") as f:
    new_lines = f.read().split(b"\r\n")
check(len(old_lines) == len(new_lines), "the list keeps its lines")
check([i for i in range(len(old_lines)) if old_lines[i] != new_lines[i]] == [string], "only the renamed line")
check(new_lines[string] == (old_name + " Sprint \u00e9").encode("latin-1"), f"line {string}: {new_lines[string]!r}")

# The list packed like the sample's database: strings of it gives the edited
# list back, and construct shows the new name (and the other values as the
# splits give them).
run("pack", lst, "--like", os.path.join(sample, "jpn_unistrdb.dat"), "--out", "packed")
run("strings", os.path.join("packed", "jpn_unistrdb.dat"), "--out", "packed-strings", "--settings", settings)
with open(os.path.join(work, "packed-strings", "jpn_unistrdb.dat.txt"), "rb") as f:
    check(f.read() == b"\r\n".join(new_lines), "strings of the packed database is not the edited list")
with open(os.path.join(sample, "jpn_unistrdb.dat"), "rb") as f:
    template = f.read()
with open(os.path.join(work, "packed", "jpn_unistrdb.dat"), "rb") as f:
    packed = f.read()
grown = len(packed) - len(template)
check(grown == 2 * (len(new_lines[string]) - len(old_lines[string])), f"the database grew by {grown} bytes")
run("construct", os.path.join("split", "31.d"), "--strings",
    os.path.join("packed-strings", "jpn_unistrdb.dat.txt"), "--out", "construct", "--settings", settings)
run("construct", os.path.join("split-before", "31.d"), "--strings", "list-before.txt", "--out", "construct-before",
    "--settings", settings)
with open(os.path.join(work, "construct", "__base.txt"), "rb") as f:
    after_base = f.read().split(b"\r\n")
with open(os.path.join(work, "construct-before", "__base.txt"), "rb") as f:
    before_base = f.read().split(b"\r\n")
changed_lines = [i for i in range(len(before_base)) if before_base[i] != after_base[i]]
row = int(renamed[0], 16)
check(changed_lines == [row] and (old_name + " Sprint \u00e9").encode("latin-1") in after_base[row],
      f"construct's base lines changed: {changed_lines}")

# Exported again, the tables show the edits: nothing left to change.
run("export", "split", "--strings", lst, "--out", "again", "--settings", settings)
again, _ = run("import", *[os.path.join("again", t) for t in ("_engine.csv", "_wr.csv", "__base.csv")],
               *common, "--dry-run", "--format", "json")
check(json.loads(again)["summary"]["differences"] is False, "a second import would change more")

sys.exit(1 if failures else 0)
