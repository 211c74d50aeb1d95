/* perf-responder: the trivial HTTP responder of the floor figures.
 *
 *   perf-responder [THREADS]
 *
 * Listens on 127.0.0.1 on a port the system picks and prints
 * "listening on PORT" once ready. THREADS threads (default 8, the server's
 * default worker count) each accept a connection, read one request (headers
 * and Content-Length bytes of body), answer a fixed tiny 200 response and
 * close: the least that one request per connection can cost. It exits when
 * its standard input ends, so it never outlives the benchmark that started
 * it. */
#define _GNU_SOURCE /* memmem */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

static const char kResponse[] =
    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n"
    "Connection: close\r\n\r\nok";

static int listener = -1;

/* Bytes of the whole request once its headers are in, or 0 before. */
static size_t request_length(const char *data, size_t have) {
  const char *end = memmem(data, have, "\r\n\r\n", 4);
  if (!end) return 0;
  size_t headers = (size_t)(end - data) + 4;
  size_t body = 0;
  for (const char *line = data; line < end; ) {
    const char *next = memchr(line, '\n', (size_t)(end - line));
    if (strncasecmp(line, "Content-Length:", 15) == 0) body = strtoul(line + 15, NULL, 10);
    if (!next) break;
    line = next + 1;
  }
  return headers + body;
}

static void serve(int fd) {
  char buffer[65536];
  size_t have = 0, total = 0, wanted = 0;
  for (;;) {
    ssize_t n = recv(fd, buffer + have, sizeof buffer - have, 0);
    if (n <= 0) return;
    total += (size_t)n;
    /* Only the headers need keeping; a large body is counted and dropped. */
    if (have + (size_t)n < sizeof buffer) have += (size_t)n;
    if (!wanted) wanted = request_length(buffer, have);
    if (wanted && total >= wanted) break;
  }
  const char *out = kResponse;
  size_t left = sizeof kResponse - 1;
  while (left > 0) {
    ssize_t sent = send(fd, out, left, MSG_NOSIGNAL);
    if (sent <= 0) return;
    out += sent;
    left -= (size_t)sent;
  }
}

static void *accept_loop(void *unused) {
  (void)unused;
  for (;;) {
    int fd = accept(listener, NULL, NULL);
    if (fd < 0) continue;
    serve(fd);
    close(fd);
  }
  return NULL;
}

int main(int argc, char **argv) {
  int threads = argc > 1 ? atoi(argv[1]) : 8;
  if (threads < 1 || threads > 256) {
    fprintf(stderr, "usage: perf-responder [THREADS (1-256)]\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  listener = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in address;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener < 0 || bind(listener, (struct sockaddr *)&address, sizeof address) != 0 ||
      listen(listener, 4096) != 0 || getsockname(listener, (struct sockaddr *)&address, &size) != 0) {
    perror("perf-responder");
    return 1;
  }
  for (int i = 0; i < threads; ++i) {
    pthread_t thread;
    if (pthread_create(&thread, NULL, accept_loop, NULL) != 0) {
      perror("perf-responder");
      return 1;
    }
    pthread_detach(thread);
  }
  printf("listening on %d\n", ntohs(address.sin_port));
  fflush(stdout);
  char sink[256];
  while (fread(sink, 1, sizeof sink, stdin) > 0) {
  }
  return 0;
}
