// Runs a core step in a child process that gives up root first, for the
// tests of access rights: tests run as root in CI, where access rights don't
// bite. POSIX only.
#ifndef KESTRIN_TESTS_SUPPORT_RUN_WITHOUT_ROOT_H
#define KESTRIN_TESTS_SUPPORT_RUN_WITHOUT_ROOT_H

#ifndef _WIN32

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/result.h"

namespace kestrin::testing {

// The outcome of a step run in a child process.
struct ChildOutcome {
  bool ran = false;  // the child finished and reported
  Status::Kind kind = Status::Kind::kOk;
  std::string message;
};

// Runs fn in a child process that, when it starts as root, gives up root
// for the "nobody" user, so that access rights apply to it.
inline ChildOutcome RunWithoutRoot(const std::function<Status()>& fn) {
  ChildOutcome outcome;
  int fds[2];
  if (pipe(fds) != 0) return outcome;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return outcome;
  }
  if (pid == 0) {
    close(fds[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const Status status = fn();
    const char kind = static_cast<char>('0' + static_cast<int>(status.kind()));
    bool ok = write(fds[1], &kind, 1) == 1;
    const std::string& text = status.message();
    ok = ok && write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    _exit(ok ? 0 : 4);
  }
  close(fds[1]);
  std::string received;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0 || received.empty()) return outcome;
  outcome.ran = true;
  outcome.kind = static_cast<Status::Kind>(received[0] - '0');
  outcome.message = received.substr(1);
  return outcome;
}

}  // namespace kestrin::testing

#endif  // _WIN32

#endif  // KESTRIN_TESTS_SUPPORT_RUN_WITHOUT_ROOT_H
