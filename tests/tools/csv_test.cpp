// CSV out and in: exact quoting, every field type surviving the round trip, parse errors
// naming the line, and refused imports that leave the table's files untouched.
#include <gtest/gtest.h>

#include <sstream>

#include "data/csv.h"
#include "data/file_io.h"
#include "data/mdx.h"
#include "data/new_database.h"
#include "tests/data/temp_folder.h"
#include "tests/tools/case_name.h"

namespace tobrin {
namespace {

using testing::TempFolder;

// The fields of pets in table order. addRecord pairs its values with this list by position, and
// the expected header lines use the same order.
const std::vector<std::string> kPetsFields = {"NAME", "AGE", "WEIGHT", "PRICE", "BORN", "NOTES"};

std::string exported(Table& table) {
  std::ostringstream out;
  Status s = exportCsv(table, out);
  EXPECT_TRUE(s.ok()) << s.message();
  return out.str();
}

// Takes values from NAME onwards, at most one per field; fields beyond the list are left as append
// made them. A fatal failure in here leaves only this helper, not the calling test.
void addRecord(Table& table, const std::vector<std::string>& values) {
  ASSERT_TRUE(table.append().ok());
  for (size_t i = 0; i < values.size(); ++i) {
    Status s = table.setText(kPetsFields[i], values[i]);
    ASSERT_TRUE(s.ok()) << s.message();
  }
  Status s = table.post();
  ASSERT_TRUE(s.ok()) << s.message();
}

std::vector<std::string> recordValues(const Table& table) {
  std::vector<std::string> values;
  for (const std::string& f : kPetsFields) values.push_back(table.text(f));
  return values;
}

struct RoundTripCase {
  const char* name;
  std::vector<std::string> values;  // NAME, AGE, WEIGHT, PRICE, BORN, NOTES
  std::string row;                  // the record's exported line
};

class CsvRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CsvRoundTrip, ExportsExactlyAndImportsTheSameValues) {
  const RoundTripCase& c = GetParam();
  TempFolder from, to;
  testing::createTable(from.path(), testing::petsSpec());
  testing::createTable(to.path(), testing::petsSpec());
  Table source(testing::petsSpec(), from.path());
  ASSERT_TRUE(source.open().ok());
  addRecord(source, c.values);
  const std::string csv = exported(source);
  EXPECT_EQ(csv, "NAME,AGE,WEIGHT,PRICE,BORN,NOTES\r\n" + c.row + "\r\n");

  Table target(testing::petsSpec(), to.path());
  ASSERT_TRUE(target.open().ok());
  auto added = importCsv(target, csv);
  ASSERT_TRUE(added.ok()) << added.message();
  EXPECT_EQ(*added, 1);
  // Moves to the only record, so the comparison does not depend on where the import left the
  // table. The source still stands on the record it posted, and both sides are values read back
  // from a table.
  target.first();
  EXPECT_EQ(recordValues(target), recordValues(source));
}

// Only a comma, a quote or a line break brings quotes: "Zoë é€" and leading blanks stay bare,
// while "Bud" II gains outer quotes and has its own doubled. Line ends inside a memo go out as
// they are, LF and CRLF mixed, though the exported record itself ends in CRLF.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRoundTrip,
    ::testing::Values(
        RoundTripCase{"plain", {"Rex", "3", "12.5", "250.00", "2021-04-30", "good dog"}, "Rex,3,12.5,250.00,2021-04-30,good dog"},
        RoundTripCase{"comma", {"Rex, Jr.", "", "", "", "", ""}, "\"Rex, Jr.\",,,,,"},
        RoundTripCase{"quotes", {"\"Bud\" II", "", "", "", "", "say \"hi\""}, "\"\"\"Bud\"\" II\",,,,,\"say \"\"hi\"\"\""},
        RoundTripCase{"memo lines", {"Max", "", "", "", "", "one\ntwo\r\nthree\n"}, "Max,,,,,\"one\ntwo\r\nthree\n\""},
        RoundTripCase{"windows-1252", {"Zoë é€", "", "", "", "", "Œuvre “q” ©"}, "Zoë é€,,,,,Œuvre “q” ©"},
        RoundTripCase{"empty numbers and date", {"Ace", "", "", "", "", ""}, "Ace,,,,,"},
        RoundTripCase{"negative numbers", {"Neg", "-32768", "-0.125", "-3.05", "1999-12-31", ""}, "Neg,-32768,-0.125,-3.05,1999-12-31,"},
        RoundTripCase{"leading blanks kept", {"  Lead", "0", "0", "0.00", "", ","}, "  Lead,0,0,0.00,,\",\""}),
    testing::caseName<RoundTripCase>);

