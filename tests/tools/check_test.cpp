// The database check: silent on a sound database, one exact line per fault on a damaged one.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "data/check.h"
#include "data/dbf_header.h"
#include "data/mdx.h"
#include "data/new_database.h"
#include "tests/data/temp_folder.h"
#include "tests/tools/case_name.h"

namespace tobrin {
namespace {

using testing::TempFolder;

// The files of "dams" as bytes; nullopt for a file that should not exist.
struct DamsFiles {
  std::optional<std::string> dbf, dbt, mdx;

  // Parses the bytes as they stand at the call, so an offset worked out after an edit follows that
  // edit. The table file must be present and its header readable, since both results are
  // dereferenced at once.
  dbf::Header header() const { return *dbf::parseHeader(*dbf, "dams.DBF"); }
  // Byte offset of a field of record recNo in the .DBF.
  size_t at(uint32_t recNo, const char* field) const {
    // Records count from 1 and lie one recordLength apart behind the header. A field's offset
    // counts the deletion flag at the front of the record, so the byte before BREED, the first
    // field of dams, is that record's flag.
    const dbf::Header h = header();
    for (const FileField& f : h.fields)
      if (f.name == field) return h.headerLength + (recNo - 1) * h.recordLength + static_cast<size_t>(f.offset);
    ADD_FAILURE() << "no field " << field;
    return 0;
  }
  // Byte offset of a field's descriptor in the .DBF header.
  size_t descriptor(const char* field) const {
    // Descriptors stand one after another in field order behind the fixed part of the header, so
    // the index gives the place. The offset points at the first byte of the name: writing 'X'
    // there turns BREED into XREED, and BREED then counts as missing.
    const dbf::Header h = header();
    for (size_t i = 0; i < h.fields.size(); ++i)
      if (h.fields[i].name == field) return dbf::kFileHeaderSize + i * dbf::kDescriptorSize;
    ADD_FAILURE() << "no field " << field;
    return 0;
  }
};

// "dams" holding Alpha, Bravo and Charlie with memos, and Delta with a memo, deleted but
// not packed (the index still lists it).
class Check : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::createTable(dir.path(), *findTable("dams"));
    Table dams(*findTable("dams"), dir.path());
    ASSERT_TRUE(dams.open().ok());
    for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta"}) {
      ASSERT_TRUE(dams.append().ok());
      ASSERT_TRUE(dams.setText("REG_NAME", name).ok());
      ASSERT_TRUE(dams.setText("MEMO", std::string("memo of ") + name).ok());
      ASSERT_TRUE(dams.post().ok());
      // The index as it was before Delta existed. Put back beside the table of four records, it
      // lacks a key for record 4, and the check reports that although the record is deleted: until
      // a pack, a deleted record keeps its key.
      if (std::string(name) == "Charlie") mdxOfThree = testing::readFile(dir.file("dams.MDX"));
    }
    ASSERT_TRUE(dams.deleteRecord().ok());
  }
  DamsFiles read() const {
    return {testing::readFile(dir.file("dams.DBF")), testing::readFile(dir.file("dams.DBT")),
            testing::readFile(dir.file("dams.MDX"))};
  }
  // Brings the folder to the state of the struct: present bytes replace the file, and an empty
  // optional removes it, which is how a case makes a file go missing.
  void write(const DamsFiles& files) const {
    const std::pair<const std::optional<std::string>*, const char*> all[] = {
        {&files.dbf, "dams.DBF"}, {&files.dbt, "dams.DBT"}, {&files.mdx, "dams.MDX"}};
    for (const auto& [bytes, name] : all) {
      if (*bytes) testing::writeFile(dir.file(name), **bytes);
      else std::remove(dir.file(name).c_str());
    }
  }
  TempFolder dir;
  std::string mdxOfThree;
};

TEST(CheckDatabase, NewDatabaseIsSound) {
  TempFolder dir;
  ASSERT_TRUE(createMissingTables(dir.path(), {"/pictures/example.png", "/sounds/error.wav"}).ok());
  EXPECT_EQ(checkDatabase(dir.path()), std::vector<std::string>{});
}

