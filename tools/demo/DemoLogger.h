// The demo's logger: a servant of the host logger interface QUELT::ILogger,
// run on an ORB inside the demo process, that prints every line it gets
// with its log type. Owns the ORB for the demo's lifetime; not thread-safe.
#ifndef VTX_TOOLS_DEMO_DEMOLOGGER_H
#define VTX_TOOLS_DEMO_DEMOLOGGER_H

#include <vtxdb/QUELT.hh>

namespace vtx {

class DemoLogger {
 public:
  DemoLogger();
  ~DemoLogger();
  DemoLogger(const DemoLogger&) = delete;
  DemoLogger& operator=(const DemoLogger&) = delete;

  QUELT::ILogger_ptr reference() { return reference_.in(); }

 private:
  class PrintingServant;

  CORBA::ORB_var orb_;
  PortableServer::POA_var poa_;
  PrintingServant* servant_;
  PortableServer::ObjectId_var id_;
  QUELT::ILogger_var reference_;
};

}  // namespace vtx

#endif
