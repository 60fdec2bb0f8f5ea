"""The Windows package's README.txt, as the package holds it:
    package_readme_check.py README_TXT SOURCE_DIR KESTRIN_CLI

Its lines end in CR LF (Notepad on older Windows shows a file of LF ends as
one line), it is plain ASCII, and it covers every action: each heading and
caption of the window's buttons, as the window's layout gives them, and
each action that kestrin-cli --help lists.
"""
import os
import re
import subprocess
import sys

readme, source, cli = sys.argv[1:4]
data = open(readme, "rb").read()
problems = []

if not data.endswith(b"\r\n"):
    problems.append("the last line has no CR LF")
bare = [i for i in range(len(data)) if data[i:i + 1] == b"\n" and (i == 0 or data[i - 1:i] != b"\r")]
if bare:
    problems.append(f"{len(bare)} lines end in LF alone (the first at byte {bare[0]})")
if b"\r" in data.replace(b"\r\n", b""):
    problems.append("a CR without LF")
try:
    text = data.decode("ascii")
except UnicodeDecodeError as e:
    problems.append(f"not ASCII: {e}")
    text = data.decode("latin-1")

# Captions of labels and buttons, from the two layout headers.
captions = []
for header in ("form_layout.h", "road_layout.h"):
    with open(os.path.join(source, "src", "app", header), encoding="utf-8") as f:
        for kind, caption in re.findall(r'\{"\w+", ControlKind::k(Label|Button), [^"]*"([^"]*)"', f.read()):
            # Not the notes in brackets under a heading, nor the credits line.
            if caption and not caption.startswith(("(", "Kestrin - ")):
                captions.append(caption)
if len(captions) < 10:
    problems.append(f"only {len(captions)} captions read from the layouts: the pattern is out of date")
for caption in captions:
    if caption not in text:
        problems.append(f"no mention of the window's '{caption}'")

help_text = subprocess.run([cli, "--help"], capture_output=True, text=True, check=True).stdout
actions = re.findall(r"^  (\w+)  ", help_text, re.M)
if len(actions) < 8:
    problems.append(f"only {len(actions)} actions read from kestrin-cli --help")
for action in actions:
    if f"kestrin-cli {action} " not in text:
        problems.append(f"no example of kestrin-cli {action}")

for p in problems:
    print(f"FAIL: {readme}: {p}")
print(f"README.txt: {len(captions)} captions, {len(actions)} actions checked, {len(problems)} problems")
sys.exit(1 if problems else 0)
