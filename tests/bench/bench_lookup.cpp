// The dog-list drop-down on a list of many dogs, as the register screens use it:
//   fill      reading the names when a screen opens (once per opening);
//   move      showing a record's name in the box, per record move;
//   first     the first letter typed (every name matches it here);
//   further   further letters, which look only through the names that matched;
//   pasted    a new prefix of several letters at once, a pass over every name;
//   dropdown  opening the whole list.
//   bench_lookup [RECORDS]   (default 200,000; run with QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "data/data_module.h"
#include "data/new_database.h"
#include "data/schema.h"
#include "data/table.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/lookup_list.h"
#include "tests/bench/bench_dogs.h"

namespace {

template <class F>
double milliseconds(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const uint32_t records = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 200000;
  QTemporaryDir folder;
  const std::string path = folder.path().toStdString();
  if (!tobrin::createMissingTables(path, {}).ok()) return 1;
  tobrin::buildDogs(path, *tobrin::findTable("dogs"), records);
  tobrin::DataModule1 data(path);
  if (!data.create().ok() || !data.Dogs.open().ok()) return 1;

  tobrin::LookupList list;
  tobrin::LookupBox box;
  box.setList(&list);
  box.resize(300, 24);
  box.show();
  const double fill = milliseconds([&] { list.fill(data.Dogs, "NAME"); });
  const double move = milliseconds([&] {
                        for (int i = 0; i < 1000; ++i) box.showValue(list.text((i * 7919) % list.rowCount()));
                      }) / 1000.0;
  // As the box does on each letter typed.
  int found = 0;
  const double first = milliseconds([&] {
    list.matches()->match("c");
    found = list.matches()->rowCount();
  });
  const double typing = milliseconds([&] {
    list.matches()->match("ch. kennel dog 12345");
    found = list.matches()->rowCount();
  });
  const double fresh = milliseconds([&] {
    list.matches()->match("ch. kennel dog 1234");
    found = list.matches()->rowCount();
  });
  const double dropdown = milliseconds([&] {
    box.showPopup();
    QCoreApplication::processEvents();
  });
  box.hidePopup();
  std::printf("%u dogs: fill %.1f ms, move %.3f ms, first letter %.1f ms, further letters %.2f ms, "
              "first letters pasted %.1f ms (%d found), dropdown %.1f ms\n",
              records, fill, move, first, typing, fresh, found, dropdown);
  return 0;
}