TEST(CheckDatabase, MissingFolderIsOneLine) {
  TempFolder dir;
  EXPECT_EQ(checkDatabase(dir.file("nowhere")),
            std::vector<std::string>{dir.file("nowhere") + ": the database folder does not exist"});
}

TEST(CheckDatabase, EveryMissingTableIsNamed) {
  TempFolder dir;
  const std::vector<std::string> lines = checkDatabase(dir.path());
  // A missing table file gives one line and nothing further about its memo file or index. The size
  // check is fatal so that front() is not reached with a list that came out short.
  ASSERT_EQ(lines.size(), allTables().size());
  EXPECT_EQ(lines.front(), "dogdef.DBF: the table file is missing");
}

TEST_F(Check, EditedTableWithADeletedRecordIsSound) {
  EXPECT_EQ(checkTable(dir.path(), *findTable("dams")), std::vector<std::string>{});
  Table dams(*findTable("dams"), dir.path());
  ASSERT_TRUE(dams.openExclusive().ok());
  ASSERT_TRUE(dams.pack().ok());
  dams.close();
  EXPECT_EQ(checkTable(dir.path(), *findTable("dams")), std::vector<std::string>{});
}

struct Damage {
  const char* name;
  std::function<void(DamsFiles&, const std::string& mdxOfThree)> apply;
  // The lines expected; one ending in '*' needs only to begin with the rest.
  std::vector<std::string> lines;
};

// Check already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class CheckDamage : public Check, public ::testing::WithParamInterface<Damage> {};

TEST_P(CheckDamage, ReportsEachFaultOnItsOwnLine) {
  DamsFiles files = read();
  GetParam().apply(files, mdxOfThree);
  write(files);
  const std::vector<std::string> lines = checkTable(dir.path(), *findTable("dams"));
  const std::vector<std::string>& expected = GetParam().lines;
  // Fatal, because the loop below indexes both lists with the same i. An empty expected list, as
  // for the missing end marker, demands that nothing is reported.
  ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The star itself is cut off before comparing, so "is damaged*" accepts whatever wording
    // follows "is damaged".
    if (expected[i].ends_with('*')) EXPECT_TRUE(lines[i].starts_with(expected[i].substr(0, expected[i].size() - 1))) << lines[i];
    else EXPECT_EQ(lines[i], expected[i]);
  }
}

// Overwrites as many bytes as pointer has, so pointer must be exactly as wide as the memo field,
// ten characters padded with blanks, to change the whole field and nothing after it.
void setPointer(DamsFiles& f, uint32_t recNo, const std::string& pointer) {
  f.dbf->replace(f.at(recNo, "MEMO"), pointer.size(), pointer);
}

