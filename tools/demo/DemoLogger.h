// The demo's logger: a logger servant (LoggerServant) that prints every line
// it gets with its log type. Owns the ORB for the demo's lifetime; not
// thread-safe.
#ifndef VTX_TOOLS_DEMO_DEMOLOGGER_H
#define VTX_TOOLS_DEMO_DEMOLOGGER_H

#include <vtxdb/QUELT.hh>

#include "LoggerServant.h"

namespace vtx {

class DemoLogger {
 public:
  DemoLogger();

  QUELT::ILogger_ptr reference() { return servant_.reference(); }

 private:
  LoggerServant servant_;
};

}  // namespace vtx

#endif
