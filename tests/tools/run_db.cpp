/*
 * Starts a program with chosen arguments, input and environment, waits for it to end and returns
 * its exit status or signal with what it wrote. runDb only fills in the program's path for
 * runProgram. The three streams are files in a temporary folder that lives until the call returns,
 * so the results are copied into the Outcome first.
 */
#include "tests/tools/run_db.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "tests/data/temp_folder.h"

extern char** environ;

namespace tobrin::testing {

Outcome runDb(const std::vector<std::string>& args, const std::string& input, const std::string& database,
              Stdout stdoutMode, const std::vector<std::string>& environment) {
  return runProgram(TOBRIN_DB_PROGRAM, args, input, database, stdoutMode, environment);
}

Outcome runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                   const std::string& database, Stdout stdoutMode, const std::vector<std::string>& environment) {
  // Files rather than pipes, so a child with much output cannot block while this process sits in
  // waitpid.
  TempFolder io;
  writeFile(io.file("in"), input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, io.file("in").c_str(), O_RDONLY, 0);
  if (stdoutMode == Stdout::Closed) posix_spawn_file_actions_addclose(&actions, 1);
  else posix_spawn_file_actions_addopen(&actions, 1, io.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, io.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<std::string> env;
  // An inherited value is dropped, so an empty `database` really leaves it unset.
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("TOBRIN_DATABASE=")) env.emplace_back(*e);
  if (!database.empty()) env.push_back("TOBRIN_DATABASE=" + database);
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  // The pointers lead into the strings of `env`, which must not change from here on.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings = {program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  Outcome outcome;
  pid_t pid = 0;
  // posix_spawn returns the error number itself and does not search PATH.
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
    return outcome;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  outcome.out = readFile(io.file("out"));
  outcome.err = readFile(io.file("err"));
  return outcome;
}

}  // namespace tobrin::testing
