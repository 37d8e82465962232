// Start-up measured as whole processes, best of 15 runs, on a database whose dog list
// holds 200,000 dogs and whose dam register holds 100,000 dams:
//   bare      bench_bare_window, a bare Qt window: process start to its first paint;
//   linked    for reference only: the same bare window built against every Qt library
//             Tobrin loads at start (Network, PrintSupport), so what dynamic linking
//             alone costs; the targets stay measured against the bare window;
//   menu      Tobrin: process start to the main menu's first paint;
//   doglist   Tobrin: process start to the dog list's first paint, opened from the main menu;
//   dam       Tobrin: process start to the dam screen's first paint, opened from the main
//             menu.
// Opening a screen is timed inside the child, from the (simulated) click on the menu's
// button to the screen's first paint: the difference of two whole-process times would add
// the noise of both. Start-up is also given in processor time, which a machine busy with
// other work stretches far less than the time on the clock.
// The child processes end the moment their window has painted, reporting their memory
// then: peak resident and private (bench_memory.h); the dog list's is the memory of the
// open dog list of 200,000 dogs.
//   bench_startup [DOGS [DAMS]]
// With BENCH_KEEP set, the database folder is kept and named at the end, so one child run
// can be profiled on its own: bench_startup --child dam FOLDER.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app_shell.h"
#include "app/splash_form.h"
#include "data/data_module.h"
#include "data/new_database.h"
#include "screens/doglist/doglist_form.h"
#include "screens/register/register_screen.h"
#include "tests/bench/bench_dogs.h"
#include "tests/bench/bench_memory.h"

extern char** environ;

namespace {

// When the menu's button was clicked, in the child.
std::optional<std::chrono::steady_clock::time_point> clickedAt;

// Ends the process when the named widget first paints, after writing to its standard output
// the seconds since the click (0 without one), then its memory.
class EndOnPaint : public QObject {
 public:
  explicit EndOnPaint(QString name) : name_(std::move(name)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->objectName() == name_) {
      const double opening =
          clickedAt ? std::chrono::duration<double>(std::chrono::steady_clock::now() - *clickedAt).count() : 0;
      const tobrin::bench::Memory memory = tobrin::bench::memoryNow();
      const std::string said =
          std::to_string(opening) + " " + std::to_string(memory.privateMb) + " " + std::to_string(memory.peakMb);
      (void)!::write(STDOUT_FILENO, said.data(), said.size());
      std::_Exit(0);
    }
    return false;
  }

 private:
  QString name_;
};

int child(const std::string& mode, const std::string& folder, int argc, char** argv) {
  QApplication app(argc, argv);
  EndOnPaint end(mode == "menu" ? "mainmenu_form" : mode == "dam" ? "dam_form" : "doglist_form");
  app.installEventFilter(&end);
  tobrin::DataModule1 data(folder);
  (void)data.create();
  tobrin::AppShell shell(data, [] { QCoreApplication::exit(0); });
  if (mode == "doglist" || mode == "dam") {
    // As the user's click on the tile does, once the main menu is up.
    struct OpenScreen : QObject {
      tobrin::AppShell* shell;
      bool dam;
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == "mainmenu_form") {
          QTimer::singleShot(0, [s = shell, d = dam] {
            clickedAt = std::chrono::steady_clock::now();
            if (d)
              s->screen("dam_form").exec();
            else
              s->screen("doglist_form").exec();
          });
          qApp->removeEventFilter(this);
        }
        return false;
      }
    };
    static OpenScreen opener;
    opener.shell = &shell;
    opener.dam = mode == "dam";
    app.installEventFilter(&opener);
  }
  shell.splash().showMaximized();
  return app.exec();
}

struct Run {
  double whole = 0;    // process start to the first paint, seconds
  double cpu = 0;      // the processor time the process took for it (user and system), seconds
  double opening = 0;  // click to the screen's first paint, seconds (screens opened from the menu)
  tobrin::bench::Memory memory;  // at the first paint (Tobrin's runs)
};