// The expected numbers follow from the fixture. Eight bytes of junk and the end marker make 9.
// Four memos of one block each behind the header block make 5 blocks. "memo of Charlie" has 15
// bytes and is stored with an 8-byte block header as length 23; setting the length's second byte
// to 0x10 adds 4096, which gives 4119. The control byte at offset 9 of REG_NAME leaves four blanks
// after "Alpha" that must be shown. The literal "2021\x01" "230" is split because the hex escape
// would otherwise take in the digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckDamage,
    ::testing::Values(
        Damage{"table file missing", [](DamsFiles& f, auto&) { f.dbf.reset(); }, {"dams.DBF: the table file is missing"}},
        Damage{"not a table", [](DamsFiles& f, auto&) { (*f.dbf)[0] = 0x30; },
               {"dams.DBF: not a dBASE III or IV table (version byte 0x30)"}},
        Damage{"count beyond the file", [](DamsFiles& f, auto&) { (*f.dbf)[4] = 10; },
               {"dams.DBF: the header counts 10 records but the file holds only 4"}},
        Damage{"junk after the end marker", [](DamsFiles& f, auto&) { *f.dbf += "garbage!"; },
               {"dams.DBF: 9 bytes follow the last record (an interrupted save leaves them; pack removes them)"}},
        Damage{"no end marker is fine", [](DamsFiles& f, auto&) { f.dbf->pop_back(); }, {}},
        Damage{"field missing", [](DamsFiles& f, auto&) { (*f.dbf)[f.descriptor("BREED")] = 'X'; },
               {"dams.DBF: the field BREED is missing"}},
        Damage{"field of the wrong type",
               [](DamsFiles& f, auto&) { (*f.dbf)[f.descriptor("BIRTH") + dbf::kDescOffsetType] = 'C'; },
               {"dams.DBF: the field BIRTH is of type C; it should be a date field (D)"}},
        Damage{"broken deletion flag", [](DamsFiles& f, auto&) { (*f.dbf)[f.at(2, "BREED") - 1] = 'X'; },
               {"dams.DBF: record 2: the deletion flag is 0x58, neither blank nor '*'"}},
        Damage{"date that is no date", [](DamsFiles& f, auto&) { f.dbf->replace(f.at(1, "BIRTH"), 8, "2021\x01" "230"); },
               {"dams.DBF: record 1, field BIRTH: \"2021\\x01230\" is not a date"}},
        Damage{"impossible date", [](DamsFiles& f, auto&) { f.dbf->replace(f.at(4, "BIRTH"), 8, "20210230"); },
               {"dams.DBF: record 4, field BIRTH: \"20210230\" is not a date"}},
        Damage{"memo pointer past the end", [](DamsFiles& f, auto&) { setPointer(f, 2, "      9999"); },
               {"dams.DBF: record 2, field MEMO: memo block 9999 lies past the end of dams.DBT (5 blocks)"}},
        Damage{"memo pointer not a number", [](DamsFiles& f, auto&) { setPointer(f, 3, "     1x2  "); },
               {"dams.DBF: record 3, field MEMO: the memo pointer \"1x2\" is not a block number"}},
        Damage{"memo pointer into a memo's middle",
               [](DamsFiles& f, auto&) {
                 *f.dbt += std::string(512, 'z');
                 // Block 5 exists only because of the 512 bytes just added; with blocks 0 to 4
                 // alone, this pointer would be reported as lying past the end instead.
                 setPointer(f, 1, "         5");
               },
               {"dams.DBF: record 1, field MEMO: memo block 5 of dams.DBT does not begin a memo"}},
        Damage{"memo longer than the file", [](DamsFiles& f, auto&) { (*f.dbt)[3 * 512 + 5] = 0x10; },
               {"dams.DBF: record 3, field MEMO: the memo at block 3 says it is 4119 bytes long, which runs past "
                "the end of dams.DBT"}},
        Damage{"memo file missing", [](DamsFiles& f, auto&) { f.dbt.reset(); }, {"dams.DBT: the memo file is missing"}},
        Damage{"index missing", [](DamsFiles& f, auto&) { f.mdx.reset(); }, {"dams.MDX: the production index is missing"}},
        Damage{"index unreadable", [](DamsFiles& f, auto&) { f.mdx->resize(100); },
               {"dams.MDX: Index file dams.MDX is damaged*"}},
        Damage{"key differs from its record", [](DamsFiles& f, auto&) { (*f.dbf)[f.at(2, "REG_NAME")] = 'X'; },
               {"dams.MDX: the tag REG_NAME holds \"Bravo\" for record 2, which holds \"Xravo\""}},
        Damage{"key differs in a control byte", [](DamsFiles& f, auto&) { (*f.dbf)[f.at(1, "REG_NAME") + 9] = '\x02'; },
               {"dams.MDX: the tag REG_NAME holds \"Alpha\" for record 1, which holds \"Alpha    \\x02\""}},
        Damage{"index older than the table", [](DamsFiles& f, const std::string& old) { f.mdx = old; },
               {"dams.MDX: the tag REG_NAME has no key for record 4"}},
        Damage{"tag missing",
               [](DamsFiles& f, auto&) {
                 // A readable index is built in another folder and taken over as bytes. Its only
                 // tag has a different name, so the missing REG_NAME is the single fault; the test
                 // then writes the bytes into the checked folder.
                 TempFolder other;
                 ASSERT_TRUE(writeMdx(other.file("dams.MDX"), "dams", {{"OTHER", "REG_NAME", 65, {}}}).ok());
                 f.mdx = testing::readFile(other.file("dams.MDX"));
               },
               {"dams.MDX: the tag REG_NAME is missing"}}),
    testing::caseName<Damage>);

