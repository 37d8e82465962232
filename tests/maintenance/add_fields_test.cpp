// A lock table from before the password hash gains PWHASH with every record kept, and a
// crash at any step of that rewrite leaves a table the next start brings up to date.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/add_fields.h"
#include "data/rewrite.h"
#include "data/schema.h"
#include "data/table.h"
#include "tests/data/temp_folder.h"

namespace tobrin {
namespace {

using testing::TempFolder;

const TableSpec& secSpec() { return *findTable("sec"); }

// "sec" as tables written before the hash existed have it.
TableSpec olderSec() {
  TableSpec old = secSpec();
  std::erase_if(old.fields, [](const FieldSpec& f) { return f.name == "PWHASH"; });
  return old;
}

// Two records, the second flagged deleted: both must survive the rewrite in place.
void writeOlderSec(const std::string& folder) {
  const TableSpec old = olderSec();
  testing::createTable(folder, old);
  Table t(old, folder);
  ASSERT_TRUE(t.open().ok());
  for (const char* pw : {"Rex", "Old"}) {
    ASSERT_TRUE(t.append().ok());
    ASSERT_TRUE(t.setText("SEC", "y").ok());
    ASSERT_TRUE(t.setText("AUTH", "b").ok());
    ASSERT_TRUE(t.setText("PW", pw).ok());
    ASSERT_TRUE(t.post().ok());
  }
  ASSERT_TRUE(t.moveToRecNo(2));
  ASSERT_TRUE(t.deleteRecord().ok());
}

// The lock record as the current schema reads it, after the start-up step.
std::string upgradedRecord(const std::string& folder) {
  auto added = addMissingFields(folder, secSpec());
  EXPECT_TRUE(added.ok()) << added.message();
  Table t(secSpec(), folder);
  Status s = t.open();
  EXPECT_TRUE(s.ok()) << s.message();
  if (!s.ok()) return {};
  return t.text("SEC") + "|" + t.text("AUTH") + "|" + t.text("PW") + "|" + t.text("PWHASH") + "|" +
         std::to_string(t.recordCount());
}

TEST(AddFields, OlderLockTableGainsTheHashFieldWithRecordsKept) {
  TempFolder dir;
  writeOlderSec(dir.path());
  {
    Table before(secSpec(), dir.path());
    EXPECT_FALSE(before.open().ok()) << "the current schema cannot open the older file";
  }
  const uintmax_t oldSize = std::filesystem::file_size(dir.file("sec.DBF"));
  auto added = addMissingFields(dir.path(), secSpec());
  ASSERT_TRUE(added.ok()) << added.message();
  EXPECT_TRUE(*added);
  EXPECT_EQ(upgradedRecord(dir.path()), "y|b|Rex||1");
  EXPECT_EQ(std::filesystem::file_size(dir.file("sec.DBF")), oldSize + 32 + 2 * 100)
      << "one descriptor and 100 bytes per record, the deleted record kept in place";
  Table t(secSpec(), dir.path());
  ASSERT_TRUE(t.open().ok());
  ASSERT_TRUE(t.edit().ok());
  ASSERT_TRUE(t.setText("PWHASH", std::string(100, 'h')).ok());
  ASSERT_TRUE(t.post().ok()) << "the new field takes its full width";
  t.close();
  auto again = addMissingFields(dir.path(), secSpec());
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(*again) << "nothing to add the second time";
  EXPECT_FALSE(std::filesystem::exists(rewrite::temporaryPath(dir.file("sec.DBF"))));
}

TEST(AddFields, RefusedWhileAnotherHolderHasTheTableOpen) {
  TempFolder dir;
  writeOlderSec(dir.path());
  const TableSpec old = olderSec();
  Table holder(old, dir.path());
  ASSERT_TRUE(holder.open().ok());
  auto added = addMissingFields(dir.path(), secSpec());
  ASSERT_FALSE(added.ok());
  EXPECT_NE(added.message().find("in use"), std::string::npos) << added.message();
}

TEST(AddFields, CutAtEveryStepComesUpWithTheFieldAndTheRecords) {
  TempFolder dir, done;
  writeOlderSec(dir.path());
  const std::string oldBytes = testing::readFile(dir.file("sec.DBF"));
  writeOlderSec(done.path());
  ASSERT_TRUE(addMissingFields(done.path(), secSpec()).ok());
  const std::string newBytes = testing::readFile(done.file("sec.DBF"));
  const std::string dbf = dir.file("sec.DBF");
  const std::string temporary = rewrite::temporaryPath(dbf);
  const std::string markerPath = dbf + ".tobrin-commit";
  const std::string marker = dbf + "\nend\n";
  const std::string expected = "y|b|Rex||1";

  auto reset = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry.path());
    testing::writeFile(dbf, oldBytes);
  };
  auto leftovers = [&] { return std::filesystem::exists(temporary) || std::filesystem::exists(markerPath); };

  // Step 1: the new file written partly.
  for (size_t cut = 0;; cut = std::min(cut + 37, newBytes.size())) {
    reset();
    testing::writeFile(temporary, newBytes.substr(0, cut));
    EXPECT_EQ(upgradedRecord(dir.path()), expected) << "new file cut at " << cut;
    EXPECT_FALSE(leftovers());
    if (cut == newBytes.size()) break;
  }
  // Step 2: the commit marker written partly, then whole.
  for (size_t cut = 0; cut <= marker.size(); ++cut) {
    reset();
    testing::writeFile(temporary, newBytes);
    testing::writeFile(markerPath, marker.substr(0, cut));
    EXPECT_EQ(upgradedRecord(dir.path()), expected) << "marker cut at " << cut;
    EXPECT_FALSE(leftovers());
  }
  // Step 3: renamed, the marker not yet removed.
  reset();
  testing::writeFile(dbf, newBytes);
  testing::writeFile(markerPath, marker);
  EXPECT_EQ(upgradedRecord(dir.path()), expected) << "renamed, marker left";
  EXPECT_FALSE(leftovers());
}

}  // namespace
}  // namespace tobrin
