// Drives the table store for the interoperability test (interop_test.py):
//   interop_tool write DIR        writes pets (dBASE IV, memo, index tag), plain (no memo) and
//                                 the kennel database's seasons
//   interop_tool dump FILE.DBF    prints every live record as one JSON object per line
//   interop_tool append FILE.DBF  appends one record with a memo to a foreign table
#include <cstdio>
#include <iostream>
#include <string>

#include "data/new_database.h"
#include "data/schema.h"
#include "data/table.h"
#include "tests/data/temp_folder.h"

namespace {

using tobrin::Status;
using tobrin::Table;
using tobrin::TableSpec;

const TableSpec& pets() { return tobrin::testing::petsSpec(); }

const TableSpec& plain() {
  static const TableSpec spec = [] {
    TableSpec s = pets();
    s.object = "Plain";
    s.file = "plain";
    s.fields.pop_back();
    s.tags.clear();
    return s;
  }();
  return spec;
}

// The values interop_test.py expects; the memo of the third spans several blocks.
const std::vector<std::vector<std::string>> kRows = {
    {"Rex", "3", "12.5", "199.99", "2021-04-01", "Good boy.\nLikes walks."},
    {"Ärger Zoë", "-2", "0.1", "0", "1999-12-31", "Prix: 5 € — “fine”"},
    {"Max", "", "", "", "", std::string(1500, 'x')},
    {"bella", "32767", "-0.25", "-3.5", "2024-02-29", ""},
    // Header and text fill exactly one block, the last of the memo file.
    {"Last", "1", "1", "1.00", "2000-01-01", std::string(504, 'y')},
};

int fail(const Status& s) {
  std::cerr << s.message() << "\n";
  return 1;
}

// The kennel database's own seasons table, fields in file order: DAM, START, END, NOTES.
const std::vector<std::vector<std::string>> kSeasons = {
    {"Willow of Ärden", "2025-03-01", "2025-03-21", "Short season.\nMated on day 11."},
    {"Amber", "2024-09-15", "", ""},
    {"Maple", "2024-02-29", "2024-03-20", std::string(700, 'z')},
};

Status writeRows(const std::string& dir, const TableSpec& spec, const std::vector<std::vector<std::string>>& rows) {
  if (Status s = tobrin::createTable(dir, spec); !s.ok()) return s;
  Table t(spec, dir);
  if (Status s = t.open(); !s.ok()) return s;
  for (const auto& row : rows) {
    Status s = t.append();
    for (size_t i = 0; i < spec.fields.size() && s.ok(); ++i) s = t.setText(spec.fields[i].name, row[i]);
    if (s.ok()) s = t.post();
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

int write(const std::string& dir) {
  for (const TableSpec* spec : {&pets(), &plain()})
    if (Status s = writeRows(dir, *spec, kRows); !s.ok()) return fail(s);
  if (Status s = writeRows(dir, *tobrin::findTable("seasons"), kSeasons); !s.ok()) return fail(s);
  return 0;
}

std::string json(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else out += static_cast<char>(c);
  }
  return out + "\"";
}

int dump(const std::string& path) {
  Table t(path);
  if (Status s = t.open(); !s.ok()) return fail(s);
  for (int64_t r = 1; r <= t.recordCount() + 1000 && t.recordCount() > 0; ++r) {
    if (!t.moveToRecNo(r)) continue;
    std::string line = "{";
    for (size_t i = 0; i < t.fields().size(); ++i)
      line += (i ? ", " : "") + json(t.fields()[i].name) + ": " + json(t.text(static_cast<int>(i)));
    std::cout << line << "}\n";
  }
  return 0;
}

int append(const std::string& path) {
  Table t(path);
  if (Status s = t.open(); !s.ok()) return fail(s);
  Status s = t.append();
  if (s.ok()) s = t.setText("NAME", "Appended Été");
  if (s.ok()) s = t.setText("NOTES", "memo from the engine\nsecond line");
  if (s.ok()) s = t.post();
  return s.ok() ? 0 : fail(s);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: interop_tool write DIR | dump FILE.DBF | append FILE.DBF\n";
    return 2;
  }
  const std::string command = argv[1];
  if (command == "write") return write(argv[2]);
  if (command == "dump") return dump(argv[2]);
  if (command == "append") return append(argv[2]);
  std::cerr << "unknown command " << command << "\n";
  return 2;
}
