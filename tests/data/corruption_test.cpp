// Damaged files give a clear error or are read as far as they are sound; never a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>

#include "data/csv.h"
#include "data/mdx.h"
#include "data/rewrite.h"
#include "tests/data/temp_folder.h"

namespace tobrin {
namespace {

using testing::TempFolder;

// Three records with memos, then the bytes handed to each case for damage.
class Corruption : public ::testing::Test {
 protected:
  // The memos land in blocks 1, 2 and 3 of the memo file, 512 bytes each, after the header in
  // block 0. The cases below compute their byte offsets from that layout.
  void SetUp() override {
    testing::createTable(dir.path(), testing::petsSpec());
    Table t(testing::petsSpec(), dir.path());
    ASSERT_TRUE(t.open().ok());
    for (const char* n : {"A", "B", "C"}) {
      ASSERT_TRUE(t.append().ok());
      ASSERT_TRUE(t.setText("NAME", n).ok());
      ASSERT_TRUE(t.setText("NOTES", std::string("memo ") + n).ok());
      ASSERT_TRUE(t.post().ok());
    }
    dbf = testing::readFile(dir.file("pets.DBF"));
    dbt = testing::readFile(dir.file("pets.DBT"));
  }
  // Writes the bytes as they now stand, then replaces the Table; the assignment destroys the old
  // one before open runs, so the new one does not share the files with it. The index file is not
  // rewritten and stays as the last Table left it.
  Status reopen() {
    testing::writeFile(dir.file("pets.DBF"), dbf);
    testing::writeFile(dir.file("pets.DBT"), dbt);
    table = std::make_unique<Table>(testing::petsSpec(), dir.path());
    return table->open();
  }
  // Both lengths are 16-bit, low byte first. The casts matter where char is signed: a low byte of
  // 0xE1 must count as 225, not as a negative number that would set the high bits too.
  size_t headerLength() const { return static_cast<uint8_t>(dbf[8]) | (static_cast<uint8_t>(dbf[9]) << 8); }
  size_t recordLength() const { return static_cast<uint8_t>(dbf[10]) | (static_cast<uint8_t>(dbf[11]) << 8); }
  TempFolder dir;
  std::string dbf, dbt;
  std::unique_ptr<Table> table;
};

struct Damage {
  const char* name;
  std::function<void(std::string& dbf, size_t headerLength)> apply;
  const char* message;  // expected part of the error
};

TEST_F(Corruption, BrokenHeadersGiveClearErrors) {
  // Byte 0 is the version, 8 and 9 the header length, 10 and 11 the record length. Field
  // descriptors start at 32 and take 32 bytes each, with the name first, the type at 11 and the
  // width at 16; so 32 + 32 + 11 is the type of AGE, the second field. A 0x0D at 32 ends the field
  // list before it starts, and a record length of 5 cannot hold the 20 characters of NAME.
  const std::vector<Damage> cases = {
      {"empty file", [](std::string& b, size_t) { b.clear(); }, "too short to be a dBASE table"},
      {"cut in the header", [](std::string& b, size_t) { b.resize(40); }, "header is cut short"},
      {"unknown version", [](std::string& b, size_t) { b[0] = 0x30; }, "version byte 0x30"},
      {"zero width", [](std::string& b, size_t) { b[32 + 16] = 0; }, "has width 0"},
      {"record length too small", [](std::string& b, size_t) { b[10] = 5; b[11] = 0; }, "beyond the record length"},
      {"header length too small", [](std::string& b, size_t) { b[8] = 3; b[9] = 0; }, "header length 3 is too small"},
      {"no fields", [](std::string& b, size_t) { b[32] = 0x0D; }, "declares no fields"},
      {"field renamed", [](std::string& b, size_t) { b[32] = 'X'; }, "has no field NAME"},
      {"field retyped", [](std::string& b, size_t) { b[32 + 32 + 11] = 'C'; }, "field AGE should be a whole number field"},
  };
  const std::string original = dbf;
  for (const Damage& d : cases) {
    dbf = original;
    // headerLength() is evaluated before apply runs, so it still reads an intact header, even for
    // the case that empties the file. That needs the restore on the line before.
    d.apply(dbf, headerLength());
    Status s = reopen();
    EXPECT_FALSE(s.ok()) << d.name;
    EXPECT_NE(s.message().find(d.message), std::string::npos) << d.name << ": " << s.message();
    EXPECT_NE(s.message().find("pets.DBF"), std::string::npos) << d.name << " names the file";
  }
}

TEST_F(Corruption, CountBeyondTheFileReadsTheWholeRecords) {
  dbf[4] = 9;  // the header claims nine records
  ASSERT_TRUE(reopen().ok());
  EXPECT_EQ(table->recordCount(), 3);
  // The header still claims nine records; two whole ones and ten bytes of a third are left, and
  // the fragment must not appear as a record.
  dbf.resize(headerLength() + 2 * recordLength() + 10);  // third record cut
  ASSERT_TRUE(reopen().ok());
  EXPECT_EQ(testing::namesInOrder(*table), (std::vector<std::string>{"A", "B"}));
}

TEST_F(Corruption, GarbageAfterTheEndMarkerIsIgnored) {
  dbf += std::string(1000, '\xAB');
  ASSERT_TRUE(reopen().ok());
  EXPECT_EQ(testing::namesInOrder(*table), (std::vector<std::string>{"A", "B", "C"}));
  // Appending must put D right after the third record and not behind the garbage, or the fresh
  // open below would not count four.
  testing::addNames(*table, {"D"});
  table.reset();
  ASSERT_TRUE((table = std::make_unique<Table>(testing::petsSpec(), dir.path()))->open().ok());
  EXPECT_EQ(table->recordCount(), 4);
}

TEST_F(Corruption, OpenRemovesWhatAnInterruptedAppendLeftAndSaysSo) {
  const size_t size = dbf.size();
  // Drops the end marker, as an append overwrites it first. The file is then 699 bytes longer than
  // before; removing the 700 and putting the marker back gives the original size again.
  dbf.pop_back();
  dbf += std::string(700, 'x');
  ASSERT_TRUE(reopen().ok());
  EXPECT_EQ(table->recovered(),
            std::vector<std::string>{"pets.DBF: removed the 700 bytes an interrupted save left after the last record"});
  EXPECT_EQ(testing::readFile(dir.file("pets.DBF")).size(), size);
  EXPECT_EQ(testing::namesInOrder(*table), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(Corruption, AnOpenThatSharesTheTableLeavesTrailingBytesToTheirWriter) {
  ASSERT_TRUE(reopen().ok());
  // The first Table stays open throughout, so the second is not alone with the file and must not
  // cut bytes that may belong to a save in progress.
  testing::writeFile(dir.file("pets.DBF"), dbf + std::string(300, 'x'));  // another holder's append under way
  Table second(testing::petsSpec(), dir.path());
  ASSERT_TRUE(second.open().ok());
  EXPECT_TRUE(second.recovered().empty());
  EXPECT_EQ(testing::readFile(dir.file("pets.DBF")).size(), dbf.size() + 300);
}

// The index's time against the table's: a save cut short between its records and its
// index leaves the index older than the records.
void dateIndex(const TempFolder& dir, std::chrono::seconds afterTheTable) {
  namespace fs = std::filesystem;
  // Call this after the last write to either file, since a write sets a new time and undoes the
  // dating.
  fs::last_write_time(dir.file("pets.MDX"), fs::last_write_time(dir.file("pets.DBF")) + afterTheTable);
}

TEST_F(Corruption, OpenRebuildsAnIndexThatMayNotMatchTheRecords) {
  ASSERT_TRUE(reopen().ok());
  // This index knows A, B and C only. Once D is added it is out of step with the records, and each
  // case puts it, or a damaged form of it, back in place.
  const std::string mdxOfThree = testing::readFile(dir.file("pets.MDX"));
  testing::addNames(*table, {"D"});
  table.reset();
  const std::string rebuilt = "pets.MDX: rebuilt, as it did not match the records";
  struct Case {
    const char* name;
    std::string mdx;
    std::chrono::seconds dated;
    bool interruptedCommit;  // an index commit cut short left its temporary file
    std::vector<std::string> recovered;
  };
  // Equal times count as doubtful, since they cannot show which file was written last. The later
  // cases are dated 5 seconds after the records, so the date alone would let them pass: the
  // leftover temporary file or the unreadable index must force the rebuild.
  const std::vector<Case> cases = {
      {"older than the records", mdxOfThree, -std::chrono::seconds(1), false, {rebuilt}},
      {"as old as the records", mdxOfThree, std::chrono::seconds(0), false, {rebuilt}},
      {"newer, but a commit was cut short", mdxOfThree, std::chrono::seconds(5), true,
       {"pets.DBF: undid an interrupted pack, empty or index update", rebuilt}},
      {"newer, but empty", std::string(), std::chrono::seconds(5), false, {rebuilt}},
      {"newer, but its header cut short", mdxOfThree.substr(0, 1000), std::chrono::seconds(5), false, {rebuilt}},
  };
  for (const Case& c : cases) {
    testing::writeFile(dir.file("pets.MDX"), c.mdx);
    dateIndex(dir, c.dated);
    if (c.interruptedCommit) testing::writeFile(rewrite::temporaryPath(dir.file("pets.MDX")), "");
    Table t(testing::petsSpec(), dir.path());
    ASSERT_TRUE(t.open().ok()) << c.name;
    EXPECT_EQ(t.recovered(), c.recovered) << c.name;
    // Reads the index file directly, without the Table: four entries mean D is in it, where the
    // planted index had three.
    auto tags = readMdx(dir.file("pets.MDX"));
    ASSERT_TRUE(tags.ok()) << c.name << ": " << tags.message();
    EXPECT_EQ(tags->front().entries.size(), 4u) << c.name;
  }
  std::remove(dir.file("pets.MDX").c_str());
  Table t(testing::petsSpec(), dir.path());
  ASSERT_TRUE(t.open().ok());
  EXPECT_EQ(t.recovered(), std::vector<std::string>{"pets.MDX: rebuilt, as it was missing"});
  // The same Table is opened again: recovered() speaks of the latest open only, and the index just
  // rebuilt must now pass without another rebuild.
  t.close();
  ASSERT_TRUE(t.open().ok());
  EXPECT_TRUE(t.recovered().empty()) << "a sound index is left alone";
}

TEST_F(Corruption, AnIndexThatMatchesIsDatedSoTheNextOpenTakesItAsItStands) {
  ASSERT_TRUE(reopen().ok());
  table.reset();
  // The records written a while ago, as any table not written this very moment (a touch
  // within the file system's clock tick of their writing could not date the index after
  // them); the index older still.
  std::filesystem::last_write_time(dir.file("pets.DBF"),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2));
  // The records are now 2 seconds old and the index 3. An older index is compared first and
  // rebuilt only if it differs; this one matches, so nothing is reported.
  dateIndex(dir, -std::chrono::seconds(1));
  for (int open = 0; open < 2; ++open) {
    Table t(testing::petsSpec(), dir.path());
    ASSERT_TRUE(t.open().ok());
    EXPECT_TRUE(t.recovered().empty()) << "open " << open;
  }
  // The first open must have moved the index's date past the records', which spares later opens
  // the comparison.
  EXPECT_GT(std::filesystem::last_write_time(dir.file("pets.MDX")),
            std::filesystem::last_write_time(dir.file("pets.DBF")));
}

// Only another program can leave a wrong index dated after the records (or a clock set
// back): open takes it as it stands, and a check of the database compares it all the same.
TEST_F(Corruption, VerifyingComparesEvenAnIndexDatedAfterTheRecords) {
  ASSERT_TRUE(reopen().ok());
  const std::string mdxOfThree = testing::readFile(dir.file("pets.MDX"));
  testing::addNames(*table, {"D"});
  table.reset();
  testing::writeFile(dir.file("pets.MDX"), mdxOfThree);
  dateIndex(dir, std::chrono::seconds(5));
  Table t(testing::petsSpec(), dir.path());
  ASSERT_TRUE(t.open().ok());
  EXPECT_TRUE(t.recovered().empty());
  // Still three entries: open went by the date and did not notice that D is absent.
  EXPECT_EQ(readMdx(dir.file("pets.MDX"))->front().entries.size(), 3u);
  // Returns ok although the index was wrong, because it could be rebuilt; the news is in
  // recovered().
  ASSERT_TRUE(t.verifyIndex().ok());
  EXPECT_EQ(t.recovered(), std::vector<std::string>{"pets.MDX: rebuilt, as it did not match the records"});
  EXPECT_EQ(readMdx(dir.file("pets.MDX"))->front().entries.size(), 4u);
  EXPECT_EQ(testing::namesInOrder(t), (std::vector<std::string>{"A", "B", "C", "D"})) << "the cursor is unharmed";
}

TEST_F(Corruption, MemoPointerBeyond32BitsIsDamageNeverFollowed) {
  // The 1 is the deletion flag, followed by the widths of NAME, AGE, WEIGHT, PRICE and BORN, so
  // NOTES starts 69 bytes into the record. Its pointer is ten characters of decimal text.
  const size_t memoField = headerLength() + 1 + 20 + 6 + 20 + 14 + 8;  // NOTES of record 1
  // 4444444444 mod 2^32 is 149476852: a pointer cut to 32 bits would name that block.
  dbf.replace(memoField, 10, "4444444444");
  ASSERT_TRUE(reopen().ok());
  // text() shows a damaged memo as empty; checkedText() is the call that tells damage from a memo
  // that is really empty.
  EXPECT_EQ(table->text("NOTES"), "");
  auto notes = table->checkedText(table->fieldIndex("NOTES"));
  ASSERT_FALSE(notes.ok());
  EXPECT_EQ(notes.message(), dir.file("pets.DBF") +
                                 ": the memo pointer \"4444444444\" is not a memo block number (field NOTES of record 1)");
  // Gives pack something to remove. It still has to carry over record 1's memo, meets the bad
  // pointer there and stops; the deletion itself stands, so two records are counted.
  ASSERT_TRUE(table->moveToRecNo(2));
  ASSERT_TRUE(table->deleteRecord().ok());
  Status packed = table->pack();
  EXPECT_EQ(packed.message(), notes.message() + "; pack stops before changing anything");
  EXPECT_EQ(table->recordCount(), 2);
}

TEST_F(Corruption, MemoDamageLeavesTheRestReadable) {
  const size_t memoField = headerLength() + 1 + 20 + 6 + 20 + 14 + 8;  // NOTES of record 1
  dbf.replace(memoField, 10, "    999999");
  // The length is four bytes, low byte first, at offset 4 of the block. Setting its lowest and
  // highest bytes to 0x7F makes it over two billion.
  dbt[2 * 512 + 4] = '\x7F';  // record 2's memo claims a huge length
  dbt[2 * 512 + 7] = '\x7F';
  dbt.resize(3 * 512 + 100);  // record 3's memo cut short is still whole (it is short)
  ASSERT_TRUE(reopen().ok());
  EXPECT_EQ(table->text("NAME"), "A");
  EXPECT_EQ(table->text("NOTES"), "");
  table->next();
  EXPECT_EQ(table->text("NOTES"), "");
  table->next();
  EXPECT_EQ(table->text("NOTES"), "memo C");
}

// A memo pointer or memo length that no memo can have is refused, reading the record and
// exporting the table alike, with the memo file's own words; the other records' memos read.
TEST_F(Corruption, HostileMemoPointersAndLengthsAreRefused) {
  const size_t memoField = headerLength() + recordLength() + 1 + 20 + 6 + 20 + 14 + 8;  // NOTES of record 2
  // Writes the length of block 2's memo, low byte first: 2000 is 0x7D0 and becomes D0 07 00 00.
  const auto length = [](std::string& b, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) b[2 * 512 + 4 + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  const std::string block2 = dir.file("pets.DBT") + ": memo block 2";
  const std::string where = " (field NOTES of record 2)";
  const struct {
    const char* name;
    std::function<void(std::string& dbf, std::string& dbt)> apply;
    std::string message;
  } cases[] = {
      {"pointer past the end", [&](std::string& b, std::string&) { b.replace(memoField, 10, "    999999"); },
       dir.file("pets.DBT") + ": memo block 999999 lies past the end of the memo file"},
      {"pointer into the file's last bytes", [&](std::string& b, std::string& m) {
         // Points record 2 at block 3 and leaves only 5 bytes of that block, fewer than the 8 of a
         // memo's header, so not even its length can be read. This also destroys record 3's own
         // memo.
         b.replace(memoField, 10, "         3");
         m.resize(3 * 512 + 5);
       },
       dir.file("pets.DBT") + ": memo block 3 is cut short"},
      {"length beyond the memo limit", [&](std::string&, std::string& m) { length(m, 0x7F7F7F7F); },
       block2 + " says it is 2139062143 bytes long, more than the 64 MB a memo may hold"},
      {"length past the end of the file", [&](std::string&, std::string& m) { length(m, 2000); },
       block2 + " says it is 2000 bytes long, which runs past the end of the memo file"},
      {"length shorter than the memo header", [&](std::string&, std::string& m) { length(m, 3); },
       block2 + " says it is 3 bytes long, which runs past the end of the memo file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string goodDbf = dbf, goodDbt = dbt;
    c.apply(dbf, dbt);
    ASSERT_TRUE(reopen().ok());
    EXPECT_EQ(table->text("NOTES"), "memo A");
    table->next();
    auto notes = table->checkedText(table->fieldIndex("NOTES"));
    EXPECT_EQ(notes.message(), c.message + where);
    EXPECT_EQ(table->text("NOTES"), "");
    std::ostringstream csv;
    // The export stops with the same message and leaves the cursor on record 2; the next() below
    // relies on that to reach record 3.
    EXPECT_EQ(exportCsv(*table, csv).message(), c.message + where);
    table->next();
    // Skips the one case that shortens the memo file, where record 3's memo is gone as well.
    if (dbt.size() == goodDbt.size()) {
      EXPECT_EQ(table->text("NOTES"), "memo C");
    }
    dbf = goodDbf;
    dbt = goodDbt;
  }
}

TEST_F(Corruption, MissingMemoFileIsAnError) {
  ASSERT_TRUE(reopen().ok());
  table.reset();
  // A table with a memo field does not open without its memo file, rather than opening with every
  // note empty.
  std::remove(dir.file("pets.DBT").c_str());
  Table t(testing::petsSpec(), dir.path());
  Status s = t.open();
  EXPECT_NE(s.message().find("pets.DBT: the file does not exist"), std::string::npos) << s.message();
}

TEST_F(Corruption, FilesFromOtherSystemsAreFoundWhateverTheCase) {
  // The two names differ in case from the expected ones and from each other, so the memo file must
  // be looked up by itself and not derived from the table's spelling.
  std::rename(dir.file("pets.DBF").c_str(), dir.file("PETS.dbf").c_str());
  std::rename(dir.file("pets.DBT").c_str(), dir.file("Pets.Dbt").c_str());
  Table t(testing::petsSpec(), dir.path());
  ASSERT_TRUE(t.open().ok());
  EXPECT_EQ(t.text("NOTES"), "memo A");
}

}  // namespace
}  // namespace tobrin