// Values are trimmed and told plain a word at a time: every length of a name, with a
// character that needs quotes (or is not ASCII) at every place, and long memos with them near
// either end, export as the plain rule says.
TEST(Csv, EveryValueIsQuotedExactlyWhereItNeedsIt) {
  // The quoting rule applied byte by byte, as the yardstick for the export: a value without comma,
  // quote, CR or LF comes back unchanged, and a"b becomes "a""b".
  const auto reference = [](const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  };
  TempFolder dir;
  testing::createTable(dir.path(), testing::petsSpec());
  Table table(testing::petsSpec(), dir.path());
  ASSERT_TRUE(table.open().ok());
  std::string expected = "NAME,AGE,WEIGHT,PRICE,BORN,NOTES\r\n";
  // Adds the record and its expected line together so that the two cannot drift apart. Five commas
  // stand between name and notes because the four fields between them are empty.
  const auto add = [&](const std::string& name, const std::string& notes) {
    addRecord(table, {name, "", "", "", "", notes});
    expected += reference(name) + ",,,,," + reference(notes) + "\r\n";
  };
  // Lengths stop at 20, which is what NAME holds; a two-byte é counts as one character, so the
  // longest names still fit. Each special goes through 1 + 2 + ... + 20 = 210 names, 1470
  // together. A line feed can be set here through setText, but an import refuses it in a text
  // field, so this test only exports.
  for (const std::string special : {",", "\"", "\r", "\n", "é", "a", " "})
    for (size_t length = 1; length <= 20; ++length)
      for (size_t at = 0; at < length; ++at) {
        std::string name(length, 'x');
        name.replace(at, 1, special);
        if (name.back() == ' ') name.back() = 'y';  // a trailing blank is not stored
        add(name, "");
      }
  // The positions lie at both ends and on either side of 8 and 64 bytes, where a scan by words
  // moves on to its next word. There are always 150 plain characters around the special: at 0 it
  // comes first, at 150 last.
  for (const char* special : {",", "\"", "\r\n", "é"})
    for (size_t at : {0, 1, 7, 8, 63, 64, 65, 150})
      add("memo", std::string(at, 'm') + special + std::string(150 - std::min<size_t>(at, 150), 'n'));
  add("blank inside", "no special at all, none");
  EXPECT_EQ(exported(table), expected);
}

TEST(Csv, WholeTableKeepsRecordOrderEvenWithATagSelected) {
  TempFolder from, to;
  testing::createTable(from.path(), testing::petsSpec());
  testing::createTable(to.path(), testing::petsSpec());
  Table source(testing::petsSpec(), from.path());
  ASSERT_TRUE(source.open().ok());
  testing::addNames(source, {"Zed", "Amy", "Max"});
  ASSERT_TRUE(source.selectTag("NAME").ok());
  // The selected tag would give Amy, Max, Zed. The export must use record order instead and still
  // leave the tag selected afterwards.
  EXPECT_EQ(exported(source), "NAME,AGE,WEIGHT,PRICE,BORN,NOTES\r\nZed,,,,,\r\nAmy,,,,,\r\nMax,,,,,\r\n");
  EXPECT_EQ(source.selectedTag(), "NAME");

  Table target(testing::petsSpec(), to.path());
  ASSERT_TRUE(target.open().ok());
  ASSERT_TRUE(importCsv(target, exported(source)).ok());
  EXPECT_EQ(testing::namesInOrder(target), (std::vector<std::string>{"Zed", "Amy", "Max"}));
}

