// tobrin-db stopped at every step of its writing (fault_shim.c): killed, refused by a full
// disk, or cut off by a power cut (power_cut.h), during an import and during a pack; a
// program saving records through Table, as a screen's Save does, and a backup and a restore
// as the utility screen runs them, cut off at every step. After each stop, Perl's XBase module reads
// exactly the values of the table before or after the command (a peer reading at that
// instant, before anything is recovered); `check` then passes; the table holds the whole
// batch or none of it; and Perl walks the index tag in the engine's order.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "data/data_module.h"
#include "data/schema.h"
#include "data/table.h"
#include "maintenance/file_set_copy.h"
#include "maintenance/restore_commit.h"
#include "tests/data/temp_folder.h"
#include "tests/tools/power_cut.h"
#include "tests/tools/run_db.h"

namespace tobrin {
namespace {

using testing::Outcome;
using testing::runDb;
using testing::TempFolder;

// Perl's XBase module reading tables, through one Perl process for the whole program that
// opens each table afresh for every request: starting Perl and its modules costs many times
// what a read of these small tables does, and the tests read hundreds of them.
class PerlReader {
 public:
  PerlReader() {
    // Close-on-exec, so that neither Perl nor the tobrin-db runs the tests start keep the
    // pipes' other ends: Perl's own input and output are copies made for it.
    int toPerl[2], fromPerl[2];
    if (::pipe2(toPerl, O_CLOEXEC) != 0 || ::pipe2(fromPerl, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toPerl[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromPerl[1], 1);
    char perl[] = "perl", script[] = XBASE_DUMP, serve[] = "--serve";
    char* argv[] = {perl, script, serve, nullptr};
    const int spawned = ::posix_spawnp(&pid_, "perl", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toPerl[0]);
    ::close(fromPerl[1]);
    if (spawned != 0) {
      ::close(toPerl[1]);
      ::close(fromPerl[0]);
      pid_ = -1;
      return;
    }
    // A Perl that died answers as an empty read below, not as a signal that ends the tests.
    std::signal(SIGPIPE, SIG_IGN);
    requests_ = ::fdopen(toPerl[1], "w");
    answers_ = ::fdopen(fromPerl[0], "r");
  }
  ~PerlReader() {
    if (requests_) std::fclose(requests_);
    if (answers_) std::fclose(answers_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }

  // What `perl xbase_dump.pl args...` prints, its errors included.
  std::string read(const std::vector<std::string>& args) {
    if (!requests_ || !answers_) return "Perl could not be started\n";
    std::string request;
    for (const std::string& a : args) request += (request.empty() ? "" : "\t") + a;
    std::fputs((request + "\n").c_str(), requests_);
    std::fflush(requests_);
    std::string out;
    char* line = nullptr;
    size_t capacity = 0;
    while (::getline(&line, &capacity, answers_) > 0 && std::strcmp(line, "-- end --\n") != 0) out += line;
    std::free(line);
    return out;
  }

 private:
  pid_t pid_ = -1;
  FILE* requests_ = nullptr;
  FILE* answers_ = nullptr;
};

std::string perl(const std::vector<std::string>& args) {
  static PerlReader reader;
  return reader.read(args);
}

// The live records of "dams" as Perl's XBase reads them, one JSON object a line.
std::string perlValues(const std::string& folder) { return perl({folder + "/dams.DBF"}); }

// REG_NAME of every record in the order Perl walks the tag REG_NAME of dams.MDX.
std::vector<std::string> perlTagOrder(const std::string& folder) {
  const std::string out = perl({folder + "/dams.DBF", folder + "/dams.MDX", "REG_NAME"});
  std::vector<std::string> names;
  const std::string key = "\"REG_NAME\":\"";
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at)) {
    at += key.size();
    names.push_back(out.substr(at, out.find('"', at) - at));
  }
  return names;
}

std::vector<std::string> engineTagOrder(const std::string& folder) {
  Table dams(*findTable("dams"), folder);
  EXPECT_TRUE(dams.open().ok());
  EXPECT_TRUE(dams.selectTag("REG_NAME").ok());
  return testing::namesInOrder(dams, "REG_NAME");
}

std::string exported(const std::string& folder) {
  const Outcome o = runDb({"--database", folder, "export", "dams"});
  EXPECT_EQ(o.status, 0) << o.err;
  return o.out;
}

void copyFolder(const std::string& from, const std::string& to) {
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

std::vector<std::string> fault(const std::string& kind, long step) {
  return {"LD_PRELOAD=" FAULT_SHIM, "TOBRIN_FAULT=" + kind + ":" + std::to_string(step)};
}

// What a peer and the engine see of a database in a settled state.
struct Seen {
  std::string perl, csv;
};

class StoppedAtEveryStep : public ::testing::Test {
 protected:
  // "dams" with memos, a deleted record and a replaced memo (so that pack has blocks to
  // reclaim); the rows to import, with a memo spanning blocks and one of exactly 504 bytes.
  static void SetUpTestSuite() {
    before = new TempFolder;
    after = new TempFolder;
    ASSERT_EQ(runDb({"--database", before->path(), "init"}).status, 0);
    {
      Table dams(*findTable("dams"), before->path());
      ASSERT_TRUE(dams.open().ok());
      for (const char* name : {"Delta", "Bravo", "Alpha", "Charlie"}) {
        ASSERT_TRUE(dams.append().ok());
        ASSERT_TRUE(dams.setText("REG_NAME", name).ok());
        ASSERT_TRUE(dams.setText("MEMO", std::string("memo of ") + name).ok());
        ASSERT_TRUE(dams.post().ok());
      }
      ASSERT_TRUE(dams.moveToRecNo(2));
      ASSERT_TRUE(dams.deleteRecord().ok());
      ASSERT_TRUE(dams.moveToRecNo(4));
      ASSERT_TRUE(dams.edit().ok());
      ASSERT_TRUE(dams.setText("MEMO", "Charlie's memo, written again").ok());
      ASSERT_TRUE(dams.post().ok());
    }
    csv = before->file("rows.csv");
    testing::writeFile(csv, "REG_NAME,BIRTH,MEMO\n"
                            "Echo,2020-01-02,\"two\nlines\"\n"
                            "Able,,\"" + std::string(1500, 'a') + "\"\n"
                            "Zulu,1999-12-31,\n"
                            "Foxtrot,," + std::string(504, 'f') + "\n");
    copyFolder(before->path(), after->path());
    const Outcome imported = runDb({"--database", after->path(), "import", "dams", csv});
    ASSERT_EQ(imported.status, 0) << imported.err;
    seenBefore = {perlValues(before->path()), exported(before->path())};
    seenAfter = {perlValues(after->path()), exported(after->path())};
    ASSERT_NE(seenBefore.perl, seenAfter.perl);
  }
  static void TearDownTestSuite() {
    delete before;
    delete after;
  }

  // The number of steps a command makes when nothing stops it.
  static long stepsOf(const std::string& from, const std::vector<std::string>& command) {
    TempFolder dir, io;
    copyFolder(from, dir.path());
    std::vector<std::string> args = {"--database", dir.path()};
    args.insert(args.end(), command.begin(), command.end());
    const Outcome o = runDb(args, {}, {}, testing::Stdout::Captured,
                            {"LD_PRELOAD=" FAULT_SHIM, "TOBRIN_FAULT_COUNT=" + io.file("count")});
    EXPECT_EQ(o.status, 0) << o.err;
    return std::atol(testing::readFile(io.file("count")).c_str());
  }

  // After a stop: check passes (saying what it recovered, if anything), the engine reads
  // one of the settled states whole, Perl reads the same, and the tag order agrees.
  static void expectSoundAfterCheck(const std::string& folder, const std::string& step) {
    const Outcome check = runDb({"--database", folder, "check"});
    EXPECT_EQ(check.status, 0) << step << "\n" << check.out << check.err;
    const std::string csvNow = exported(folder);
    const Seen& settled = csvNow == seenAfter.csv ? seenAfter : seenBefore;
    EXPECT_EQ(csvNow, settled.csv) << step << ": neither the table before nor after";
    EXPECT_EQ(perlValues(folder), settled.perl) << step;
    EXPECT_EQ(perlTagOrder(folder), engineTagOrder(folder)) << step;
  }

  static TempFolder* before;
  static TempFolder* after;
  static std::string csv;
  static Seen seenBefore, seenAfter;
};

TempFolder* StoppedAtEveryStep::before = nullptr;
TempFolder* StoppedAtEveryStep::after = nullptr;
std::string StoppedAtEveryStep::csv;
Seen StoppedAtEveryStep::seenBefore, StoppedAtEveryStep::seenAfter;

TEST_F(StoppedAtEveryStep, ImportKilled) {
  const long steps = stepsOf(before->path(), {"import", "dams", csv});
  ASSERT_GT(steps, 10);
  for (long n = 1; n <= steps; ++n) {
    const std::string step = "killed at step " + std::to_string(n) + " of " + std::to_string(steps);
    TempFolder dir;
    copyFolder(before->path(), dir.path());
    const Outcome o = runDb({"--database", dir.path(), "import", "dams", csv}, {}, {}, testing::Stdout::Captured, fault("kill", n));
    ASSERT_EQ(o.signal, SIGKILL) << step << ": " << o.err;
    const std::string peer = perlValues(dir.path());
    EXPECT_TRUE(peer == seenBefore.perl || peer == seenAfter.perl) << step << ": Perl reads\n" << peer;
    expectSoundAfterCheck(dir.path(), step);
  }
}

TEST_F(StoppedAtEveryStep, ImportOnAFullDisk) {
  const long steps = stepsOf(before->path(), {"import", "dams", csv});
  for (long n = 1; n <= steps; ++n) {
    const std::string step = "disk full from step " + std::to_string(n) + " of " + std::to_string(steps);
    TempFolder dir;
    copyFolder(before->path(), dir.path());
    const Outcome o = runDb({"--database", dir.path(), "import", "dams", csv}, {}, {}, testing::Stdout::Captured, fault("full", n));
    if (o.status == 0) {
      EXPECT_EQ(exported(dir.path()), seenAfter.csv) << step;
    } else {
      EXPECT_EQ(o.status, 1) << step;
      EXPECT_NE(o.err.find("No space left on device"), std::string::npos) << step << ": " << o.err;
      EXPECT_NE(o.err.find("(nothing was added)"), std::string::npos) << step << ": " << o.err;
      EXPECT_EQ(perlValues(dir.path()), seenBefore.perl) << step;
    }
    expectSoundAfterCheck(dir.path(), step);
  }
}

TEST_F(StoppedAtEveryStep, PackKilled) {
  const long steps = stepsOf(after->path(), {"pack", "dams"});
  ASSERT_GT(steps, 5);
  for (long n = 1; n <= steps; ++n) {
    const std::string step = "pack killed at step " + std::to_string(n) + " of " + std::to_string(steps);
    TempFolder dir;
    copyFolder(after->path(), dir.path());
    const Outcome o = runDb({"--database", dir.path(), "pack", "dams"}, {}, {}, testing::Stdout::Captured, fault("kill", n));
    ASSERT_EQ(o.signal, SIGKILL) << step << ": " << o.err;
    // Pack changes no live record: a peer must read the same values at every instant.
    EXPECT_EQ(perlValues(dir.path()), seenAfter.perl) << step;
    expectSoundAfterCheck(dir.path(), step);
    EXPECT_EQ(exported(dir.path()), seenAfter.csv) << step;
  }
}

TEST_F(StoppedAtEveryStep, PackOnAFullDisk) {
  const long steps = stepsOf(after->path(), {"pack", "dams"});
  for (long n = 1; n <= steps; ++n) {
    const std::string step = "pack with the disk full from step " + std::to_string(n) + " of " + std::to_string(steps);
    TempFolder dir;
    copyFolder(after->path(), dir.path());
    const Outcome o = runDb({"--database", dir.path(), "pack", "dams"}, {}, {}, testing::Stdout::Captured, fault("full", n));
    if (o.status != 0) {
      EXPECT_EQ(o.status, 1) << step;
      EXPECT_NE(o.err.find("No space left on device"), std::string::npos) << step << ": " << o.err;
    }
    EXPECT_EQ(perlValues(dir.path()), seenAfter.perl) << step;
    expectSoundAfterCheck(dir.path(), step);
    EXPECT_EQ(exported(dir.path()), seenAfter.csv) << step;
  }
}

// Pack where the memos past the packed length fit the blocks freed below it, so that only
// they move (Able and Foxtrot deleted: Charlie's and Echo's memos go to Bravo's and
// Charlie's old blocks). Killed at every step, a peer reads the same values, check passes,
// and the engine and Perl read the table whole and walk the tag alike.
void deleteAbleAndFoxtrot(const std::string& folder) {
  Table dams(*findTable("dams"), folder);
  ASSERT_TRUE(dams.open().ok());
  for (const char* name : {"Able", "Foxtrot"}) {
    ASSERT_TRUE(dams.locate("REG_NAME", name));
    ASSERT_TRUE(dams.deleteRecord().ok());
  }
}

TEST_F(StoppedAtEveryStep, PackKilledWhileMovingMemosIntoFreedBlocks) {
  TempFolder start;
  copyFolder(after->path(), start.path());
  deleteAbleAndFoxtrot(start.path());
  const Seen settled{perlValues(start.path()), exported(start.path())};
  const long steps = stepsOf(start.path(), {"pack", "dams"});
  ASSERT_GT(steps, 5);
  for (long n = 1; n <= steps; ++n) {
    const std::string step = "pack killed at step " + std::to_string(n) + " of " + std::to_string(steps);
    TempFolder dir;
    copyFolder(start.path(), dir.path());
    const Outcome o = runDb({"--database", dir.path(), "pack", "dams"}, {}, {}, testing::Stdout::Captured, fault("kill", n));
    ASSERT_EQ(o.signal, SIGKILL) << step << ": " << o.err;
    EXPECT_EQ(perlValues(dir.path()), settled.perl) << step;
    const Outcome check = runDb({"--database", dir.path(), "check"});
    EXPECT_EQ(check.status, 0) << step << "\n" << check.out << check.err;
    EXPECT_EQ(exported(dir.path()), settled.csv) << step;
    EXPECT_EQ(perlValues(dir.path()), settled.perl) << step;
    EXPECT_EQ(perlTagOrder(dir.path()), engineTagOrder(dir.path())) << step;
  }
}

// --- Power cuts ---------------------------------------------------------------------

constexpr uint32_t kSeedsPerStep = 2;

std::string canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }

// The records saved as a screen saves them: a new dam with a memo, an existing dam's memo
// replaced, another new dam; each save acknowledged on stdout once post() returns. Runs only
// as the child of the power-cut test (TOBRIN_POSTER names the folder, TOBRIN_POSTS how many
// saves to make).
TEST(PowerCutPoster, SavesAsAScreenDoes) {
  const char* folder = std::getenv("TOBRIN_POSTER");
  if (!folder) GTEST_SKIP() << "run by PowerCut.TablePosts";
  const int posts = std::atoi(std::getenv("TOBRIN_POSTS"));
  Table dams(*findTable("dams"), folder);
  ASSERT_TRUE(dams.open().ok());
  for (int i = 1; i <= posts; ++i) {
    if (i == 2) {
      ASSERT_TRUE(dams.locate("REG_NAME", "Alpha"));
      ASSERT_TRUE(dams.edit().ok());
      ASSERT_TRUE(dams.setText("MEMO", "Alpha's memo, now " + std::string(700, 'x')).ok());
    } else {
      ASSERT_TRUE(dams.append().ok());
      ASSERT_TRUE(dams.setText("REG_NAME", "Posted " + std::to_string(i)).ok());
      ASSERT_TRUE(dams.setText("MEMO", "saved\nby save " + std::to_string(i)).ok());
    }
    ASSERT_TRUE(dams.post().ok());
    std::printf("acknowledged %d\n", i);
    std::fflush(stdout);
  }
}

class PowerCut : public StoppedAtEveryStep {
 protected:
  // Runs `program` with `args` on a copy of `start`, stopped at step `n` (every `stride`-th
  // step), then for each seed builds what a power cut there could leave and calls
  // `expect(folder, step, stdout)`.
  template <typename Expect>
  static void cutAtEveryStep(const std::string& program, const std::string& start, std::vector<std::string> args,
                             const std::vector<std::string>& environment, Expect expect, long stride = 1) {
    long steps = 0;
    {
      TempFolder dir, io;
      copyFolder(start, dir.path());
      std::vector<std::string> env = environment;
      env.push_back("LD_PRELOAD=" FAULT_SHIM);
      env.push_back("TOBRIN_FAULT_COUNT=" + io.file("count"));
      env.push_back("TOBRIN_POSTER=" + canonical(dir.path()));
      std::vector<std::string> full = args;
      for (std::string& a : full) if (a == "@") a = canonical(dir.path());
      const Outcome o = testing::runProgram(program, full, {}, {}, testing::Stdout::Captured, env);
      ASSERT_EQ(o.status, 0) << o.err;
      steps = std::atol(testing::readFile(io.file("count")).c_str());
    }
    ASSERT_GT(steps, 3);
    for (long n = 1; n <= steps; n += stride) {
      TempFolder dir, io;
      copyFolder(start, dir.path());
      const std::string folder = canonical(dir.path());
      const auto before = testing::snapshot({folder});
      std::vector<std::string> env = environment;
      env.push_back("LD_PRELOAD=" FAULT_SHIM);
      env.push_back("TOBRIN_FAULT=kill:" + std::to_string(n));
      env.push_back("TOBRIN_FAULT_JOURNAL=" + io.file("journal"));
      env.push_back("TOBRIN_POSTER=" + folder);
      std::vector<std::string> full = args;
      for (std::string& a : full) if (a == "@") a = folder;
      const Outcome o = testing::runProgram(program, full, {}, {}, testing::Stdout::Captured, env);
      ASSERT_EQ(o.signal, SIGKILL) << "step " << n << ": " << o.err;
      for (uint32_t seed = 1; seed <= kSeedsPerStep; ++seed) {
        ASSERT_TRUE(testing::buildPowerCut(io.file("journal"), {folder}, before, seed).ok());
        expect(folder, "power cut at step " + std::to_string(n) + " of " + std::to_string(steps) + ", seed " + std::to_string(seed), o.out);
      }
    }
  }