std::optional<Run> runOnce(const std::string& self, const std::string& mode, const std::string& folder) {
  std::vector<std::string> args = {self, "--child", mode, folder};
  if (mode == "bare") args = {std::filesystem::path(self).replace_filename("bench_bare_window").string()};
  if (mode == "linked") args = {std::filesystem::path(self).replace_filename("bench_bare_window_linked").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  int status = 0;
  rusage usage{};
  if (spawned) wait4(pid, &status, 0, &usage);
  Run run;
  run.whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto secondsOf = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  run.cpu = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  char said[128] = {};
  const ssize_t got = ::read(out[0], said, sizeof said - 1);
  ::close(out[0]);
  if (got > 0) std::sscanf(said, "%lf %lf %lf", &run.opening, &run.memory.privateMb, &run.memory.peakMb);
  if (!spawned || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return run;
}

// A shared machine's noise swings single runs by half a bare window; the best of many runs
// is what the code itself costs.
constexpr int kRuns = 15;

Run best(const std::string& self, const std::string& mode, const std::string& folder) {
  Run fastest{1e9, 1e9, 1e9, {}};
  for (int i = 0; i < kRuns; ++i) {
    const std::optional<Run> run = runOnce(self, mode, folder);
    if (!run) {
      std::fprintf(stderr, "the %s run failed\n", mode.c_str());
      std::exit(1);
    }
    fastest.whole = std::min(fastest.whole, run->whole);
    fastest.cpu = std::min(fastest.cpu, run->cpu);
    fastest.opening = std::min(fastest.opening, run->opening);
    fastest.memory = run->memory;  // the same every run
  }
  return fastest;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--child") return child(argv[2], argv[3], argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const uint32_t records = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 200000;
  const uint32_t dams = argc > 2 ? static_cast<uint32_t>(std::atol(argv[2])) : 100000;
  std::string pattern = (std::filesystem::temp_directory_path() / "tobrin-bench-XXXXXX").string();
  const std::string folder = ::mkdtemp(pattern.data());
  // The single-instance lock lives in the runtime folder; give the runs one of their own.
  const std::string runtime = folder + "/runtime";
  std::filesystem::create_directory(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  if (auto created = tobrin::createMissingTables(folder, {}); !created.ok()) {
    std::fprintf(stderr, "%s\n", created.message().c_str());
    return 1;
  }
  {
    // Straight to the main menu, as on every start after the first.
    tobrin::Table dogdef(*tobrin::findTable("dogdef"), folder);
    if (!dogdef.open().ok() || !dogdef.edit().ok() || !dogdef.setText("START", "n").ok() || !dogdef.post().ok())
      return 1;
  }
  tobrin::buildDogsWithMemos(folder, *tobrin::findTable("dogs"), records);
  tobrin::buildRegister(folder, *tobrin::findTable("dams"), dams, records);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const Run bareRun = best(self, "bare", folder);
  const double bare = bareRun.whole;
  const double linked = best(self, "linked", folder).whole;
  const Run menu = best(self, "menu", folder);
  const Run doglist = best(self, "doglist", folder);
  const Run dam = best(self, "dam", folder);
  std::printf("dog list of %u records, dam register of %u; best of %d runs each\n", records, dams, kRuns);
  std::printf("%-40s %8.1f ms\n", "bare Qt window", bare * 1e3);
  std::printf("%-40s %8.1f ms  %5.2fx  (reference, no target)\n", "bare window with Tobrin's Qt libraries",
              linked * 1e3, linked / bare);
  const auto target = [&](const char* what, double seconds, double most) {
    std::printf("%-40s %8.1f ms  %5.2fx  (target <= %.1fx) %s\n", what, seconds * 1e3, seconds / bare, most,
                seconds / bare <= most ? "met" : "MISSED");
  };
  const auto reference = [&](const char* what, double seconds) {
    std::printf("%-40s %8.1f ms  %5.2fx  (the whole road, for reference)\n", what, seconds * 1e3, seconds / bare);
  };
  target("start-up to the main menu", menu.whole, 1.5);
  std::printf("%-40s %8.1f ms  %5.2fx  (processor time against the bare window's %.1f ms, for reference)\n", "",
              menu.cpu * 1e3, menu.cpu / bareRun.cpu, bareRun.cpu * 1e3);
  target("opening the dog list (from the menu)", doglist.opening, 2);
  reference("start-up and open the dog list", doglist.whole);
  target("opening the dam screen (from the menu)", dam.opening, 2);
  reference("start-up and open the dam screen", dam.whole);
  const auto memory = [](const char* what, const tobrin::bench::Memory& m, const char* target) {
    std::printf("%-40s %8.1f MB private, %.1f MB peak resident%s\n", what, m.privateMb, m.peakMb, target);
  };
  memory("memory: the main menu up", menu.memory, "");
  memory("memory: the dog list open", doglist.memory,
         doglist.memory.privateMb <= 30 ? "  (target <= 30 MB private) met" : "  (target <= 30 MB private) MISSED");
  memory("memory: the dam screen open", dam.memory, "");
  if (std::getenv("BENCH_KEEP")) std::printf("database kept in %s\n", folder.c_str());
  else std::filesystem::remove_all(folder);
  return 0;
}