TEST(Csv, ImportIntoATaggedTableKeepsTagOrderAndTheIndex) {
  TempFolder dir;
  testing::createTable(dir.path(), testing::petsSpec());
  Table table(testing::petsSpec(), dir.path());
  ASSERT_TRUE(table.open().ok());
  ASSERT_TRUE(table.selectTag("NAME").ok());
  ASSERT_TRUE(importCsv(table, "NAME\nZed\nAmy\nMax\n").ok());
  // Here namesInOrder follows the selected tag. The index is then read from disk with the table
  // still open, so the import must already have written its three keys there.
  EXPECT_EQ(testing::namesInOrder(table), (std::vector<std::string>{"Amy", "Max", "Zed"}));
  auto tags = readMdx(dir.file("pets.MDX"));
  ASSERT_TRUE(tags.ok()) << tags.message();
  EXPECT_EQ(tags->front().entries.size(), 3u);
}

TEST(Csv, ExportStopsAtAMemoItCannotRead) {
  TempFolder dir;
  testing::createTable(dir.path(), testing::petsSpec());
  {
    Table table(testing::petsSpec(), dir.path());
    ASSERT_TRUE(table.open().ok());
    addRecord(table, {"Rex", "", "", "", "", "a memo"});
  }
  std::string dbt = testing::readFile(dir.file("pets.DBT"));
  // Header block 0 stays, with four bytes of block 1, fewer than the eight that stand in front of
  // a memo's text. Opening the table still succeeds; the fault shows only when the export reads
  // the memo, and the message must name both the block and the record's field.
  dbt.resize(512 + 4);  // the memo's block is cut off
  testing::writeFile(dir.file("pets.DBT"), dbt);
  Table table(testing::petsSpec(), dir.path());
  ASSERT_TRUE(table.open().ok());
  std::ostringstream out;
  Status s = exportCsv(table, out);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find("pets.DBT: memo block 1"), std::string::npos) << s.message();
  EXPECT_NE(s.message().find("field NOTES of record 1"), std::string::npos) << s.message();
}

TEST(Csv, OneFieldTableKeepsAnEmptyRecord) {
  TempFolder dir;
  const TableSpec& breeds = *findTable("breeds");
  testing::createTable(dir.path(), breeds);
  Table table(breeds, dir.path());
  ASSERT_TRUE(table.open().ok());
  ASSERT_TRUE(table.append().ok());
  ASSERT_TRUE(table.post().ok());
  ASSERT_TRUE(table.append().ok());
  ASSERT_TRUE(table.setText("BREED_LIST", "Boxer").ok());
  ASSERT_TRUE(table.post().ok());
  const std::string csv = exported(table);
  // In a table of one field an empty record would export as a blank line, which the import skips.
  // Writing "" keeps it, so importing the same text adds both records.
  EXPECT_EQ(csv, "BREED_LIST\r\n\"\"\r\nBoxer\r\n");
  auto added = importCsv(table, csv);
  ASSERT_TRUE(added.ok()) << added.message();
  EXPECT_EQ(*added, 2);
}

TEST(Csv, ImportTakesColumnsInAnyOrderAndCaseAndLeavesOthersEmpty) {
  TempFolder dir;
  testing::createTable(dir.path(), testing::petsSpec());
  Table table(testing::petsSpec(), dir.path());
  ASSERT_TRUE(table.open().ok());
  // A byte-order mark, LF line ends, no final line end, a blank line.
  auto added = importCsv(table, "\xEF\xBB\xBF" "born, name\n2020-02-29,Leap\n\n1990-01-01,Old");
  ASSERT_TRUE(added.ok()) << added.message();
  EXPECT_EQ(*added, 2);
  table.first();
  // Values go by column name, not by position: BORN comes first in the text. The names match
  // without regard to case or to the blank after the comma.
  EXPECT_EQ(recordValues(table), (std::vector<std::string>{"Leap", "", "", "", "2020-02-29", ""}));
  table.next();
  EXPECT_EQ(table.text("NAME"), "Old");
}

