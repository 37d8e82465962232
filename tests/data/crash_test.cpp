// A crash at any instant of an append or a pack loses nothing that was saved: every state
// the write order can leave on disk reopens to the old table or the new one.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/field_patch.h"
#include "data/rewrite.h"
#include "tests/data/temp_folder.h"

namespace tobrin {
namespace {

using testing::TempFolder;

// One simulated disk write: bytes laid over the named file from offset on, growing the file when
// they reach past its end.
struct Write {
  std::string file;
  size_t offset;
  std::string bytes;
};

// Live records as "NAME:NOTES" in physical order.
std::vector<std::string> contents(const std::string& folder) {
  Table t(testing::petsSpec(), folder);
  Status s = t.open();
  EXPECT_TRUE(s.ok()) << s.message();
  std::vector<std::string> out;
  for (int64_t r = 1; r <= 100; ++r)
    if (t.moveToRecNo(r)) out.push_back(t.text("NAME") + ":" + t.text("NOTES"));
  return out;
}

// The table goes out of scope before the caller reads the files. A failed ASSERT leaves only this
// function, not the test that called it.
void fill(const std::string& folder, const std::vector<std::string>& names) {
  Table t(testing::petsSpec(), folder);
  ASSERT_TRUE(t.open().ok());
  for (const std::string& n : names) {
    ASSERT_TRUE(t.append().ok());
    ASSERT_TRUE(t.setText("NAME", n).ok());
    ASSERT_TRUE(t.setText("NOTES", "about " + n).ok());
    ASSERT_TRUE(t.post().ok());
  }
}

// Acts like a positioned write: bytes outside the range stay, and a gap before offset is filled
// with zeros. With a 10-byte file, offset 12 and 3 bytes, the file grows to 15 and bytes 10 and 11
// are zero.
void put(std::string& file, size_t offset, std::string_view bytes) {
  if (file.size() < offset + bytes.size()) file.resize(offset + bytes.size(), '\0');
  file.replace(offset, bytes.size(), bytes);
}

TEST(Crash, AppendCutAtEveryByteLosesNoSavedRecord) {
  TempFolder dir;
  testing::createTable(dir.path(), testing::petsSpec());
  fill(dir.path(), {"A", "B"});
  const std::string dbf0 = testing::readFile(dir.file("pets.DBF"));
  const std::string dbt0 = testing::readFile(dir.file("pets.DBT"));
  fill(dir.path(), {"C"});
  const std::string dbf1 = testing::readFile(dir.file("pets.DBF"));
  const std::string dbt1 = testing::readFile(dir.file("pets.DBT"));
  // Header and record lengths are stored low byte first: 0x61 0x01 gives 0x161, or 353. The casts
  // matter because a plain char of 0x80 or more may be negative and would set all the higher bits.
  // With two records saved, the third starts at hl + 2 * rl.
  const size_t hl = static_cast<uint8_t>(dbf0[8]) | (static_cast<uint8_t>(dbf0[9]) << 8);
  const size_t rl = static_cast<uint8_t>(dbf0[10]) | (static_cast<uint8_t>(dbf0[11]) << 8);

  // The order post() writes in: memo blocks, memo header, the record with the end marker
  // after it, and last the table header's date and count, the moment the record counts.
  const std::vector<Write> writes = {
      {"pets.DBT", dbt0.size(), dbt1.substr(dbt0.size())},
      {"pets.DBT", 0, dbt1.substr(0, 4)},
      {"pets.DBF", hl + 2 * rl, dbf1.substr(hl + 2 * rl, rl + 1)},
      {"pets.DBF", 1, dbf1.substr(1, 7)},
  };
  const std::vector<std::string> before = {"A:about A", "B:about B"};
  const std::vector<std::string> after = {"A:about A", "B:about B", "C:about C"};
  int states = 0;
  for (size_t w = 0; w < writes.size(); ++w) {
    // Both ends count: cut 0 is a crash before this write began, and the full size is one just
    // after it finished. The writes before w are applied whole.
    for (size_t cut = 0; cut <= writes[w].bytes.size(); ++cut) {
      // Every state starts from the saved bytes in memory, not from the disk, since the open in
      // the previous round may have changed the files.
      std::string dbf = dbf0, dbt = dbt0;
      for (size_t k = 0; k <= w; ++k) {
        std::string& target = writes[k].file == "pets.DBF" ? dbf : dbt;
        put(target, writes[k].offset, std::string_view(writes[k].bytes).substr(0, k == w ? cut : std::string::npos));
      }
      testing::writeFile(dir.file("pets.DBF"), dbf);
      testing::writeFile(dir.file("pets.DBT"), dbt);
      const auto seen = contents(dir.path());
      ASSERT_TRUE(seen == before || seen == after) << "write " << w << " cut at " << cut;
      // During the first three writes the header still says two records, so C must stay unseen. In
      // the last write, cuts 0 to 3 touch only the date; cut 4 brings in the count's low byte, 2
      // becoming 3, and C appears.
      if (w + 1 < writes.size()) {
        ASSERT_EQ(seen, before) << "a record counts only once the header counts it";
      }
      ++states;
    }
  }
  // A write of n bytes gives n + 1 states. The two header writes give only 5 and 8, so the total
  // passes 500 only when the memo and record bytes were really captured.
  EXPECT_GT(states, 500);
}

// The pack runs once on a copy in the second folder to obtain the new files. The crash states are
// then built by hand in the first folder from old files, new files, temporary files and the
// marker.
TEST(Crash, PackInterruptedAtEveryStepReopensOldOrNew) {
  TempFolder dir, packed;
  testing::createTable(dir.path(), testing::petsSpec());
  fill(dir.path(), {"A", "B", "C"});
  {
    Table t(testing::petsSpec(), dir.path());
    ASSERT_TRUE(t.open().ok());
    ASSERT_TRUE(t.moveToRecNo(2));
    // Gives the pack a record to drop. Because deleted records are skipped anyway, the old and the
    // packed table both read as A and C; only a comparison of the file bytes can tell which one
    // was kept.
    ASSERT_TRUE(t.deleteRecord().ok());
  }
  const std::vector<std::string> names = {"pets.DBF", "pets.DBT", "pets.MDX"};
  std::map<std::string, std::string> oldFiles, newFiles;
  for (const auto& n : names) {
    oldFiles[n] = testing::readFile(dir.file(n));
    std::filesystem::copy_file(dir.file(n), packed.file(n));
  }
  {
    Table t(testing::petsSpec(), packed.path());
    ASSERT_TRUE(t.open().ok());
    ASSERT_TRUE(t.pack().ok());
  }
  for (const auto& n : names) newFiles[n] = testing::readFile(packed.file(n));
  const std::vector<std::string> expected = {"A:about A", "C:about C"};

  // Clears the whole folder, so no temporary file or marker from an earlier state can influence
  // the next one, then puts the three unpacked files back.
  auto reset = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry.path());
    for (const auto& n : names) testing::writeFile(dir.file(n), oldFiles[n]);
  };
  auto temp = [&](const std::string& n) { return rewrite::temporaryPath(dir.file(n)); };
  // The marker holds the full path of each table file on its own line, in the order of names, and
  // a closing "end" line that shows it was written completely.
  std::string marker;
  for (const auto& n : names) marker += dir.file(n) + "\n";
  marker += "end\n";
  const std::string markerPath = dir.file("pets.DBF") + ".tobrin-commit";

