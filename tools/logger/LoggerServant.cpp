/*
 * Registers a servant that forwards logger calls to the owner's handler in the root POA of a
 * freshly initialised ORB. The destructor undoes the constructor's chain of ORB, POA, manager,
 * object and reference in reverse order.
 */
#include "LoggerServant.h"

#include <utility>

namespace vtx {

class LoggerServant::ForwardingServant : public POA_QUELT::ILogger {
 public:
  explicit ForwardingServant(LineHandler handler) : handler_(std::move(handler)) {}
  // A null message reaches the handler as an empty string.
  void logMessage(QUELT::LogType type, const char* message) override { handler_(type, message ? message : ""); }
  void popUpMessage(const char* message) override { handler_(QUELT::LOG_ALWAYS, message ? message : ""); }
  // The questions answer without calling the handler.
  QUELT::AnswerType popUpYesNoQuestion(const char*) override { return QUELT::ANSWER_NO; }
  QUELT::AnswerType popUpOkCancelQuestion(const char*) override { return QUELT::ANSWER_CANCEL; }

 private:
  LineHandler handler_;
};

LoggerServant::LoggerServant(LineHandler handler) : servant_(new ForwardingServant(std::move(handler))) {
  int argc = 0;
  // Zero arguments with a null argv.
  orb_ = CORBA::ORB_init(argc, nullptr);
  CORBA::Object_var object = orb_->resolve_initial_references("RootPOA");
  poa_ = PortableServer::POA::_narrow(object);
  PortableServer::POAManager_var manager = poa_->the_POAManager();
  // The manager must be active before calls to the object are dispatched.
  manager->activate();
  id_ = poa_->activate_object(servant_);
  CORBA::Object_var reference = poa_->id_to_reference(id_.in());
  reference_ = QUELT::ILogger::_narrow(reference);
}

LoggerServant::~LoggerServant() {
  // The reference is dropped and the object deactivated before the servant's count is released;
  // the ORB is destroyed last.
  reference_ = QUELT::ILogger::_nil();
  poa_->deactivate_object(id_.in());
  servant_->_remove_ref();
  poa_ = PortableServer::POA::_nil();
  orb_->destroy();
}

}  // namespace vtx
