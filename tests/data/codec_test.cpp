// Field values through the file: what a value is stored as, and what reads back.
#include <gtest/gtest.h>

#include "data/dbf_header.h"
#include "tests/data/temp_folder.h"

namespace tobrin {
namespace {

using testing::TempFolder;

// Pushes text values through a pets table and checks what comes back, then calls the dbf encoding
// and decoding functions directly for cases a table cannot easily show. The parameterised tests
// take one value per run, each in a fresh folder: accepted values go through append, setText and
// post and are read by a second Table, while refused ones must fail at setText and again at post.
// The plain tests at the end cover huge numbers, foreign fills and bytes without a character.
struct RoundTrip {
  const char* field;
  std::string written;
  std::string readBack;  // text form
};

class FieldRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(FieldRoundTrip, StoresAndReadsBack) {
  TempFolder dir;
  testing::createTable(dir.path(), testing::petsSpec());
  {
    // The inner block destroys this Table before the second one opens, so the value compared below
    // comes from the files and not from memory.
    Table t(testing::petsSpec(), dir.path());
    ASSERT_TRUE(t.open().ok());
    ASSERT_TRUE(t.append().ok());
    Status s = t.setText(GetParam().field, GetParam().written);
    ASSERT_TRUE(s.ok()) << s.message();
    ASSERT_TRUE(t.post().ok());
  }
  Table t(testing::petsSpec(), dir.path());
  ASSERT_TRUE(t.open().ok());
  EXPECT_EQ(t.text(GetParam().field), GetParam().readBack);
}

// Trailing spaces cannot be told from the field's fill and are lost; leading ones stay. The
// accented NAME is 24 bytes in UTF-8 but 16 characters, so it fits the 20 only if width is counted
// after conversion to one byte each. As a double, 0.105 lies just below the half, so rounding that
// double would give 0.10, not the expected 0.11. 99999999999.99 fills all 14 characters of PRICE.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldRoundTrip,
    ::testing::Values(RoundTrip{"NAME", "Rex", "Rex"}, RoundTrip{"NAME", "  lead and trail  ", "  lead and trail"},
                      RoundTrip{"NAME", "Zoë Œuvre €5 “q”", "Zoë Œuvre €5 “q”"},
                      RoundTrip{"NAME", std::string(20, 'x'), std::string(20, 'x')}, RoundTrip{"NAME", "", ""},
                      RoundTrip{"AGE", "0", "0"}, RoundTrip{"AGE", "-32768", "-32768"},
                      RoundTrip{"AGE", "32767", "32767"}, RoundTrip{"AGE", "", ""},
                      RoundTrip{"WEIGHT", "0.1", "0.1"}, RoundTrip{"WEIGHT", "-12345.678", "-12345.678"},
                      RoundTrip{"WEIGHT", "1e-7", "0.0000001"}, RoundTrip{"PRICE", "12.5", "12.50"},
                      RoundTrip{"PRICE", "0.105", "0.11"}, RoundTrip{"PRICE", "-3", "-3.00"},
                      RoundTrip{"PRICE", "99999999999.99", "99999999999.99"}, RoundTrip{"BORN", "2024-02-29", "2024-02-29"},
                      RoundTrip{"BORN", "", ""}, RoundTrip{"NOTES", "line one\nline two", "line one\nline two"},
                      RoundTrip{"NOTES", std::string(5000, 'm'), std::string(5000, 'm')}));

struct Refusal {
  const char* field;
  std::string value;
  const char* why;  // part of the message
};

class FieldRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(FieldRefusal, RefusedAtSetAndAtPostNamingTheField) {
  TempFolder dir;
  testing::createTable(dir.path(), testing::petsSpec());
  Table t(testing::petsSpec(), dir.path());
  ASSERT_TRUE(t.open().ok());
  ASSERT_TRUE(t.append().ok());
  Status set = t.setText(GetParam().field, GetParam().value);
  EXPECT_FALSE(set.ok());
  EXPECT_NE(set.message().find(std::string("field ") + GetParam().field), std::string::npos) << set.message();
  EXPECT_NE(set.message().find(GetParam().why), std::string::npos) << set.message();
  // The failed set is remembered: a caller that ignores setText's status still cannot save the
  // record, and gets the same message from post.
  Status post = t.post();
  EXPECT_FALSE(post.ok());
  EXPECT_EQ(post.message(), set.message());
  EXPECT_EQ(t.state(), Table::State::Insert) << "the record stays in editing";
  t.cancel();
  EXPECT_EQ(t.recordCount(), 0);
}

// 1e20 written out is a 1 and twenty zeros, 21 characters, one more than WEIGHT holds. 2023 has no
// 29 February, whereas the same day in 2024 is accepted above.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldRefusal,
    ::testing::Values(Refusal{"NAME", "Rex 🐕", "cannot be stored"}, Refusal{"NAME", "Ωmega", "\"Ω\" cannot be stored"},
                      Refusal{"NAME", std::string(21, 'x'), "the field holds 20"},
                      Refusal{"NOTES", "Пёс", "cannot be stored"}, Refusal{"AGE", "32768", "outside -32768 to 32767"},
                      Refusal{"AGE", "1.5", "not a whole number"}, Refusal{"AGE", "ten", "not a number"},
                      Refusal{"PRICE", "12,50", "not an amount"}, Refusal{"BORN", "2023-02-29", "not a date"},
                      Refusal{"BORN", "14/12/2026", "not a date"},
                      Refusal{"WEIGHT", "1e20", "the number 1e+20 does not fit in 20 characters"},
                      Refusal{"WEIGHT", "-1e300", "the number -1e+300 does not fit in 20 characters"}));

