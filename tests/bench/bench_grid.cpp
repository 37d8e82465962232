// Measures the lookup-list grid on a large acquired-from list, which always reads in the
// order of its tag: opening it, painting a screenful of rows at random scroll positions, and
// moving the cursor to a clicked row, by position against by record number (which has to
// search the tag order).
//   bench_grid [RECORDS]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "data/schema.h"
#include "data/table.h"
#include "screens/machine/grid/grid_model.h"
#include "tests/bench/bench_dogs.h"

namespace {

using namespace tobrin;
using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t records = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 200000;
  std::string pattern = (std::filesystem::temp_directory_path() / "tobrin-bench-XXXXXX").string();
  const std::string folder(::mkdtemp(pattern.data()));
  const TableSpec& spec = *findTable("obtained");
  // Entries in scrambled order, so the tag order jumps about the file as it would after
  // years of additions.
  buildRecords(folder, spec, records, [records](uint32_t r, std::string& record, const std::vector<FileField>& fields) {
    char text[32];
    std::snprintf(text, sizeof text, "Source %07u", (r * 7919u) % records);
    putText(record, fields[0], text);
  });

  Table table(spec, folder);
  TableGridModel model(table, {});
  const double open = seconds([&] {
    (void)table.open();
    model.reload();
  });

  std::mt19937 random(42);
  std::uniform_int_distribution<int> anyRow(0, model.rowCount() - 1);
  constexpr int kScreens = 200;
  constexpr int kRowsOnScreen = 30;
  std::size_t characters = 0;
  const double paint = seconds([&] {
    for (int s = 0; s < kScreens; ++s) {
      const int top = std::min(anyRow(random), model.rowCount() - kRowsOnScreen);
      for (int r = top; r < top + kRowsOnScreen; ++r)
        characters += model.data(model.index(r, 0), Qt::DisplayRole).toString().size();
    }
  });

  constexpr int kClicks = 200;
  std::vector<int> rows(kClicks);
  for (int& r : rows) r = anyRow(random);
  std::vector<int64_t> recNos;
  const double byPosition = seconds([&] {
    for (int r : rows) {
      model.moveTo(r);
      recNos.push_back(table.recNo());
    }
  });
  const double byRecNo = seconds([&] {
    for (int64_t n : recNos) table.moveToRecNo(n);
  });

  std::printf("acquired-from list of %u entries in tag order\n", records);
  std::printf("%-40s %9.1f ms\n", "open and load the grid", open * 1e3);
  std::printf("%-40s %9.3f ms  (%zu characters)\n", "one screenful of 30 rows", paint * 1e3 / kScreens, characters);
  std::printf("%-40s %9.3f ms\n", "move to a clicked row, by position", byPosition * 1e3 / kClicks);
  std::printf("%-40s %9.3f ms\n", "the same move by record number", byRecNo * 1e3 / kClicks);
  table.close();
  std::filesystem::remove_all(folder);
  return 0;
}
