// Reading and writing a worker's connection with the socket's own time-outs.
//
// The listening socket carries SO_RCVTIMEO and SO_SNDTIMEO (--io-timeout),
// which every accepted socket inherits, so a stalled peer is cut off by the
// kernel instead of by a select() before every receive and send. install()
// replaces the context's frecv and fsend: a receive that times out, fails or
// meets the end of input answers 0 (gSOAP's end of input), a send that times
// out or fails answers SOAP_EOF, and both give up once the request's
// transfer deadline (--transfer-timeout, kept in ContextHooks) has passed.
// gSOAP's own time-outs stay 0 on such a context.
//
// Free functions; the state they use belongs to the context.
#ifndef VTX_SERVER_SOCKETIO_H
#define VTX_SERVER_SOCKETIO_H

struct soap;

namespace vtxserver {

void installSocketIo(struct soap* soap);
// Puts the time-outs on a listening socket; answers false when the system
// refuses them.
bool setSocketTimeouts(int socket, int seconds);

}  // namespace vtxserver

#endif
