/*
 * Runs a timed load test against one loopback port. Up to 64 threads each call http_post_once in a
 * loop until a shared deadline. Each worker keeps its own tallies in its slot of a stack array, so
 * no locking is needed. The caller reads and sums those tallies only after pthread_join.
 */
#include "http_load.h"

#include <pthread.h>
#include <time.h>

#include "http_post.h"

static double now_seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

struct load_worker {
  pthread_t thread;
  int port;
  const char *request;
  size_t length;
  double deadline;
  long requests;
  long failures;
};

static void *load_worker_run(void *argument) {
  struct load_worker *worker = (struct load_worker *)argument;
  for (;;) {
    int ok = http_post_once(worker->port, worker->request, worker->length);
    /* A request that ends after the deadline is not counted either way. */
    if (now_seconds() >= worker->deadline) break;
    if (ok)
      ++worker->requests;
    else
      ++worker->failures;
  }
  return NULL;
}

struct http_load_result http_load(int port, const char *request, size_t length, int connections,
                                  double seconds) {
  struct http_load_result result = {0, 0, seconds};
  struct load_worker workers[64];
  /* Clamps the thread count to 1..64, the size of workers: 0 becomes 1 and 100 becomes 64. */
  if (connections < 1) connections = 1;
  if (connections > 64) connections = 64;
  /* The deadline is fixed once, before any thread starts, so a thread that starts late simply gets
     less time. */
  const double deadline = now_seconds() + seconds;
  int started = 0;
  for (int i = 0; i < connections; ++i) {
    struct load_worker *w = &workers[i];
    w->port = port;
    w->request = request;
    w->length = length;
    w->deadline = deadline;
    w->requests = 0;
    w->failures = 0;
    if (pthread_create(&w->thread, NULL, load_worker_run, w) != 0) break;
    ++started;
  }
  for (int i = 0; i < started; ++i) {
    pthread_join(workers[i].thread, NULL);
    result.requests += workers[i].requests;
    result.failures += workers[i].failures;
  }
  /* Each thread that could not be created counts as one failure; for example, 8 asked and 6
     started adds 2. */
  if (started < connections) result.failures += connections - started;
  return result;
}