// Values set as numbers, as the screens' boxes and the pedigree code set them: huge ones
// are refused by their size, never converted to an integer first.
TEST(FieldCodec, HugeNumbersAreRefusedForEveryNumberType) {
  const FileField smallint{"S", 'N', 6, 0, 1}, currency{"C", 'N', 14, 2, 1}, real{"F", 'F', 20, 8, 1};
  for (double v : {1e20, -1e20, 1e300, -1e300, 9.3e18}) {
    for (const FileField& f : {smallint, currency, real}) {
      if (f.name == "F" && v == 9.3e18) continue;  // past 2^63, but in 19 digits it fits
      auto encoded = dbf::encodeNumber(f, v);
      EXPECT_FALSE(encoded.ok()) << f.name << " " << v << " gave " << (encoded.ok() ? *encoded : "");
    }
  }
  // Nineteen digits are right-aligned in 20 characters, leaving one space and no room for the 8
  // decimals the field declares.
  EXPECT_EQ(*dbf::encodeNumber(real, 9.3e18), " 9300000000000000000");
}

TEST(FieldCodec, ForeignNumberAndDateFillsReadAsEmpty) {
  FileField n{"N", 'N', 6, 0, 1};
  // The length 6 is passed explicitly because the last fill is all NUL bytes and would otherwise
  // become an empty string. A field full of zeros counts as empty, but a single right-aligned 0 is
  // the number zero.
  for (const char* raw : {"      ", "******", "000000", "\0\0\0\0\0\0"}) EXPECT_FALSE(dbf::numberOf(std::string(raw, 6)));
  EXPECT_EQ(dbf::numberOf("     0"), 0.0);
  EXPECT_EQ(dbf::textOf(n, "******"), "");
  for (const char* raw : {"        ", "00000000", "20231399"}) EXPECT_FALSE(dbf::dateOf(raw)) << raw;
  EXPECT_TRUE(dbf::dateOf("20241231"));
}

TEST(FieldCodec, UndefinedWindows1252BytesPassThrough) {
  FileField c{"C", 'C', 5, 0, 1};
  // Windows-1252 assigns no character to these five bytes. They must survive decoding and
  // encoding, or saving a text unchanged would alter the file.
  const std::string raw("\x81\x8D\x8F\x90\x9D", 5);
  const std::string text = dbf::textOf(c, raw);
  auto back = dbf::encodeText(c, text);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, raw);
}

}  // namespace
}  // namespace tobrin
