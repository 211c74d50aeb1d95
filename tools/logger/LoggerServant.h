// A servant of the host logger interface QUELT::ILogger that hands every
// line it receives to a function of its owner. It runs on an ORB of its own,
// created with it and destroyed with it, inside the owning process; hosts
// attach reference() to a facade with setLoggingObject. The pop-up questions
// answer "no" and "cancel": no host program here can ask its user.
//
// One per process at a time (it owns the process's ORB). The function is
// called on the thread that makes the facade call.
#ifndef VTX_TOOLS_LOGGER_LOGGERSERVANT_H
#define VTX_TOOLS_LOGGER_LOGGERSERVANT_H

#include <functional>
#include <string>

#include <vtxdb/QUELT.hh>

namespace vtx {

class LoggerServant {
 public:
  using LineHandler = std::function<void(QUELT::LogType type, const std::string& line)>;

  // Pop-up messages reach handler as LOG_ALWAYS lines.
  explicit LoggerServant(LineHandler handler);
  ~LoggerServant();
  LoggerServant(const LoggerServant&) = delete;
  LoggerServant& operator=(const LoggerServant&) = delete;

  QUELT::ILogger_ptr reference() { return reference_.in(); }

 private:
  class ForwardingServant;

  CORBA::ORB_var orb_;
  PortableServer::POA_var poa_;
  ForwardingServant* servant_;
  PortableServer::ObjectId_var id_;
  QUELT::ILogger_var reference_;
};

}  // namespace vtx

#endif
