/* The plain-C HTTP client of the floor figures: one POST on a new loopback
 * connection, the way the repository client makes its calls. Nothing of
 * HTTP is parsed beyond the status line; an answer is read until the peer
 * closes the connection. No shared state: thread-safe. */
#ifndef VTX_BENCH_PERF_HTTP_POST_H
#define VTX_BENCH_PERF_HTTP_POST_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sends request (a whole HTTP message) to 127.0.0.1:port on a new
 * connection and reads the answer until the peer closes. 1 when the answer
 * began with a 200 status line, 0 otherwise. */
int http_post_once(int port, const char *request, size_t length);

#ifdef __cplusplus
}
#endif

#endif
