/* What a second processor costs a short process: starts one thread that
 * touches 64 KiB and ends, and prints how long main took, in ms, on standard
 * error (measure discards standard output). The process's whole time
 * (bench/second_processor.sh, through measure) less that is its start and
 * its end.
 *
 *   second_processor none    no thread
 *   second_processor same    the thread kept on the creator's processor
 *   second_processor moved   the thread left where the kernel starts it
 *   second_processor other   the thread kept off the creator's processor,
 *                            as kirvel keeps the thread that makes its lines
 */
#define _GNU_SOURCE
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

static char touched[1 << 16];

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void* touch(void* unused) {
  memset(touched, 1, sizeof touched);
  return unused;
}

int main(int argc, char** argv) {
  const double start = now_ms();
  const char* mode = argc > 1 ? argv[1] : "none";
  if (strcmp(mode, "none") == 0) {
    touch(NULL);
  } else {
    pthread_t thread;
    if (pthread_create(&thread, NULL, touch, NULL) != 0) return 1;
    const int here = sched_getcpu();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (here < 0) {
      /* where it runs is not known: left as it is */
    } else if (strcmp(mode, "same") == 0) {
      CPU_SET((size_t)here, &allowed);
      pthread_setaffinity_np(thread, sizeof allowed, &allowed);
    } else if (strcmp(mode, "other") == 0 && sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
      CPU_CLR((size_t)here, &allowed);
      if (CPU_COUNT(&allowed) > 0) pthread_setaffinity_np(thread, sizeof allowed, &allowed);
    }
    pthread_join(thread, NULL);
  }
  fprintf(stderr, "%.3f\n", now_ms() - start);
  return 0;
}
