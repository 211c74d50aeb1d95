// vtxdb model upload | show | download | check | delete.
#include <iostream>

#include "CatalogueAddress.h"
#include "Command.h"
#include "Deletion.h"
#include "Failure.h"
#include "InputFiles.h"
#include "Output.h"
#include "RecordText.h"
#include "ResultText.h"

namespace vtx::cli {

namespace {

// The address form shared by show, download, check and delete; upload takes only CATEGORY/TYPE
// because the model's name comes from the record itself.
constexpr char kModelForm[] = "CATEGORY/TYPE/MODEL";

// Downloads the record at a three-part address; an empty ModelRecord from the facade counts as
// "not stored" and goes to Fail with kFalseAnswer, and callers dereference the result without
// checking it again.
ModelRecord StoredModel(Invocation& call, const CatalogueAddress& address) {
  ModelRecord record(call.database().downloadModel(address.category().c_str(), address.type().c_str(),
                                                   address.model().c_str()));
  if (!record) Fail(kFalseAnswer, "model " + address.text() + " is not stored");
  return record;
}

// The record file is read before the address is parsed, and the last path segment is the record's
// own name, so a file uploads only under the name it holds (file name "m", folder "cat/typ" gives
// "cat/typ/m").
void Upload(Invocation& call) {
  const ModelRecord record = ReadRecordFile(call.argument(0));
  const CatalogueAddress address = ParseAddress(call.argument(1), 2, "CATEGORY/TYPE");
  const std::string where = address.text() + "/" + record->getName();
  // CheckResult gets the facade's answer together with the text naming the target, e.g. "model
  // upload cat/typ/m".
  CheckResult(call.database().uploadModel(address.category().c_str(), address.type().c_str(), record.get()),
              "model upload " + where);
  call.console().note("uploaded model " + where);
}

void Show(Invocation& call) {
  const CatalogueAddress address = ParseAddress(call.argument(0), 3, kModelForm);
  const ModelRecord record = StoredModel(call, address);
  // --json prints the same schema that download writes; otherwise PrintRecord gives the readable
  // form.
  if (call.flag("--json")) {
    PrintJson(RecordToJson(*record));
  } else {
    PrintRecord(*record, "model", std::cout);
  }
}

void Download(Invocation& call) {
  const CatalogueAddress address = ParseAddress(call.argument(0), 3, kModelForm);
  const ModelRecord record = StoredModel(call, address);
  // The same two-space indent and trailing newline as PrintJson, but routed through WriteOutput so
  // --output can send it to a file; --json plays no part here.
  const std::string text = RecordToJson(*record).dump(2) + "\n";
  WriteOutput(call.value("--output"), text.data(), text.size());
}

void Check(Invocation& call) {
  const CatalogueAddress address = ParseAddress(call.argument(0), 3, kModelForm);
  // With a second argument the local file is checked against the catalogue; without it the stored
  // record is checked, which first needs the model to be stored.
  const ModelRecord record = call.argumentCount() > 1 ? ReadRecordFile(call.argument(1)) : StoredModel(call, address);
  bool compatible = false;
  {
    // The check explains a mismatch on standard output.
    StandardOutputToError explanations;
    compatible = call.database().checkModelCompatibility(address.category().c_str(), address.type().c_str(),
                                                         address.model().c_str(), record.get());
  }
  if (!compatible) {
    // The hint is added only when the record has zero solvers.
    Fail(kFalseAnswer, std::string("the record is not compatible with model ") + address.text() +
                           (record->getNrSolvers() == 0 ? " (a record without solvers never is)" : ""));
  }
  call.console().note("the record is compatible with model " + address.text());
}

void Delete(Invocation& call) {
  const CatalogueAddress address = ParseAddress(call.argument(0), 3, kModelForm);
  // The folder path and its description both come from the parsed address; --yes is registered for
  // this command below.
  DeleteFolder(call, address.path(), "model " + address.text());
}

}  // namespace

// Each entry gives group, name, argument form, lowest and highest argument count, help, options,
// access and handler; check allows 1 to 2 arguments for its optional FILE.json.
void AddModelCommands(std::vector<Command>& commands) {
  commands.push_back({"model", "upload", "FILE.json CATEGORY/TYPE", 2, 2,
                      "Store the model record of FILE.json in a type (made on the way when missing).", {},
                      Access::User, Upload});
  commands.push_back({"model", "show", kModelForm, 1, 1, "Show a stored model with its solvers.", {JsonOption()},
                      Access::User, Show});
  commands.push_back({"model", "download", kModelForm, 1, 1, "Write a stored model record as JSON.",
                      {OutputOption("the JSON record")}, Access::User, Download});
  commands.push_back({"model", "check", "CATEGORY/TYPE/MODEL [FILE.json]", 1, 2,
                      "Exit 0 when everything the record (FILE.json, or the stored one) names is stored: "
                      "its parameters, ports and solvers with theirs.",
                      {}, Access::User, Check});
  commands.push_back({"model", "delete", kModelForm, 1, 1, "Delete a model with its solvers and instances.",
                      {YesOption()}, Access::User, Delete});
}

}  // namespace vtx::cli