  // Recovery on open and check pass, and the engine and Perl then read one settled state.
  static void expectSettled(const std::string& folder, const std::string& step, const std::vector<Seen>& states,
                            size_t atLeast) {
    const Outcome check = runDb({"--database", folder, "check"});
    EXPECT_EQ(check.status, 0) << step << "\n" << check.out << check.err;
    const std::string csvNow = exported(folder);
    size_t state = 0;
    while (state < states.size() && states[state].csv != csvNow) ++state;
    ASSERT_LT(state, states.size()) << step << ": the table is in none of the states it went through\n" << csvNow;
    EXPECT_GE(state, atLeast) << step << ": an acknowledged save was lost";
    EXPECT_EQ(perlValues(folder), states[state].perl) << step;
    EXPECT_EQ(perlTagOrder(folder), engineTagOrder(folder)) << step;
  }
};

TEST_F(PowerCut, Import) {
  cutAtEveryStep(TOBRIN_DB_PROGRAM, before->path(), {"--database", "@", "import", "dams", csv}, {},
                 [](const std::string& folder, const std::string& step, const std::string&) {
                   expectSettled(folder, step, {seenBefore, seenAfter}, 0);
                 });
}

TEST_F(PowerCut, Pack) {
  cutAtEveryStep(TOBRIN_DB_PROGRAM, after->path(), {"--database", "@", "pack", "dams"}, {},
                 [](const std::string& folder, const std::string& step, const std::string&) {
                   expectSettled(folder, step, {seenAfter}, 0);
                 });
}

TEST_F(PowerCut, PackMovingMemosIntoFreedBlocks) {
  TempFolder start;
  copyFolder(after->path(), start.path());
  deleteAbleAndFoxtrot(start.path());
  const Seen settled{perlValues(start.path()), exported(start.path())};
  cutAtEveryStep(TOBRIN_DB_PROGRAM, start.path(), {"--database", "@", "pack", "dams"}, {},
                 [&](const std::string& folder, const std::string& step, const std::string&) {
                   expectSettled(folder, step, {settled}, 0);
                 });
}

// A new database cut off: what the cut leaves is completed by the next init, and checks
// clean. Every twentieth step of its several hundred.
TEST_F(PowerCut, Init) {
  TempFolder empty;
  cutAtEveryStep(
      TOBRIN_DB_PROGRAM, empty.path(), {"--database", "@", "init"}, {},
      [](const std::string& folder, const std::string& step, const std::string&) {
        const Outcome again = runDb({"--database", folder, "init"});
        EXPECT_EQ(again.status, 0) << step << ": " << again.err;
        const Outcome check = runDb({"--database", folder, "check"});
        EXPECT_EQ(check.status, 0) << step << "\n" << check.out << check.err;
      },
      20);
}

// A memo pointer whose field straddles two 512-byte sectors of the file, rewritten when pack
// moves its memo: dams record 84 (its MEMO field starts 504 bytes into a sector) points at
// block 119, behind the 118 blocks of a deleted record's memo, and pack moves it to block 1.
// A cut that keeps one sector of that 10-byte write and not the other would leave it
// pointing at block 11 or 9; the cut at the flush that follows the rewrite is tried with
// many seeds.
TEST_F(PowerCut, PackNeverTearsAMemoPointer) {
  TempFolder start;
  ASSERT_EQ(runDb({"--database", start.path(), "init"}).status, 0);
  {
    Table dams(*findTable("dams"), start.path());
    ASSERT_TRUE(dams.open().ok());
    ASSERT_TRUE(dams.beginBatch().ok());
    for (int r = 1; r <= 85; ++r) {
      ASSERT_TRUE(dams.append().ok());
      ASSERT_TRUE(dams.setText("REG_NAME", "Dam " + std::to_string(r)).ok());
      const std::string memo = r == 1 ? std::string(118 * 512 - 100, 'g') : r == 85 ? "the memo that moves" : "";
      ASSERT_TRUE(dams.setText("MEMO", memo).ok());
      ASSERT_TRUE(dams.post().ok());
    }
    ASSERT_TRUE(dams.endBatch().ok());
    ASSERT_TRUE(dams.moveToRecNo(1));
    ASSERT_TRUE(dams.deleteRecord().ok());
  }
  const Seen settled{perlValues(start.path()), exported(start.path())};
  const std::string dbf = "/dams.DBF";
  const std::string head = testing::readFile(start.path() + dbf).substr(8, 4);
  const uint64_t headerLength = static_cast<uint8_t>(head[0]) | static_cast<uint8_t>(head[1]) << 8;
  const uint64_t recordLength = static_cast<uint8_t>(head[2]) | static_cast<uint8_t>(head[3]) << 8;
  Table layout(*findTable("dams"), start.path());
  ASSERT_TRUE(layout.open().ok());
  const uint64_t pointerAt = headerLength + 83 * recordLength + static_cast<uint64_t>(layout.fields()[static_cast<size_t>(layout.fieldIndex("MEMO"))].offset);
  layout.close();
  ASSERT_EQ(pointerAt % 512, 504u) << "the layout of dams changed: pick another record";

  // The first step at which the rewrite of the pointer has been made: the flush after it.
  const long steps = stepsOf(start.path(), {"pack", "dams"});
  long flushStep = 0;
  for (long n = 1; n <= steps && !flushStep; ++n) {
    TempFolder dir;
    copyFolder(start.path(), dir.path());
    runDb({"--database", dir.path(), "pack", "dams"}, {}, {}, testing::Stdout::Captured, fault("kill", n));
    if (testing::readFile(dir.path() + dbf).substr(pointerAt, 10) == "         1") flushStep = n;
  }
  ASSERT_GT(flushStep, 0);

  TempFolder dir, io;
  copyFolder(start.path(), dir.path());
  const std::string folder = canonical(dir.path());
  const auto before = testing::snapshot({folder});
  const Outcome o = runDb({"--database", folder, "pack", "dams"}, {}, {}, testing::Stdout::Captured,
                          {"LD_PRELOAD=" FAULT_SHIM, "TOBRIN_FAULT=kill:" + std::to_string(flushStep),
                           "TOBRIN_FAULT_JOURNAL=" + io.file("journal")});
  ASSERT_EQ(o.signal, SIGKILL);
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    ASSERT_TRUE(testing::buildPowerCut(io.file("journal"), {folder}, before, seed).ok());
    const Outcome check = runDb({"--database", folder, "check"});
    EXPECT_EQ(check.status, 0) << "seed " << seed << "\n" << check.out << check.err;
    EXPECT_EQ(exported(folder), settled.csv) << "seed " << seed;
  }
}

TEST_F(PowerCut, TablePosts) {
  constexpr int kPosts = 3;
  std::vector<Seen> states;
  for (int posts = 0; posts <= kPosts; ++posts) {
    TempFolder dir;
    copyFolder(before->path(), dir.path());
    const Outcome o = testing::runProgram("/proc/self/exe", {"--gtest_filter=PowerCutPoster.*"}, {}, {}, testing::Stdout::Captured,
                                          {"TOBRIN_POSTER=" + dir.path(), "TOBRIN_POSTS=" + std::to_string(posts)});
    ASSERT_EQ(o.status, 0) << o.out;
    states.push_back({perlValues(dir.path()), exported(dir.path())});
  }
  cutAtEveryStep("/proc/self/exe", before->path(), {"--gtest_filter=PowerCutPoster.*"}, {"TOBRIN_POSTS=" + std::to_string(kPosts)},
                 [&](const std::string& folder, const std::string& step, const std::string& out) {
                   size_t acknowledged = 0;
                   for (size_t at = out.find("acknowledged "); at != std::string::npos; at = out.find("acknowledged ", at + 1))
                     acknowledged = std::stoul(out.substr(at + 13));
                   expectSettled(folder, step, states, acknowledged);
                 });
}

// --- Backup and restore cut off ---------------------------------------------------------

// The files of "dams", in the order the utility screen copies its lists: the tables, then
// the memo files, then the indexes, so that the memo file is replaced well after its table.
FileSet damsFiles(const std::string& from, const std::string& to) {
  return {from, to, {{"dams.DBF"}, {"dams.DBT"}, {"dams.MDX"}}};
}

// A backup or a restore of "dams" run as the utility screen runs it, acknowledged on stdout
// once it reports success. Runs only as the child of the power-cut tests below
// (TOBRIN_POSTER names the folder written, TOBRIN_COPY_FROM the folder read, TOBRIN_COPY
// "backup" or "restore").
TEST(PowerCutCopier, CopiesAsTheUtilityScreenDoes) {
  const char* written = std::getenv("TOBRIN_POSTER");
  const char* job = std::getenv("TOBRIN_COPY");
  if (!written || !job) GTEST_SKIP() << "run by PowerCut.Backup and PowerCut.Restore";
  const FileSet set = damsFiles(std::getenv("TOBRIN_COPY_FROM"), written);
  if (std::string(job) == "backup") {
    const std::optional<CopyError> error = copyFileSet(set, {});
    ASSERT_FALSE(error) << describe(*error);
  } else {
    DataModule1 data(written);
    ASSERT_TRUE(data.create().ok());
    ASSERT_TRUE(data.Dams.open().ok());
    const PreparedRestore prepared = prepareRestore(set, {});
    ASSERT_TRUE(prepared.ok());
    const Status committed = commitRestore(data, set);
    ASSERT_TRUE(committed.ok()) << committed.message();
  }
  std::printf("acknowledged 1\n");
  std::fflush(stdout);
}

bool acknowledgedOnce(const std::string& out) { return out.find("acknowledged 1") != std::string::npos; }

// The earlier backup (the table before the import) replaced by a backup of the table after
// it: once the next backup or restore has finished what the cut left, the backup folder
// holds the earlier set or the new one whole, and the new one if the backup had reported
// success. The folder is finished under another name, as a removable disk may be mounted
// under another name the next time.
TEST_F(PowerCut, Backup) {
  cutAtEveryStep("/proc/self/exe", before->path(), {"--gtest_filter=PowerCutCopier.*"},
                 {"TOBRIN_COPY=backup", "TOBRIN_COPY_FROM=" + canonical(after->path())},
                 [](const std::string& folder, const std::string& step, const std::string& out) {
                   const std::string elsewhere = folder + "-elsewhere";
                   std::filesystem::rename(folder, elsewhere);
                   const Status finished = finishInterruptedBackup(elsewhere);
                   std::filesystem::rename(elsewhere, folder);
                   ASSERT_TRUE(finished.ok()) << step << ": " << finished.message();
                   expectSettled(folder, step, {seenBefore, seenAfter}, acknowledgedOnce(out) ? 1 : 0);
                 });
}

// The database (the table before the import) restored from a backup of the table after it:
// once the next start has finished what the cut left, the database holds the old set or the
// restored one whole, and the restored one if the restore had reported success.
TEST_F(PowerCut, Restore) {
  cutAtEveryStep("/proc/self/exe", before->path(), {"--gtest_filter=PowerCutCopier.*"},
                 {"TOBRIN_COPY=restore", "TOBRIN_COPY_FROM=" + canonical(after->path())},
                 [](const std::string& folder, const std::string& step, const std::string& out) {
                   const Status finished = finishInterruptedRestore(folder);
                   ASSERT_TRUE(finished.ok()) << step << ": " << finished.message();
                   expectSettled(folder, step, {seenBefore, seenAfter}, acknowledgedOnce(out) ? 1 : 0);
                 });
}

// --- The program and tobrin-db at once ------------------------------------------------

// The program (a Table in this process, as its data module holds one) and tobrin-db on one
// folder: while the program holds "dams" open, an import refuses with the program's record
// kept; while an import is under way (stopped at its first write), the program's open
// refuses, and once the import ends both the program's record and the imported ones are there.
TEST_F(StoppedAtEveryStep, TheProgramAndTobrinDbTakeTurns) {
  TempFolder dir;
  copyFolder(before->path(), dir.path());
  const std::string busy = dir.path() + "/dams.DBF is in use by another program";
  {
    Table dams(*findTable("dams"), dir.path());
    ASSERT_TRUE(dams.open().ok());
    ASSERT_TRUE(dams.append().ok());
    ASSERT_TRUE(dams.setText("REG_NAME", "Saved On Screen").ok());
    ASSERT_TRUE(dams.post().ok());
    const Outcome refused = runDb({"--database", dir.path(), "import", "dams", csv});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "tobrin-db: " + busy + "\n");
  }

