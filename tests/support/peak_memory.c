/* Runs a program and writes its peak resident set size, in KiB, to a file.
   Kept in C and tiny: a child's peak also counts the pages it shared with its
   parent before exec, so the parent must be small for the figure to be the
   program's own. Usage: peak_memory RESULT_FILE PROGRAM [ARG...] */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) return 125;
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return 125;
  FILE* result = fopen(argv[1], "w");
  if (result == NULL) return 125;
  fprintf(result, "%ld\n", usage.ru_maxrss);
  fclose(result);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 125;
}
