// spawn_timer COMMAND [ARGUMENT]...: starts COMMAND with standard input from /dev/null and its
// output thrown away, waits for it, and prints the wall time from just before the start to its
// end in milliseconds. The start time is also given to the program, for the first-frame probe,
// as ROTEVAL_PROBE_START (nanoseconds of CLOCK_MONOTONIC).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

long long nowNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: spawn_timer COMMAND [ARGUMENT]...\n");
    return 2;
  }
  const long long start = nowNanoseconds();
  const pid_t child = fork();
  if (child == 0) {
    const std::string startText = std::to_string(start);
    setenv("ROTEVAL_PROBE_START", startText.c_str(), 1);
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDOUT_FILENO);
    dup2(nothing, STDERR_FILENO);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const long long end = nowNanoseconds();
  std::printf("%.3f\n", static_cast<double>(end - start) / 1e6);
  return WIFEXITED(status) && WEXITSTATUS(status) == 127 ? 1 : 0;
}
