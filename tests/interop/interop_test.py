#!/usr/bin/python3
"""Tables written by the engine read back with the same values by Perl's XBase module and by
python3-dbf; tables written by python3-dbf (dBASE III with memos) read by the engine."""
import datetime
import json
import os
import subprocess
import sys
import tempfile

import dbf

TOOL = sys.argv[1]
HERE = os.path.dirname(os.path.abspath(__file__))

ROWS = [
    {"NAME": "Rex", "AGE": "3", "WEIGHT": "12.5", "PRICE": "199.99", "BORN": "2021-04-01",
     "NOTES": "Good boy.\nLikes walks."},
    {"NAME": "Ärger Zoë", "AGE": "-2", "WEIGHT": "0.1", "PRICE": "0", "BORN": "1999-12-31",
     "NOTES": "Prix: 5 € — “fine”"},
    {"NAME": "Max", "AGE": "", "WEIGHT": "", "PRICE": "", "BORN": "", "NOTES": "x" * 1500},
    {"NAME": "bella", "AGE": "32767", "WEIGHT": "-0.25", "PRICE": "-3.5", "BORN": "2024-02-29", "NOTES": ""},
    # Perl XBase reads a memo whose header and text fill exactly the last block as undefined.
    {"NAME": "Last", "AGE": "1", "WEIGHT": "1", "PRICE": "1.00", "BORN": "2000-01-01", "NOTES": "y" * 504},
]
# The kennel database's seasons as interop_tool writes them, in file order.
SEASONS = [
    {"DAM": "Willow of Ärden", "START": "2025-03-01", "END": "2025-03-21",
     "NOTES": "Short season.\nMated on day 11."},
    {"DAM": "Amber", "START": "2024-09-15", "END": "", "NOTES": ""},
    {"DAM": "Maple", "START": "2024-02-29", "END": "2024-03-20", "NOTES": "z" * 700},
]
DATES = ("BORN", "START", "END")
failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def number(text):
    return None if text.strip() == "" else float(text)


def same_values(what, record, row):
    """Compares a record read by another tool with the row the engine wrote."""
    for field, want in row.items():
        if field not in record:
            continue
        got = record[field]
        if field in ("AGE", "WEIGHT", "PRICE"):
            check(f"{what} {field}", number(str(got) if got is not None else ""), number(want))
        elif field in DATES:
            text = "" if got in (None, "") else str(got)
            if len(text) == 8 and text.isdigit():
                text = f"{text[:4]}-{text[4:6]}-{text[6:]}"
            check(f"{what} {field}", text, want)
        else:
            check(f"{what} {field}", (got or "").rstrip(" "), want)


def perl_dump(*args):
    out = subprocess.run(["perl", os.path.join(HERE, "xbase_dump.pl"), *args],
                         check=True, capture_output=True, text=True).stdout
    return [json.loads(line) for line in out.splitlines()]


def engine_dump(path):
    out = subprocess.run([TOOL, "dump", path], check=True, capture_output=True, text=True).stdout
    return [json.loads(line) for line in out.splitlines()]


def perl_reads(folder, stem, rows, tag):
    """Perl XBase reads the table `stem` the engine wrote with `rows`, and walks its tag."""
    path = os.path.join(folder, stem + ".DBF")
    records = perl_dump(path)
    check(f"perl {stem} count", len(records), len(rows))
    for i, (record, row) in enumerate(zip(records, rows)):
        same_values(f"perl {stem} #{i + 1}", record, row)
    by_tag = [r[tag].rstrip() for r in perl_dump(path, os.path.join(folder, stem + ".MDX"), tag)]
    check(f"perl {stem} {tag} tag order", by_tag, sorted((r[tag] for r in rows), key=lambda s: s.encode("cp1252")))


with tempfile.TemporaryDirectory() as folder:
    subprocess.run([TOOL, "write", folder], check=True)
    plain = os.path.join(folder, "plain.DBF")

    # Perl XBase: pets, then the kennel database's own seasons table, each .DBF with its
    # dBASE IV memos, then the .MDX tag order. python3-dbf refuses dBASE IV tables with
    # memos, so it reads only the memo-less table below.
    perl_reads(folder, "pets", ROWS, "NAME")
    perl_reads(folder, "seasons", SEASONS, "DAM")

    # python3-dbf reads dBASE III/IV tables without memos.
    table = dbf.Table(plain)
    table.open(dbf.READ_ONLY)
    check("python-dbf plain count", len(table), len(ROWS))
    for i, (record, row) in enumerate(zip(table, ROWS)):
        values = {name.upper(): record[name] for name in table.field_names}
        values = {k: ("" if v is None else v) for k, v in values.items()}
        if isinstance(values["BORN"], (datetime.date, dbf.Date)) and values["BORN"]:
            values["BORN"] = values["BORN"].strftime("%Y-%m-%d")
        same_values(f"python-dbf plain #{i + 1}", values, row)
    table.close()

    # A dBASE III table with memos and cp1252 text made by python3-dbf, read and appended
    # to by the engine, then read back by python3-dbf.
    theirs = os.path.join(folder, "theirs.dbf")
    table = dbf.Table(theirs, "NAME C(30); AGE N(6,0); BORN D; NOTES M", dbf_type="db3", codepage="cp1252")
    table.open(dbf.READ_WRITE)
    table.append(("Crème Brûlée", 4, dbf.Date(2019, 7, 14), "Œuvre\nnumber two €"))
    table.append(("Second", 0, None, ""))
    table.close()
    mine = engine_dump(theirs)
    check("engine reads python-dbf", [(r["NAME"], r["AGE"], r["BORN"], r["NOTES"]) for r in mine],
          [("Crème Brûlée", "4", "2019-07-14", "Œuvre\nnumber two €"), ("Second", "0", "", "")])
    subprocess.run([TOOL, "append", theirs], check=True)
    table = dbf.Table(theirs)
    table.open(dbf.READ_ONLY)
    last = table[-1]
    check("python-dbf reads the engine's append", (last.name.rstrip(), last.notes),
          ("Appended Été", "memo from the engine\nsecond line"))
    check("python-dbf keeps the earlier memo", table[0].notes, "Œuvre\nnumber two €")
    table.close()

for failure in failures:
    print("FAIL", failure)
print(f"{0 if failures else 1} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