  // Step 1: temporary files written partly, in order.
  for (size_t f = 0; f < names.size(); ++f) {
    // Each temporary file is tried empty, half written and whole, with those before it whole. No
    // marker exists yet, so even a full set of temporary files is not a commit.
    for (size_t cut : {size_t{0}, newFiles[names[f]].size() / 2, newFiles[names[f]].size()}) {
      reset();
      for (size_t k = 0; k < f; ++k) testing::writeFile(temp(names[k]), newFiles[names[k]]);
      testing::writeFile(temp(names[f]), newFiles[names[f]].substr(0, cut));
      // contents() opens the table, and that open does the cleaning up. The check for the
      // temporary file must therefore come after it.
      EXPECT_EQ(contents(dir.path()), expected) << names[f] << " cut at " << cut;
      EXPECT_FALSE(std::filesystem::exists(temp(names[f]))) << "unfinished work is removed";
    }
  }
  // Step 2: the marker written partly (not committed), then whole.
  for (size_t cut = 0; cut <= marker.size(); ++cut) {
    reset();
    for (const auto& n : names) testing::writeFile(temp(n), newFiles[n]);
    testing::writeFile(markerPath, marker.substr(0, cut));
    EXPECT_EQ(contents(dir.path()), expected) << "marker cut at " << cut;
    EXPECT_FALSE(std::filesystem::exists(markerPath));
  }
  // Step 3: some renames done.
  for (size_t done = 0; done <= names.size(); ++done) {
    reset();
    for (size_t k = 0; k < names.size(); ++k) {
      if (k < done) testing::writeFile(dir.file(names[k]), newFiles[names[k]]);
      else testing::writeFile(temp(names[k]), newFiles[names[k]]);
    }
    testing::writeFile(markerPath, marker);
    EXPECT_EQ(contents(dir.path()), expected) << done << " renamed";
    // This holds even with no rename done: once the marker is whole, opening must finish the pack
    // and not fall back to the old files.
    EXPECT_EQ(testing::readFile(dir.file("pets.DBF")), newFiles["pets.DBF"]) << "the packed table wins";
    EXPECT_FALSE(std::filesystem::exists(markerPath));
  }
}

