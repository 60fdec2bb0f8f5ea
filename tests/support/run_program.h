// Runs a program as a user would from a shell, for the end-to-end tests:
// in a given folder, without standard input, its output and errors captured,
// waited for with a bound.
#ifndef KESTRIN_TESTS_SUPPORT_RUN_PROGRAM_H
#define KESTRIN_TESTS_SUPPORT_RUN_PROGRAM_H

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace kestrin::testing {

struct ProgramRun {
  int code = -1;  // exit code; -1 when the program did not end by itself
  std::string out;
  std::string err;
};

// Limits the program runs under; 0 leaves a limit as it is.
struct RunLimits {
  // Every write that would take a file past this many bytes fails as on a
  // full disk (the write returns an error; the signal that would end the
  // program is ignored).
  rlim_t file_size = 0;
  // The program's address space: allocations past it fail.
  rlim_t address_space = 0;
};

inline RunLimits FileSizeLimit(rlim_t bytes) {
  RunLimits limits;
  limits.file_size = bytes;
  return limits;
}

inline RunLimits AddressSpaceLimit(rlim_t bytes) {
  RunLimits limits;
  limits.address_space = bytes;
  return limits;
}

// A program started by StartProgramIn: its process and where its output and
// errors are captured.
struct StartedProgram {
  std::string program;
  pid_t pid = -1;
  std::string out_path;
  std::string err_path;
};

// Starts program with args in folder cwd under limits, without standard
// input; doesn't wait for it (several may run at once).
inline StartedProgram StartProgramIn(const std::string& program, const std::string& cwd,
                                     const std::vector<std::string>& args, const RunLimits& limits = RunLimits()) {
  namespace fs = std::filesystem;
  static int counter = 0;
  const fs::path capture =
      fs::temp_directory_path() / ("kestrin-run-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  StartedProgram started;
  started.program = program;
  started.out_path = capture.string() + ".out";
  started.err_path = capture.string() + ".err";
  started.pid = fork();
  if (started.pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(started.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(started.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (limits.file_size != 0) {
      const struct rlimit limit = {limits.file_size, limits.file_size};
      signal(SIGXFSZ, SIG_IGN);
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    if (limits.address_space != 0) {
      const struct rlimit limit = {limits.address_space, limits.address_space};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return started;
}

// Waits for a started program at most a minute (then ends it and fails the
// test) and gives its exit code and what it wrote.
inline ProgramRun FinishProgram(const StartedProgram& started) {
  namespace fs = std::filesystem;
  ProgramRun run;
  if (started.pid < 0) return run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    if (waitpid(started.pid, &status, WNOHANG) == started.pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(started.pid, SIGKILL);
      waitpid(started.pid, &status, 0);
      ADD_FAILURE() << started.program << " did not end within a minute";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
  run.out = ReadFile(started.out_path);
  run.err = ReadFile(started.err_path);
  std::error_code ec;
  fs::remove(started.out_path, ec);
  fs::remove(started.err_path, ec);
  return run;
}

// Runs program with args in folder cwd under limits and waits for it at most
// a minute.
inline ProgramRun RunProgramIn(const std::string& program, const std::string& cwd,
                               const std::vector<std::string>& args, const RunLimits& limits = RunLimits()) {
  return FinishProgram(StartProgramIn(program, cwd, args, limits));
}

}  // namespace kestrin::testing

#endif  // KESTRIN_TESTS_SUPPORT_RUN_PROGRAM_H
