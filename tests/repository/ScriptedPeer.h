// A scripted HTTP peer on 127.0.0.1 for client tests: it accepts connections
// on a port of its own, reads one HTTP request per connection, asks a handler
// for the complete response bytes, sends them and closes. It records every
// request it saw.
//
// Used where a well-behaved repository server cannot produce the outcome
// (faults, HTTP errors, malformed answers) or where a test must see exactly
// which requests the client sent. The handler runs on the peer's thread, one
// request at a time; requests() may be read from the test thread.
#ifndef VTX_TESTS_REPOSITORY_SCRIPTEDPEER_H
#define VTX_TESTS_REPOSITORY_SCRIPTEDPEER_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vtxtest {

struct PeerRequest {
  std::string operation;    // last part of the SOAPAction, e.g. "login"
  std::string contentType;  // of the request, e.g. "application/dime"
  std::string body;       // everything after the HTTP headers

  // Text of the first <tag>...</tag> in the body; empty when absent.
  std::string field(const std::string& tag) const;
  // Text of every <tag>...</tag> in the body, in order.
  std::vector<std::string> fields(const std::string& tag) const;
};

class ScriptedPeer {
 public:
  using Handler = std::function<std::string(const PeerRequest&)>;

  explicit ScriptedPeer(Handler handler);
  // A stalling peer: after sending the handler's bytes it keeps each
  // connection open, silent, for holdSeconds (or until it stops), instead of
  // closing it.
  ScriptedPeer(Handler handler, int holdSeconds);
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  // The service URL on this peer.
  std::string url() const;
  std::vector<PeerRequest> requests() const;
  // Operations of the recorded requests, in order.
  std::vector<std::string> operations() const;
  // Holds that lasted their full time: while none has, a client call that
  // has returned gave up on the stalled answer by itself.
  int holdsRunOut() const { return holdsRunOut_; }

  // Complete responses.
  static std::string http(int status, const std::string& contentType, const std::string& body);
  // 200 with a SOAP envelope around bodyContent.
  static std::string soapOk(const std::string& bodyContent);
  // 500 with a SOAP fault.
  static std::string soapFault(const std::string& text);
  // 200 with a DIME message: the envelope around bodyContent, then one record
  // per attachment.
  static std::string dimeOk(const std::string& bodyContent, const std::vector<std::string>& attachments);
  // The start of a DIME answer whose one attachment claims claimedSize bytes
  // but brings only a few: for a stalling peer.
  static std::string dimeTruncated(const std::string& bodyContent, uint32_t claimedSize);

 private:
  void serve();
  void answer(int connection);

  void hold(int connection);

  Handler handler_;
  int holdSeconds_ = 0;
  std::atomic<int> holdsRunOut_{0};
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<PeerRequest> requests_;
  std::thread thread_;
};

// A loopback port on which nothing listens (bound, then closed).
int closedLoopbackPort();

}  // namespace vtxtest

#endif
