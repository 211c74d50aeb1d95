/*
 * Gives the recording servant its behaviour and its activation. rootPoa initialises one ORB and
 * activates its root POA's manager on first use. ActiveLogger activates a new RecordingLogger on
 * that POA and narrows the reference the tests pass to the facade. logMessage appends each line
 * unless told to raise, while the pop-up calls record nothing and answer no or cancel.
 */
#include "RecordingLogger.h"

namespace vtxtest {

namespace {

PortableServer::POA_ptr rootPoa() {
  static PortableServer::POA_var poa = [] {
    int argc = 0;
    CORBA::ORB_var orb = CORBA::ORB_init(argc, nullptr);
    CORBA::Object_var object = orb->resolve_initial_references("RootPOA");
    PortableServer::POA_var root = PortableServer::POA::_narrow(object);
    PortableServer::POAManager_var manager = root->the_POAManager();
    manager->activate();
    return root;
  }();
  return poa.in();
}

}  // namespace

void RecordingLogger::logMessage(QUELT::LogType type, const char* message) {
  if (raise_) {
    throw QUELT::EQueltUnknown(7, "more", "logMessage", "ILogger", "test", "logger refused the line");
  }
  lines_.push_back({type, message});
}

void RecordingLogger::popUpMessage(const char*) {}
QUELT::AnswerType RecordingLogger::popUpYesNoQuestion(const char*) { return QUELT::ANSWER_NO; }
QUELT::AnswerType RecordingLogger::popUpOkCancelQuestion(const char*) { return QUELT::ANSWER_CANCEL; }

std::vector<std::string> RecordingLogger::texts() const {
  std::vector<std::string> result;
  for (const LoggedLine& line : lines_) result.push_back(line.text);
  return result;
}

ActiveLogger::ActiveLogger() : servant_(new RecordingLogger()) {
  PortableServer::POA_ptr poa = rootPoa();
  id_ = poa->activate_object(servant_);
  CORBA::Object_var object = poa->id_to_reference(id_.in());
  reference_ = QUELT::ILogger::_narrow(object);
}

ActiveLogger::~ActiveLogger() {
  rootPoa()->deactivate_object(id_.in());
  // Deactivation comes first, then the servant drops the reference held since new, so a call still
  // under way keeps it alive.
  servant_->_remove_ref();
}

}  // namespace vtxtest