TEST_F(Check, InterruptedPackIsNamed) {
  testing::writeFile(dir.file("dams.DBF.tobrin-commit"), "dams.DBF\n");
  testing::writeFile(dir.file("dams.DBT.tobrin-new"), "");
  // The table is otherwise sound, so this is the sole line. It names the new file before the
  // commit file, though they were created the other way round.
  EXPECT_EQ(checkTable(dir.path(), *findTable("dams")),
            std::vector<std::string>{"dams.DBF: a pack or empty was interrupted and left dams.DBT.tobrin-new, "
                                     "dams.DBF.tobrin-commit; opening the table finishes or undoes it, and the "
                                     "lines below may be about the mix"});
}

TEST(CheckValues, NumbersThatAreNoNumbersButFillersAreEmpty) {
  TempFolder dir;
  testing::createTable(dir.path(), testing::petsSpec());
  {
    Table table(testing::petsSpec(), dir.path());
    ASSERT_TRUE(table.open().ok());
    testing::addNames(table, {"a", "b", "c"});
  }
  std::string dbf = testing::readFile(dir.file("pets.DBF"));
  const dbf::Header h = *dbf::parseHeader(dbf, "pets.DBF");
  // AGE starts 21 bytes into a record: one for the deletion flag and 20 for NAME. It is six bytes
  // wide, and each replacement has six characters so that nothing behind it moves.
  const auto age = [&](uint32_t recNo) { return h.headerLength + (recNo - 1) * h.recordLength + 21; };
  dbf.replace(age(1), 6, "******");
  dbf.replace(age(2), 6, "000000");
  dbf.replace(age(3), 6, "  1x2 ");
  testing::writeFile(dir.file("pets.DBF"), dbf);
  // Stars and zeros pass as empty, so records 1 and 2 give no line. The value of record 3 is
  // quoted without its padding blanks.
  EXPECT_EQ(checkTable(dir.path(), testing::petsSpec()),
            std::vector<std::string>{"pets.DBF: record 3, field AGE: \"1x2\" is not a number"});
}

TEST(CheckRepeats, ManyRecordsWithOneFaultGiveAFewLinesAndACount) {
  TempFolder dir;
  const TableSpec& temp1 = *findTable("temp1");
  testing::createTable(dir.path(), temp1);
  {
    Table table(temp1, dir.path());
    ASSERT_TRUE(table.open().ok());
    testing::addNames(table, {"a", "b", "c", "d", "e", "f", "g", "h"});
  }
  std::string dbf = testing::readFile(dir.file("temp1.DBF"));
  const dbf::Header h = *dbf::parseHeader(dbf, "temp1.DBF");
  // The flag is the first byte of a record, so no field offset is added. Here r counts from 0,
  // while the report counts records from 1.
  for (uint32_t r = 0; r < 8; ++r) dbf[h.headerLength + r * h.recordLength] = '?';
  testing::writeFile(dir.file("temp1.DBF"), dbf);
  const std::vector<std::string> lines = checkTable(dir.path(), temp1);
  // Eight broken flags give five lines in full and one line for the remaining three: 5 + 1 = 6.
  ASSERT_EQ(lines.size(), 6u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "temp1.DBF: record 1: the deletion flag is 0x3F, neither blank nor '*'");
  EXPECT_EQ(lines[4], "temp1.DBF: record 5: the deletion flag is 0x3F, neither blank nor '*'");
  EXPECT_EQ(lines[5], "temp1.DBF: 3 more records with a broken deletion flag");
}

}  // namespace
}  // namespace tobrin
