#include "DemoLogger.h"

#include <cstdio>

namespace vtx {

class DemoLogger::PrintingServant : public POA_QUELT::ILogger {
 public:
  void logMessage(QUELT::LogType type, const char* message) override {
    static const char* const kTypeNames[] = {"ALWAYS", "QUELT", "3DPARTY", "DEBUG"};
    const char* typeName = type <= QUELT::LOG_DEBUG ? kTypeNames[type] : "?";
    std::printf("      [log %-7s] %s\n", typeName, message);
  }
  void popUpMessage(const char* message) override { std::printf("      [pop-up] %s\n", message); }
  QUELT::AnswerType popUpYesNoQuestion(const char*) override { return QUELT::ANSWER_NO; }
  QUELT::AnswerType popUpOkCancelQuestion(const char*) override { return QUELT::ANSWER_CANCEL; }
};

DemoLogger::DemoLogger() : servant_(new PrintingServant()) {
  int argc = 0;
  orb_ = CORBA::ORB_init(argc, nullptr);
  CORBA::Object_var object = orb_->resolve_initial_references("RootPOA");
  poa_ = PortableServer::POA::_narrow(object);
  PortableServer::POAManager_var manager = poa_->the_POAManager();
  manager->activate();
  id_ = poa_->activate_object(servant_);
  CORBA::Object_var reference = poa_->id_to_reference(id_.in());
  reference_ = QUELT::ILogger::_narrow(reference);
}

DemoLogger::~DemoLogger() {
  reference_ = QUELT::ILogger::_nil();
  poa_->deactivate_object(id_.in());
  servant_->_remove_ref();
  poa_ = PortableServer::POA::_nil();
  orb_->destroy();
}

}  // namespace vtx
