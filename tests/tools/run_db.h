#pragma once
// tobrin-db run as a process by the tests, with its input, output and environment chosen.

#include <string>
#include <vector>

namespace tobrin::testing {

struct Outcome {
  int status = -1;  // the exit status; -1 when the program did not exit by itself
  int signal = 0;   // the signal that ended it, if one did
  std::string out, err;
};

enum class Stdout { Captured, Closed };

// Runs tobrin-db with `args`, `input` on its stdin and TOBRIN_DATABASE set to `database`
// (unset when empty); `environment` adds NAME=value entries.
Outcome runDb(const std::vector<std::string>& args, const std::string& input = {}, const std::string& database = {},
              Stdout stdoutMode = Stdout::Captured, const std::vector<std::string>& environment = {});
// The same for another program.
Outcome runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input = {},
                   const std::string& database = {}, Stdout stdoutMode = Stdout::Captured,
                   const std::vector<std::string>& environment = {});

}  // namespace tobrin::testing
