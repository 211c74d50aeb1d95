// A host program built against the installed package only: it makes a model
// record, creates a facade, attaches a logger servant of its own and checks
// the line the facade sends it. Exits 0 when all went as expected.
#include <cstdio>
#include <string>

#include <vtxdb/CVTXDatabase.h>
#include <vtxdb/QUELT.hh>
#include <vtxdb/VTXObjects.h>

namespace {

// Servant that the facade calls back. It keeps the type and text of the latest log line so that
// main can compare them with the expected ones, and it prints each line as it arrives.
class PrintingLogger : public POA_QUELT::ILogger {
 public:
  void logMessage(QUELT::LogType type, const char* message) override {
    lastType = type;
    lastLine = message;
    std::printf("logger: %s\n", message);
  }
  // Pop-ups never wait for a person: the two question calls answer yes and OK straight away.
  void popUpMessage(const char*) override {}
  QUELT::AnswerType popUpYesNoQuestion(const char*) override { return QUELT::ANSWER_YES; }
  QUELT::AnswerType popUpOkCancelQuestion(const char*) override { return QUELT::ANSWER_OK; }

  QUELT::LogType lastType = QUELT::LOG_ALWAYS;
  std::string lastLine;
};

int failures = 0;
void check(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAILED: %s\n", what);
    ++failures;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The model checks run and release the record before any ORB exists, so they need only the
  // package's data types.
  CVTXModel* model = CVTXModel::newObject();
  model->setName("host-model");
  model->setPorts(1, CVTXPort::newArray(1));
  check(std::string(model->getName()) == "host-model", "model name");
  check(model->getNrPorts() == 1, "port count");
  CVTXModel::releaseObject(model);

  CORBA::ORB_var orb = CORBA::ORB_init(argc, argv);
  CORBA::Object_var object = orb->resolve_initial_references("RootPOA");
  PortableServer::POA_var poa = PortableServer::POA::_narrow(object);
  PortableServer::POAManager_var manager = poa->the_POAManager();
  // The POA dispatches calls to the servant only while its manager is active, so this must happen
  // before the facade logs anything.
  manager->activate();
  PrintingLogger* servant = new PrintingLogger();
  PortableServer::ObjectId_var id = poa->activate_object(servant);
  CORBA::Object_var reference = poa->id_to_reference(id.in());
  QUELT::ILogger_var logger = QUELT::ILogger::_narrow(reference);

  {
    // The database lives in its own block so that its destructor runs while the servant and the
    // ORB still exist.
    VTX_120::CVTXDatabase database;
    check(database.setLoggingObject(logger.in()) == 0, "setLoggingObject result");
    // These checks run right after setLoggingObject returns, so the attach line must already have
    // reached the servant during that call.
    check(servant->lastType == QUELT::LOG_DEBUG, "log type");
    check(servant->lastLine == "QUELTDBAPI 1.2.0 :\tLogging object attached", "log line");
    check(!database.isOpen(), "not open");
    check(!database.open(""), "open with an empty address");
    check(database.getDownloadedModelName(0) == nullptr, "empty name list");
  }

  poa->deactivate_object(id.in());
  // Deactivation comes first. This call then gives up the program's own reference to the servant,
  // taken by new, instead of deleting it directly.
  servant->_remove_ref();
  orb->destroy();
  std::printf("%s\n", failures == 0 ? "host program: all checks passed" : "host program: checks failed");
  // The exit status is 0 only when every check passed and 1 otherwise, as the package test
  // expects.
  return failures == 0 ? 0 : 1;
}
