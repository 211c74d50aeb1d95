// The client's sockets, with the kernel's own time-outs instead of gSOAP's.
//
// gSOAP's connect, send and receive time-outs each wait in select() before
// the call they guard, and its connect makes the socket non-blocking and back
// (fcntl) around the wait: a dozen system calls per request that a call on
// loopback feels. install() replaces the context's connect, send and receive:
// - a new socket gets SO_SNDTIMEO and SO_RCVTIMEO before it connects (Linux
//   applies the send time-out to a blocking connect too), so connecting,
//   sending and receiving each give up after `seconds` of silence, 0 waiting
//   forever;
// - a receive that times out, fails or meets the end of input answers 0
//   (gSOAP's end of input) and a send that times out or fails answers
//   SOAP_EOF, with errno kept in soap->errnum;
// - the kernel sizes the socket buffers itself (gSOAP would pin them at
//   64 KiB, which caps the TCP window on large transfers).
// gSOAP's own time-outs stay 0 on such a context.
//
// Free functions; the context owns its socket.
#ifndef VTX_REPOSITORY_SOCKETTRANSPORT_H
#define VTX_REPOSITORY_SOCKETTRANSPORT_H

struct soap;

namespace VTX_120 {

void installSocketTransport(struct soap* context, int seconds);

}  // namespace VTX_120

#endif
