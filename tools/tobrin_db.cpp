// tobrin-db: the kennel database from the command line, for setting one up, checking it,
// moving records in and out as CSV, its pedigrees and the year's spending. Every failure ends
// with one line on stderr and exit status 1; the work itself lives in data/.

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "data/add_fields.h"
#include "data/check.h"
#include "data/csv.h"
#include "data/file_io.h"
#include "data/new_database.h"
#include "data/schema.h"
#include "data/table.h"
#include "tools/calendar_command.h"
#include "tools/expenses_command.h"
#include "tools/pedigree_commands.h"

namespace tobrin {
namespace {

// Command-line options are read first, the next argument names the command and whatever follows it
// becomes its operands. The inner main settles the database folder and passes all three to run,
// which lets the database gain missing fields and then picks the function that does the job.
// Commands print their results on standard output and hand failures back as a Status, which the
// inner main turns into the message and exit status. The outer main does the same for exceptions.
constexpr const char* kUsage =
    "Usage: tobrin-db [--database DIR] COMMAND\n"
    "\n"
    "Commands:\n"
    "  init               create the tables missing from the database folder\n"
    "  check              finish what interrupted saves left, then check every table against\n"
    "                     the schema (exit status 1 on a problem)\n"
    "  export TABLE       write TABLE as CSV to the standard output\n"
    "  import TABLE FILE  append the records of a CSV file to TABLE (FILE - reads stdin);\n"
    "                     all or nothing: a bad row adds none of them\n"
    "  pack TABLE         remove TABLE's deleted records for good\n";
// Kept apart from kUsage so that the pedigree, expenses and calendar lines can be printed between
// the two.
constexpr const char* kUsageEnd =
    "\n"
    "TABLE is a file name (\"dogs\") or a table name (\"Dogs\").\n"
    "DIR defaults to $TOBRIN_DATABASE, else ~/.local/share/tobrin/newtobrin.\n";

// The placeholder picture and the error sound that a new database names by path: beside
// an installed program (<prefix>/share/tobrin), else in the source tree's assets folder.
std::string assetFile(const std::string& name) {
  // Passing an error_code makes the filesystem calls below report a failure through it instead of
  // throwing.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // A program at /usr/bin/tobrin-db asked for example.png gives
  // /usr/bin/../share/tobrin/example.png, which normalizes to /usr/share/tobrin/example.png.
  const std::filesystem::path installed = (program.parent_path() / "../share/tobrin" / name).lexically_normal();
  const std::filesystem::path sourceTree = std::filesystem::path(TOBRIN_SOURCE_ASSETS) / name;
  for (const std::filesystem::path& candidate : {installed, sourceTree})
    if (std::filesystem::exists(candidate, error)) return candidate.string();
  // With neither file present the installed path is still returned, so a missing picture or sound
  // does not stop init here.
  return installed.string();
}

// On success the result holds a pointer to the table's spec, hence the double dereference in run.
// On failure the message lists every table's file name, separated by commas.
Result<const TableSpec*> tableNamed(const std::string& name) {
  if (const TableSpec* spec = findTable(name)) return spec;
  std::string known;
  for (const TableSpec& t : allTables()) known += (known.empty() ? "" : ", ") + t.file;
  return Status::Error("there is no table \"" + name + "\" (the tables: " + known + ")");
}

// The CSV text to import, read as a stream: from the file, or stdin for "-".
Result<std::unique_ptr<std::istream>> openInput(const std::string& file) {
  // The new stream borrows std::cin's buffer without owning it, so the caller can destroy it like
  // a file stream and std::cin keeps its buffer.
  if (file == "-") return std::unique_ptr<std::istream>(new std::istream(std::cin.rdbuf()));
  std::error_code error;
  // Opening a folder for reading can succeed on Linux and fail only at the first read, so it is
  // ruled out before the open.
  if (std::filesystem::is_directory(file, error)) return Status::Error(file + ": is a folder, not a CSV file");
  auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
  if (!*in) return Status::Error(file + ": cannot be read: " + std::strerror(errno));
  return std::unique_ptr<std::istream>(std::move(in));
}

void printRecovered(const std::string& folder) {
  for (const std::string& line : recoverDatabase(folder)) std::cout << "recovered: " << line << "\n";
}

// Creation comes before recovery, and a failed creation returns before any recovery is tried. The
// recovered lines are printed ahead of the created ones.
Status init(const std::string& folder) {
  auto created = createMissingTables(folder, {assetFile("example.png"), assetFile("aladmin.wav")});
  if (!created.ok()) return created.status();
  printRecovered(folder);
  if (created->empty()) std::cout << folder << ": every table is there already\n";
  for (const std::string& file : *created) std::cout << "created " << file << "\n";
  return Status::Ok();
}

// Recovery runs first so that the check sees the tables as they stand after it. The problems go to
// standard output, one per line, and only the closing summary is returned as the error.
Status check(const std::string& folder) {
  printRecovered(folder);
  const std::vector<std::string> problems = checkDatabase(folder);
  for (const std::string& line : problems) std::cout << line << "\n";
  if (!problems.empty()) return Status::Error("the database in " + folder + " has the problems listed above");
  std::cout << folder << ": " << allTables().size() << " tables checked, no problems\n";
  return Status::Ok();
}

Status exportTable(const std::string& folder, const TableSpec& spec) {
  Table table(spec, folder);
  if (Status s = table.open(); !s.ok()) return s;
  Status s = exportCsv(table, std::cout);
  // Output may still sit in the buffer, and a full disk or closed pipe shows only when it is
  // written out, so the flush must precede the test. A stream failure is reported in preference to
  // the export's own status.
  std::cout.flush();
  if (!std::cout) return Status::Error("the standard output cannot be written");
  return s;
}

// The input is opened before the table, so a mistyped file name fails without the table being
// opened at all.
Status importTable(const std::string& folder, const TableSpec& spec, const std::string& file) {
  auto in = openInput(file);
  if (!in.ok()) return in.status();
  Table table(spec, folder);
  if (Status s = table.openExclusive(); !s.ok()) return s;
  auto added = importCsv(table, **in);
  if (!added.ok()) return Status::Error((file == "-" ? "stdin" : file) + ": " + added.message());
  std::cout << "added " << *added << (*added == 1 ? " record to " : " records to ") << spec.file << "\n";
  return Status::Ok();
}

Status packTable(const std::string& folder, const TableSpec& spec) {
  Table table(spec, folder);
  if (Status s = table.openExclusive(); !s.ok()) return s;
  if (Status s = table.pack(); !s.ok()) return s;
  std::cout << "packed " << spec.file << ": " << table.recordCount() << " records\n";
  return Status::Ok();
}

// What a command needs after its name: the table, then for import the file.
Status run(const std::string& folder, const std::string& command, const std::vector<std::string>& operands) {
  // Builds the error from the command's own name, such as "pack takes a table name (see tobrin-db
  // --help)".
  const auto operandCount = [&](size_t wanted, const char* what) {
    if (operands.size() == wanted) return Status::Ok();
    return Status::Error(command + " takes " + what + " (see tobrin-db --help)");
  };
  // An older database is brought up to the schema first, as the program does when it opens it.
  if (Status s = addFieldsTablesGained(folder); !s.ok()) return s;
  // These three groups of commands get their operands as typed, without passing through
  // operandCount.
  if (isPedigreeCommand(command)) return runPedigreeCommand(folder, command, operands, std::cout);
  if (command == "expenses") return runExpensesCommand(folder, operands, std::cout);
  if (command == "calendar") return runCalendarCommand(folder, operands, std::cout);
  if (command == "init" || command == "check") {
    if (Status s = operandCount(0, "no arguments"); !s.ok()) return s;
    return command == "init" ? init(folder) : check(folder);
  }
  const bool isImport = command == "import";
  // Unknown names are turned away before the operands are counted, so the user hears about the
  // command and not about its arguments.
  if (command != "export" && command != "pack" && !isImport)
    return Status::Error("unknown command \"" + command + "\" (see tobrin-db --help)");
  // This count is what makes operands[0], and operands[1] for import, valid to read below.
  if (Status s = operandCount(isImport ? 2 : 1, isImport ? "a table name and a CSV file" : "a table name"); !s.ok())
    return s;
  auto spec = tableNamed(operands[0]);
  if (!spec.ok()) return spec.status();
  if (isImport) return importTable(folder, **spec, operands[1]);
  return command == "export" ? exportTable(folder, **spec) : packTable(folder, **spec);
}

int fail(const std::string& message) {
  std::cerr << "tobrin-db: " << message << "\n";
  return 1;
}

int main(const std::vector<std::string>& args) {
  std::ios::sync_with_stdio(false);
  bool stdoutWasClosed = false;
  // Must come before any file is opened: the system hands out the lowest free descriptor, so with
  // standard output closed a database file could become descriptor 1 and receive printed text.
  if (!fileio::guardStandardDescriptors(&stdoutWasClosed)) return 1;
  // Export must then fail rather than write its CSV nowhere.
  if (stdoutWasClosed) std::cout.setstate(std::ios::badbit);
  const char* fromEnvironment = std::getenv("TOBRIN_DATABASE");
  // A variable that is set but empty counts as unset.
  std::string folder = fromEnvironment && *fromEnvironment ? fromEnvironment : defaultDatabaseFolder();
  size_t i = 0;
  // Stops at the first argument without a leading dash, so the "-" in "import dogs -" stays an
  // operand.
  for (; i < args.size() && args[i].starts_with("-"); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::cout << kUsage << kPedigreeUsage << kExpensesUsage << kCalendarUsage << kUsageEnd;
      return 0;
    }
    // The extra increment steps over the folder: for "--database /tmp/k check" i goes from 0 to 1
    // here and to 2 in the loop header, where "check" ends the loop. A last "--database" has no
    // value to take and falls through to its own error.
    if (args[i] == "--database" && i + 1 < args.size()) folder = args[++i];
    else if (args[i].starts_with("--database=")) folder = args[i].substr(std::strlen("--database="));
    else if (args[i] == "--database") return fail("--database needs a folder");
    else return fail("unknown option \"" + args[i] + "\" (see tobrin-db --help)");
    // Catches both "--database=" and an empty argument after "--database".
    if (folder.empty()) return fail("the database folder name is empty");
  }
  if (i == args.size()) {
    std::cerr << kUsage << kPedigreeUsage << kExpensesUsage << kCalendarUsage << kUsageEnd;
    return 1;
  }
  // When the command is the last argument both ends of the range meet and the operands are empty.
  const std::vector<std::string> operands(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
  if (Status s = run(folder, args[i], operands); !s.ok()) return fail(s.message());
  return 0;
}

}  // namespace
}  // namespace tobrin

int main(int argc, char** argv) {
  // Library calls such as memory allocation can throw, and an exception leaving main would end the
  // program abruptly instead of with exit status 1.
  try {
    return tobrin::main(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "tobrin-db: " << e.what() << "\n";
    return 1;
  }
}
