// time_command: runs a command and appends one line of its figures to a
// file: "NAME wall user sys peak_kib", times in seconds with microsecond
// digits. /usr/bin/time prints hundredths only, which rounds the short runs
// of the benchmarks (a few hundredths of a second) to nothing.
//
//   time_command TIMES_FILE NAME COMMAND [ARG ...]
//
// The exit status is the command's (128 + signal when it was killed).
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: time_command TIMES_FILE NAME COMMAND [ARG ...]\n");
    return 2;
  }
  const double start = Now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("time_command: fork");
    return 2;
  }
  if (child == 0) {
    execvp(argv[3], argv + 3);
    std::perror("time_command: exec");
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
  }
  const double wall = Now() - start;
  std::FILE* out = std::fopen(argv[1], "a");
  if (out == nullptr || std::fprintf(out, "%s %.6f %.6f %.6f %ld\n", argv[2], wall, Seconds(usage.ru_utime),
                                     Seconds(usage.ru_stime), usage.ru_maxrss) < 0 ||
      std::fclose(out) != 0) {
    std::perror("time_command: times file");
    return 2;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
