/* Our load generator: a fixed number of client threads, each sending the
 * same HTTP request again and again, every time on a new loopback connection
 * (http_post_once). The same generator drives the repository server and the
 * trivial responder, so that their rates compare. */
#ifndef VTX_BENCH_PERF_HTTP_LOAD_H
#define VTX_BENCH_PERF_HTTP_LOAD_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct http_load_result {
  long requests; /* answered with 200 before the deadline */
  long failures; /* refused connections, errors, other statuses */
  double seconds;
};

/* Keeps `connections` threads (at most 64) busy for `seconds`. */
struct http_load_result http_load(int port, const char *request, size_t length, int connections,
                                  double seconds);

#ifdef __cplusplus
}
#endif

#endif
