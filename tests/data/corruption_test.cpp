// Damaged files give a clear error or are read as far as they are sound; never a crash.
#include <gtest/gtest.h>

#include <functional>

#include "data/mdx.h"
#include "tests/data/temp_folder.h"

namespace tobrin {
namespace {

using testing::TempFolder;

// Three records with memos, then the bytes handed to each case for damage.
class Corruption : public ::testing::Test {
 protected:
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
  Status reopen() {
    testing::writeFile(dir.file("pets.DBF"), dbf);
    testing::writeFile(dir.file("pets.DBT"), dbt);
    table = std::make_unique<Table>(testing::petsSpec(), dir.path());
    return table->open();
  }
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
  dbf.resize(headerLength() + 2 * recordLength() + 10);  // third record cut
  ASSERT_TRUE(reopen().ok());
  EXPECT_EQ(testing::namesInOrder(*table), (std::vector<std::string>{"A", "B"}));
}

TEST_F(Corruption, GarbageAfterTheEndMarkerIsIgnored) {
  dbf += std::string(1000, '\xAB');
  ASSERT_TRUE(reopen().ok());
  EXPECT_EQ(testing::namesInOrder(*table), (std::vector<std::string>{"A", "B", "C"}));
  testing::addNames(*table, {"D"});
  table.reset();
  ASSERT_TRUE((table = std::make_unique<Table>(testing::petsSpec(), dir.path()))->open().ok());
  EXPECT_EQ(table->recordCount(), 4);
}

TEST_F(Corruption, OpenRemovesWhatAnInterruptedAppendLeftAndSaysSo) {
  const size_t size = dbf.size();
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
  testing::writeFile(dir.file("pets.DBF"), dbf + std::string(300, 'x'));  // another holder's append under way
  Table second(testing::petsSpec(), dir.path());
  ASSERT_TRUE(second.open().ok());
  EXPECT_TRUE(second.recovered().empty());
  EXPECT_EQ(testing::readFile(dir.file("pets.DBF")).size(), dbf.size() + 300);
}

TEST_F(Corruption, OpenRebuildsAnIndexThatDoesNotMatchTheRecords) {
  ASSERT_TRUE(reopen().ok());
  const std::string mdxOfThree = testing::readFile(dir.file("pets.MDX"));
  testing::addNames(*table, {"D"});
  table.reset();
  for (const auto& [mdx, said] : {std::pair{mdxOfThree, "pets.MDX: rebuilt, as it did not match the records"},
                                  std::pair{std::string(), "pets.MDX: rebuilt, as it did not match the records"}}) {
    testing::writeFile(dir.file("pets.MDX"), mdx);
    Table t(testing::petsSpec(), dir.path());
    ASSERT_TRUE(t.open().ok());
    EXPECT_EQ(t.recovered(), std::vector<std::string>{said});
    auto tags = readMdx(dir.file("pets.MDX"));
    ASSERT_TRUE(tags.ok()) << tags.message();
    EXPECT_EQ(tags->front().entries.size(), 4u);
  }
  std::remove(dir.file("pets.MDX").c_str());
  Table t(testing::petsSpec(), dir.path());
  ASSERT_TRUE(t.open().ok());
  EXPECT_EQ(t.recovered(), std::vector<std::string>{"pets.MDX: rebuilt, as it was missing"});
  t.close();
  ASSERT_TRUE(t.open().ok());
  EXPECT_TRUE(t.recovered().empty()) << "a sound index is left alone";
}

TEST_F(Corruption, MemoPointerBeyond32BitsIsDamageNeverFollowed) {
  const size_t memoField = headerLength() + 1 + 20 + 6 + 20 + 14 + 8;  // NOTES of record 1
  // 4444444444 mod 2^32 is 149476852: a pointer cut to 32 bits would name that block.
  dbf.replace(memoField, 10, "4444444444");
  ASSERT_TRUE(reopen().ok());
  EXPECT_EQ(table->text("NOTES"), "");
  auto notes = table->checkedText(table->fieldIndex("NOTES"));
  ASSERT_FALSE(notes.ok());
  EXPECT_EQ(notes.message(), dir.file("pets.DBF") +
                                 ": the memo pointer \"4444444444\" is not a memo block number (field NOTES of record 1)");
  ASSERT_TRUE(table->moveToRecNo(2));
  ASSERT_TRUE(table->deleteRecord().ok());
  Status packed = table->pack();
  EXPECT_EQ(packed.message(), notes.message() + "; pack stops before changing anything");
  EXPECT_EQ(table->recordCount(), 2);
}

TEST_F(Corruption, MemoDamageLeavesTheRestReadable) {
  const size_t memoField = headerLength() + 1 + 20 + 6 + 20 + 14 + 8;  // NOTES of record 1
  dbf.replace(memoField, 10, "    999999");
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

TEST_F(Corruption, MissingMemoFileIsAnError) {
  ASSERT_TRUE(reopen().ok());
  table.reset();
  std::remove(dir.file("pets.DBT").c_str());
  Table t(testing::petsSpec(), dir.path());
  Status s = t.open();
  EXPECT_NE(s.message().find("pets.DBT: the file does not exist"), std::string::npos) << s.message();
}

TEST_F(Corruption, FilesFromOtherSystemsAreFoundWhateverTheCase) {
  std::rename(dir.file("pets.DBF").c_str(), dir.file("PETS.dbf").c_str());
  std::rename(dir.file("pets.DBT").c_str(), dir.file("Pets.Dbt").c_str());
  Table t(testing::petsSpec(), dir.path());
  ASSERT_TRUE(t.open().ok());
  EXPECT_EQ(t.text("NOTES"), "memo A");
}

}  // namespace
}  // namespace tobrin
