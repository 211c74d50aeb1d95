#include "http_post.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

static int connect_loopback(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  struct sockaddr_in address;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons((unsigned short)port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, (struct sockaddr *)&address, sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

static int send_all(int fd, const char *data, size_t length) {
  while (length > 0) {
    /* MSG_NOSIGNAL makes a closed peer return an error here instead of raising SIGPIPE. */
    ssize_t sent = send(fd, data, length, MSG_NOSIGNAL);
    if (sent <= 0) return 0;
    data += sent;
    length -= (size_t)sent;
  }
  return 1;
}

int http_post_once(int port, const char *request, size_t length) {
  int fd = connect_loopback(port);
  if (fd < 0) return 0;
  int ok = send_all(fd, request, length);
  char buffer[4096];
  char status[12];
  size_t have = 0;
  ssize_t n;
  /* Reading goes on after the 12 status bytes are kept, so that the socket is drained to the
     server's close; nothing is read if sending failed. */
  while (ok && (n = recv(fd, buffer, sizeof buffer, 0)) > 0) {
    if (have < sizeof status) {
      size_t take = sizeof status - have < (size_t)n ? sizeof status - have : (size_t)n;
      memcpy(status + have, buffer, take);
      have += take;
    }
  }
  close(fd);
  /* A reply shorter than 12 bytes, or one starting "HTTP/1.0 200", yields 0. */
  return ok && have == sizeof status && memcmp(status, "HTTP/1.1 200", sizeof status) == 0;
}