  TempFolder io;
  const std::vector<std::string> args = {TOBRIN_DB_PROGRAM, "--database", dir.path(), "import", "dams", csv};
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env = {"LD_PRELOAD=" FAULT_SHIM, "TOBRIN_FAULT=stop:1"};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, TOBRIN_DB_PROGRAM, nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  {
    Table dams(*findTable("dams"), dir.path());
    const Status opened = dams.open();
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.message(), busy);
  }
  ::kill(pid, SIGCONT);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  Table dams(*findTable("dams"), dir.path());
  ASSERT_TRUE(dams.open().ok());
  const std::vector<std::string> names = testing::namesInOrder(dams, "REG_NAME");
  for (const char* name : {"Saved On Screen", "Echo", "Able", "Zulu", "Foxtrot"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// A new database on a disk that fills up: no table is left half-made, so the next init
// completes the database and it checks clean.
TEST(InitStopped, OnAFullDiskLeavesNoHalfMadeTable) {
  TempFolder io;
  {
    TempFolder dir;
    const Outcome counted = runDb({"--database", dir.path(), "init"}, {}, {}, testing::Stdout::Captured,
                                  {"LD_PRELOAD=" FAULT_SHIM, "TOBRIN_FAULT_COUNT=" + io.file("count")});
    ASSERT_EQ(counted.status, 0) << counted.err;
  }
  const long steps = std::atol(testing::readFile(io.file("count")).c_str());
  ASSERT_GT(steps, 100);
  for (long n = 1; n < steps; n += steps / 12) {
    TempFolder dir;
    const Outcome full = runDb({"--database", dir.path(), "init"}, {}, {}, testing::Stdout::Captured, fault("full", n));
    EXPECT_EQ(full.status, 1) << "disk full from step " << n;
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
    const Outcome again = runDb({"--database", dir.path(), "init"});
    EXPECT_EQ(again.status, 0) << again.err;
    const Outcome check = runDb({"--database", dir.path(), "check"});
    EXPECT_EQ(check.status, 0) << "disk full from step " << n << "\n" << check.out;
    EXPECT_EQ(check.out.find("recovered"), std::string::npos) << check.out;
  }
}

}  // namespace
}  // namespace tobrin