TEST(Csv, HeaderOnlyAddsNothing) {
  TempFolder dir;
  testing::createTable(dir.path(), testing::petsSpec());
  Table table(testing::petsSpec(), dir.path());
  ASSERT_TRUE(table.open().ok());
  auto added = importCsv(table, "NAME\r\n");
  ASSERT_TRUE(added.ok()) << added.message();
  // A header alone is a valid text with no records, unlike an empty text, which is refused.
  EXPECT_EQ(*added, 0);
}

struct ParseError {
  const char* name;
  // A std::string, because one case carries a NUL inside its text, where a C string would end.
  std::string text;
  std::string message;
};

class CsvParseError : public ::testing::TestWithParam<ParseError> {};

TEST_P(CsvParseError, NamesTheLine) {
  auto rows = parseCsv(GetParam().text);
  ASSERT_FALSE(rows.ok());
  EXPECT_EQ(rows.message(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvParseError,
    ::testing::Values(
        ParseError{"unclosed", "NAME\n\"Rex\nmore\n", "line 2: a quoted value is never closed"},
        ParseError{"stray quote", "NAME\nRe\"x\n", "line 2: a quote inside a value that does not start with one (quote the whole value and double its quotes)"},
        ParseError{"after closing quote", "NAME\n\"Rex\"x\n", "line 2: a closing quote must be followed by a comma or the end of the line"},
        ParseError{"counts memo lines", "NAME,NOTES\r\nA,\"1\r\n2\n3\"\r\nB,x\"\r\n", "line 5: a quote inside a value that does not start with one (quote the whole value and double its quotes)"},
        ParseError{"not utf8", "NAME\nZo\xEB\n", "line 2: the text is not UTF-8 (save the file as UTF-8)"},
        ParseError{"nul", std::string("NAME\nRex\0\n", 10), "line 2: the text holds a NUL character, which CSV text never does"},
        ParseError{"surrogate", "NAME\n\n\xED\xA0\x80\n", "line 3: the text is not UTF-8 (save the file as UTF-8)"}),
    testing::caseName<ParseError>);

TEST(Csv, ReaderRefusesARowLongerThanItsLimitBeforeReadingOn) {
  // The third row opens a quote that never closes. Its 5000 characters pass the limit of 1000
  // first, so the message is about the length and not the missing quote.
  std::istringstream in("NAME\nshort\n\"" + std::string(5000, 'x') + "\n" + std::string(100, 'y'));
  CsvReader reader(in, 1000);
  CsvRow row;
  ASSERT_TRUE(*reader.next(row));
  ASSERT_TRUE(*reader.next(row));
  EXPECT_EQ(row.cells, std::vector<std::string>{"short"});
  auto more = reader.next(row);
  ASSERT_FALSE(more.ok());
  EXPECT_EQ(more.message(), "line 3: the row is longer than 1000 bytes, more than any record can hold (is this a CSV file?)");
}

TEST(Csv, ImportReadsAStreamLargerThanItsBuffer) {
  TempFolder dir;
  testing::createTable(dir.path(), testing::petsSpec());
  Table table(testing::petsSpec(), dir.path());
  ASSERT_TRUE(table.open().ok());
  std::string csv = "NAME,NOTES\n";
  // Each row is about 50 bytes long with a line break inside quotes, so the 3000 rows make some
  // 155,000 bytes, and a refill can fall in the middle of a quoted value.
  for (int i = 0; i < 3000; ++i) csv += "dog" + std::to_string(i) + ",\"" + std::string(40, 'n') + "\n\"\n";
  auto added = importCsv(table, csv);
  ASSERT_TRUE(added.ok()) << added.message();
  EXPECT_EQ(*added, 3000);
  ASSERT_TRUE(table.moveToRecNo(3000));
  EXPECT_EQ(table.text("NAME"), "dog2999");
  EXPECT_EQ(table.text("NOTES"), std::string(40, 'n') + "\n");
}

TEST(Csv, ParsesRowsWithTheirLines) {
  auto rows = parseCsv("A,B\r\n\"x\ny\",\r\n\r\n,\"\"\"\"");
  ASSERT_TRUE(rows.ok()) << rows.message();
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[1].line, 2);
  EXPECT_EQ((*rows)[1].cells, (std::vector<std::string>{"x\ny", ""}));
  EXPECT_EQ((*rows)[2].line, 5);
  EXPECT_EQ((*rows)[2].cells, (std::vector<std::string>{"", "\""}));
}

struct Refusal {
  const char* name;
  std::string csv;
  std::string message;
};

// Two records already in the table; a refused import must leave every file byte for byte,
// and dated as it was (a table re-dated after its index would have the index read as stale).
class CsvRefusal : public ::testing::TestWithParam<Refusal> {
 protected:
  void SetUp() override {
    testing::createTable(dir.path(), testing::petsSpec());
    {
      // The table is gone before the times are set below, so nothing it writes can date the files
      // anew.
      Table table(testing::petsSpec(), dir.path());
      ASSERT_TRUE(table.open().ok());
      addRecord(table, {"Old", "1", "2", "3.00", "2000-01-01", "memo"});
      addRecord(table, {"Older", "", "", "", "", ""});
    }
    // An hour back, so that a write during the test could not fall in the same clock tick;
    // the index a second after its table, as a current index is.
    const int64_t hourAgo = *fileio::modifiedNanoseconds(dir.file("pets.DBF")) - 3600'000'000'000;
    // The condition file == kFiles[2] compares pointers, which works because file is copied from
    // this very array. It picks out the index, so the .MDX entry must stay third.
    for (const char* file : kFiles)
      ASSERT_TRUE(fileio::setModified(dir.file(file), hourAgo + (file == kFiles[2] ? 1'000'000'000 : 0)).ok());
  }
  // Gives the contents and the modification time of each file in turn, so a rewrite with the same
  // bytes shows as well.
  std::vector<std::string> files() const {
    std::vector<std::string> state;
    for (const char* file : kFiles) {
      state.push_back(testing::readFile(dir.file(file)));
      state.push_back(std::to_string(*fileio::modifiedNanoseconds(dir.file(file))));
    }
    return state;
  }
  static constexpr const char* kFiles[] = {"pets.DBF", "pets.DBT", "pets.MDX"};
  TempFolder dir;
};

TEST_P(CsvRefusal, NamesLineAndFieldAndWritesNothing) {
  const std::vector<std::string> before = files();
  {
    // The table is closed before the files are compared, so a write made on closing would be
    // noticed too.
    Table table(testing::petsSpec(), dir.path());
    ASSERT_TRUE(table.open().ok());
    auto added = importCsv(table, GetParam().csv);
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.message(), GetParam().message);
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.state(), Table::State::Browse);
  }
  EXPECT_TRUE(files() == before) << "the table's files changed or were dated anew";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRefusal,
    ::testing::Values(
        Refusal{"unknown column", "NAME,COLOUR\nRex,red\n", "line 1: the table Pets has no field \"COLOUR\""},
        Refusal{"column named twice", "NAME,name\nRex,Rex\n", "line 1: the field NAME is named twice"},
        Refusal{"empty column name", "NAME,,AGE\nRex,,1\n", "line 1: column 2 has no field name"},
        Refusal{"empty file", "", "the text is empty: its first line must name the table's fields"},
        Refusal{"too few values", "NAME,AGE\nA,1\nB\n", "line 3: 1 value where the first line names 2"},
        Refusal{"too many values", "NAME,AGE\nA,1,2\n", "line 2: 3 values where the first line names 2"},
        Refusal{"too long", "NAME\nA\nBBBBBBBBBBBBBBBBBBBBBBBBB\n", "line 3, field NAME: the text is 25 characters long; the field holds 20"},
        Refusal{"outside windows-1252", "NAME,NOTES\nA,ok\nB,snow ☃\n", "line 3, field NOTES: the character \"☃\" cannot be stored (the table holds Windows-1252 text)"},
        Refusal{"text outside windows-1252", "NAME\nΩmega\n", "line 2, field NAME: the character \"Ω\" cannot be stored (the table holds Windows-1252 text)"},
        Refusal{"not a number", "NAME,WEIGHT\nA,heavy\n", "line 2, field WEIGHT: \"heavy\" is not a number"},
        Refusal{"not a whole number", "AGE\n1.5\n", "line 2, field AGE: \"1.5\" is not a whole number"},
        Refusal{"smallint range", "AGE\n40000\n", "line 2, field AGE: the whole number 40000 is outside -32768 to 32767"},
        Refusal{"not an amount", "PRICE\n$5\n", "line 2, field PRICE: \"$5\" is not an amount"},
        Refusal{"not a date", "NAME,BORN\nA,2021-04-30\nB,\"3,4\"\nC,2021-02-30\n", "line 3, field BORN: \"3,4\" is not a date (YYYY-MM-DD)"},
        Refusal{"impossible date after memo lines", "NOTES,BORN\n\"a\nb\",2021-01-01\nx,2021-02-30\n", "line 4, field BORN: \"2021-02-30\" is not a date (YYYY-MM-DD)"},
        Refusal{"bad quoting", "NAME\nA\n\"B\n", "line 3: a quoted value is never closed"},
        Refusal{"year 0", "NAME,BORN\nA,2000-01-01\nB,0000-12-31\n", "line 3, field BORN: \"0000-12-31\" is not a date (YYYY-MM-DD)"},
        Refusal{"negative year", "NAME,NOTES,BORN\nA,memo,2000-01-01\nB,,-001-01-01\n", "line 3, field BORN: \"-001-01-01\" is not a date (YYYY-MM-DD)"},
        Refusal{"line break in a text field", "NAME,NOTES\nA,\"memo\nlines\"\n\"X\nY\",\n", "line 4, field NAME: the text holds a line break; the field holds one line"},
        Refusal{"control character in a text field", "NAME\nA\nTab\there\n", "line 3, field NAME: the text holds a control character (code 9); the field holds one line of printable text"}),
    testing::caseName<Refusal>);

// The counts that the mating screen's boxes take as whole numbers of 0 or more.
TEST(Csv, ImportRefusesANegativeCount) {
  TempFolder dir;
  const TableSpec& mates = *findTable("mates");
  testing::createTable(dir.path(), mates);
  Table table(mates, dir.path());
  ASSERT_TRUE(table.open().ok());
  auto added = importCsv(table, "DAM,PUPS_WELP,MALE\nBess,6,3\nJean,-1,0\n");
  ASSERT_FALSE(added.ok());
  EXPECT_EQ(added.message(), "line 3, field PUPS_WELP: \"-1\" is not a count (a whole number of 0 or more)");
  added = importCsv(table, "DAM,MSTILL\nBess, -2\n");
  ASSERT_FALSE(added.ok());
  EXPECT_EQ(added.message(), "line 2, field MSTILL: \"-2\" is not a count (a whole number of 0 or more)");
  // Nothing of either import is stored, not even Bess's valid row from the first.
  EXPECT_EQ(table.recordCount(), 0);
  // RECNO takes -4: the rule covers count fields such as PUPS_WELP and MSTILL, not whole numbers
  // in general.
  added = importCsv(table, "DAM,PUPS_WELP,RECNO\nBess,0,-4\n");
  ASSERT_TRUE(added.ok()) << added.message();
}

TEST(Csv, RequiredFieldLeftEmptyIsRefusedBeforeAnythingIsWritten) {
  TempFolder dir;
  const TableSpec& costs = *findTable("costs");
  testing::createTable(dir.path(), costs);
  Table table(costs, dir.path());
  ASSERT_TRUE(table.open().ok());
  // The first row is complete, but it must not be stored when the second lacks its VENDOR.
  auto added = importCsv(table, "DATE,VENDOR,C1\n2024-05-01,Feed Co,12.50\n2024-05-02,,3\n");
  ASSERT_FALSE(added.ok());
  EXPECT_EQ(added.message(), "line 3, field VENDOR: the field must have a value");
  EXPECT_EQ(table.recordCount(), 0);
  added = importCsv(table, "DATE,VENDOR,C1\n2024-05-01,Feed Co,12.5\n");
  ASSERT_TRUE(added.ok()) << added.message();
  table.first();
  // The amount reads back with two decimals, so 12.5 gives 12.50.
  EXPECT_EQ(table.text("C1"), "12.50");
}

}  // namespace
}  // namespace tobrin
