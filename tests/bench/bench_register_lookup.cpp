// The dam screen over a large kennel: 200,000 dogs in the dog list and 100,000 dams. It
// measures opening the screen in the process (building it on first use, then showing it),
// and finding a name in the registered-name drop-down by typing its first letters: the time
// from each key to the drop-down offering the names that begin with what was typed.
//   bench_register_lookup [DOGS [DAMS]]
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/data_module.h"
#include "data/new_database.h"
#include "data/table.h"
#include "screens/machine/field_widgets.h"
#include "screens/machine/lookup_list.h"
#include "screens/register/register_screen.h"
#include "screens/screen_registry.h"
#include "screens/machine/shell.h"
#include "tests/bench/bench_dogs.h"

namespace {

using namespace tobrin;
using Clock = std::chrono::steady_clock;

double milliseconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The register screen needs the data module and nothing else of the application here.
class BenchShell : public Shell {
 public:
  explicit BenchShell(DataModule1& data) : data_(data) {}
  DataModule1& data() override { return data_; }
  void playSound(const QString&) override {}
  void showImageSelector(QWidget*) override {}
  void showAbout(QWidget*) override {}
  std::function<void()> opener(const QString&) override { return {}; }

 private:
  DataModule1& data_;
};

// Types one character into the box and waits until the drop-down offers the names that
// begin with the text typed so far; returns the milliseconds that took and the count offered.
std::pair<double, int> typeKey(LookupBox& box, QChar key) {
  QLineEdit* editor = box.lineEdit();
  int offered = 0;
  const double ms = milliseconds([&] {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(key));
    // As the window system routes a key: to the open pop-up (the completer hands it on to
    // the box), otherwise to the box.
    QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : editor;
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QCoreApplication::processEvents();
    offered = box.list()->matches()->rowCount();
  });
  return {ms, offered};
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const uint32_t dogs = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 200000;
  const uint32_t dams = argc > 2 ? static_cast<uint32_t>(std::atol(argv[2])) : 100000;
  std::string pattern = (std::filesystem::temp_directory_path() / "tobrin-bench-XXXXXX").string();
  const std::string folder = ::mkdtemp(pattern.data());
  if (auto created = createMissingTables(folder, {}); !created.ok()) {
    std::fprintf(stderr, "%s\n", created.message().c_str());
    return 1;
  }
  buildDogs(folder, *findTable("dogs"), dogs);
  buildRegister(folder, *findTable("dams"), dams, dogs);

  QApplication app(argc, argv);
  DataModule1 data(folder);
  if (Status s = data.create(); !s.ok()) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return 1;
  }
  BenchShell shell(data);
  std::unique_ptr<RegisterScreen> screen;
  const double build = milliseconds([&] { screen = std::make_unique<RegisterScreen>(shell, *registerDefinition("dam_form")); });
  const double show = milliseconds([&] {
    screen->show();
    QCoreApplication::processEvents();
  });
  std::printf("dog list of %u dogs, dam register of %u dams\n", dogs, dams);
  std::printf("%-52s %8.1f ms\n", "building the dam screen (first use)", build);
  std::printf("%-52s %8.1f ms\n", "opening it (tables, lists, first record)", show);

  screen->findChild<QToolButton*>("addbtn")->click();
  auto* box = screen->findChild<LookupBox*>("RegLookupBox");
  box->setFocus();
  // Prefixes of a name near the end of the list, in the middle and at its start.
  const QString names[] = {QString::fromStdString(benchDogName(dogs - 3)), QString::fromStdString(benchDogName(dogs / 2)),
                           QString::fromStdString(benchDogName(7))};
  double worst = 0;
  std::vector<double> all;
  for (const QString& name : names) {
    box->lineEdit()->clear();
    QCoreApplication::processEvents();
    const QString prefix = name.left(20);
    int offered = 0;
    for (QChar c : prefix) {
      const auto [ms, count] = typeKey(*box, c);
      all.push_back(ms);
      worst = std::max(worst, ms);
      offered = count;
    }
    const LookupList::Matches& matches = *box->list()->matches();
    const bool first = matches.rowCount() > 0 &&
                       matches.data(matches.index(0), Qt::DisplayRole).toString().startsWith(prefix, Qt::CaseInsensitive);
    std::printf("typed \"%s\": %d names offered, first offered %s\n", qPrintable(prefix), offered,
                first ? "begins with it" : "DOES NOT begin with it");
  }
  std::sort(all.begin(), all.end());
  std::printf("%-52s %8.1f ms\n", "a key typed, median answer", all[all.size() / 2]);
  std::printf("%-52s %8.1f ms  (target <= 100 ms) %s\n", "a key typed, slowest answer", worst,
              worst <= 100 ? "met" : "MISSED");
  screen->close();
  screen.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