// A field rewrite's journal left by a cut: a complete one is written again when the table
// is opened, one cut short (before its "end") is dropped with the table untouched. The
// journals here rewrite the header's date of last update (bytes 1 to 3).
struct PatchCase {
  // Becomes the test's name suffix, so it may hold only letters, digits and underscores and must
  // be unique.
  const char* name;
  std::string journal;
  bool replayed;
};

class FieldPatchRecovery : public ::testing::TestWithParam<PatchCase> {};

TEST_P(FieldPatchRecovery, OpeningTheTableFinishesOrDropsIt) {
  TempFolder dir;
  testing::createTable(dir.path(), testing::petsSpec());
  fill(dir.path(), {"Rex"});
  const std::string dbf = dir.file("pets.DBF");
  std::string expected = testing::readFile(dbf);
  // The journal line "1 7c0c1f" means offset 1 and the bytes 7c, 0c, 1f in hex. A dropped journal
  // leaves expected as it was read, so the whole file must then be unchanged.
  if (GetParam().replayed) expected.replace(1, 3, "\x7c\x0c\x1f");
  testing::writeFile(field_patch::journalPath(dbf), GetParam().journal);
  Table t(testing::petsSpec(), dir.path());
  ASSERT_TRUE(t.open().ok());
  EXPECT_FALSE(std::filesystem::exists(field_patch::journalPath(dbf)));
  // One entry is reported whether the journal was replayed or dropped.
  EXPECT_EQ(t.recovered().size(), 1u);
  EXPECT_EQ(testing::readFile(dbf), expected);
  EXPECT_EQ(contents(dir.path()), std::vector<std::string>{"Rex:about Rex"});
}

// The last case begins with the letters "end" but is no closing line, so it must not pass for a
// complete journal.
INSTANTIATE_TEST_SUITE_P(Cases, FieldPatchRecovery,
                         ::testing::Values(PatchCase{"complete", "1 7c0c1f\nend\n", true},
                                           PatchCase{"cut_before_its_end", "1 7c0c1f\n", false},
                                           PatchCase{"cut_in_a_line", "1 7c0", false},
                                           PatchCase{"not_a_journal", "end of \x01 the world\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tobrin
