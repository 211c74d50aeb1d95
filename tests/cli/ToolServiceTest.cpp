// vtxdb against the stand-in server: answers and exit statuses of reading
// and checking commands, JSON output parsed and compared, credentials,
// destructive commands refused without --yes, and the user pool.
#include <string>
#include <vector>

#include <vtxdb/VTXResultCodes.h>

#include "LocalFiles.h"
#include "ToolFixture.h"

namespace vtxtest {
namespace {

namespace result = VTX_120::result;
using nlohmann::json;

// Each test gets a new server and scratch directory from the fixture, so stored data never carries
// over between tests.
class ToolServiceTest : public ToolFixture {};

// With one model and one solver stored, each case runs one command. Standard output is compared
// exactly when the command should succeed or an output is given, and the message is looked for in
// standard error.
TEST_F(ToolServiceTest, CommandsAnswerWithOutputAndStatus) {
  createDatabaseWithModel();
  ok({"solver", "import", kSolverFile, kModel});

  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;      // exact standard output
    std::string message;  // expected in standard error
  };
  // Refusals such as an existing model or solver exit with the numeric codes from VTXResultCodes;
  // lookups and checks of something not stored exit with 1.
  const std::vector<Case> cases = {
      {{"category", "check", "Separators"}, 0, "", ""},
      {{"category", "check", "Mixers"}, 1, "", "category Mixers is not stored"},
      {{"type", "check", "Separators/Flash"}, 0, "", ""},
      {{"type", "check", "Separators/Column"}, 1, "", "type Separators/Column is not stored"},
      {{"catalogue", "leaves"}, 0, kModel + "\n", ""},
      {{"catalogue", "leaves", "--solvers"}, 0, kSolver + "\n", ""},
      {{"catalogue", "leaves", "--filter", "model~drum"}, 0, kModel + "\n", ""},
      {{"catalogue", "leaves", "--filter", "Model name~column"}, 0, "", ""},
      {{"catalogue", "leaves", "--filter", "port~vapour", "--filter", "species~methanol"}, 0, kModel + "\n", ""},
      {{"catalogue", "leaves", "--filter", "parameter~pressure"}, 0, "", ""},
      {{"catalogue", "tree"}, 0,
       "Separators\n  Flash\n    flash-drum\n      solver flash-cfd (0 instances)\n", ""},
      {{"model", "upload", kModelFile, "Separators/Flash"}, result::kModelExists, "", "the model exists already"},
      {{"model", "show", "Separators/Flash/none"}, 1, "", "model Separators/Flash/none is not stored"},
      {{"model", "check", kModel}, 0, "", ""},
      {{"model", "check", kModel, kModelFile}, 1, "", "a record without solvers never is"},
      {{"solver", "import", kSolverFile, kModel}, result::kSolverExists, "", "the solver exists already"},
      {{"solver", "import", kSolverFile, "Separators/Flash/none"}, result::kModelMissing, "",
       "the model is not stored"},
      {{"solver", "show", kModel + "/none"}, 1, "", "solver " + kModel + "/none is not stored"},
      {{"instance", "check", kSolver, "1"}, 1, "", "instance 1 of " + kSolver + " is not stored"},
      {{"instance", "list", kSolver}, 0, "", ""},
      {{"instance", "list", kModel + "/none"}, 1, "", "is not stored"},
      {{"surface", "grid", kSolver, "wall"}, 0, "1 2 3\n2 3 4\n", ""},
      {{"surface", "nodes", kSolver, "outlet"}, 0, "0 0 1\n1 0 1\n", ""},
      {{"surface", "grid", kSolver}, 1, "", "no grid connectivity file is stored"},
      {{"surface", "check", kSolver, "1", "wall"}, 1, "", "no report of"},
      {{"surface", "values", kSolver, "1", "wall"}, 1, "", "no values for"},
      {{"pca", "modes", kSolver, "wall"}, 1, "", "no PCA modes are stored"},
      {{"servers", "list"}, 0, "", ""},
      {{"users", "count"}, 0, "0\n", ""},
      {{"db", "create"}, result::kDatabaseRootNotCreated, "", "exists already"},
      {{"category", "add", "Separators"}, result::kCategoryNotCreated, "", "the category folder was not created"},
  };
  for (const Case& c : cases) {
    const ToolResult r = run(c.arguments);
    EXPECT_EQ(r.status, c.status) << commandText(c.arguments) << "\n" << r.err;
    // A failure with no output given leaves standard output unchecked.
    if (c.status == 0 || !c.out.empty()) {
      EXPECT_EQ(r.out, c.out) << commandText(c.arguments);
    }
    // An empty message always matches, because find of an empty text returns 0.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << commandText(c.arguments) << "\n" << r.err;
  }
}

TEST_F(ToolServiceTest, JsonAnswersParseAndMatchWhatWentIn) {
  createDatabaseWithModel();
  const json model = json::parse(fileContent(kModelFile));
  // expectSubset allows the shown model to carry fields the record file leaves out.
  expectSubset(model, okJson({"model", "show", kModel, "--json"}));

  // The download is the same document, to a file.
  const std::string downloaded = scratch("model.json");
  ok({"model", "download", kModel, "--output", downloaded});
  // The downloaded file and the --json output must parse to equal documents.
  EXPECT_EQ(json::parse(fileContent(downloaded)), okJson({"model", "show", kModel, "--json"}));

  const json status = okJson({"db", "status", "--json"});
  EXPECT_EQ(status["database"], true);
  EXPECT_EQ(status["user"], "root");
  EXPECT_EQ(status["service"], server_->url());

  ok({"servers", "register", "sim-b"});
  ok({"servers", "register", "sim-a"});
  // Servers are listed in registration order, not sorted: sim-b comes before sim-a.
  EXPECT_EQ(okJson({"servers", "list", "--json"}), json({"sim-b", "sim-a"}));

  ok({"category", "add", "Mixers"});
  ok({"type", "add", "Mixers/Static"});
  const json tree = okJson({"catalogue", "tree", "--json"});
  const json expectedTree = json::parse(R"([
    {"name": "Separators", "types": [{"name": "Flash", "models": [{"name": "flash-drum", "solvers": []}]}]},
    {"name": "Mixers", "types": [{"name": "Static", "models": []}]}])");
  // Categories keep their creation order, and empty models and solvers arrays are still written
  // out.
  EXPECT_EQ(tree, expectedTree);
  // A filter on a model keeps only the branches that hold a match.
  EXPECT_EQ(okJson({"catalogue", "tree", "--json", "--filter", "description~two-phase"}), json({expectedTree[0]}));
  // A type with no models is listed as a leaf by its two-part path.
  EXPECT_EQ(okJson({"catalogue", "leaves", "--json"}), json({kModel, "Mixers/Static"}));
}

// Each broken record must exit 2 with an error naming the file and then where it is wrong, e.g.
// "parameters[0].options[0]"; the last check shows none of them stored a model m.
TEST_F(ToolServiceTest, RecordFilesAreCheckedBeforeAnythingIsStored) {
  createDatabaseWithModel();
  struct Case {
    std::string content;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"{\"name\": \"m\",", "not JSON"},
      {"[1, 2]", "the record: expected an object"},
      {"{\"description\": \"no name\"}", "a record needs a non-empty \"name\""},
      {"{\"name\": \"m\", \"descripton\": \"typo\"}", "descripton: unknown field"},
      {"{\"name\": \"m\", \"components\": \"water\"}", "components: expected an array of texts"},
      {"{\"name\": \"m\", \"parameters\": [{\"name\": \"p\", \"options\": [1]}]}", "parameters[0].options[0]: expected a text"},
      {"{\"name\": \"m\", \"ports\": [{\"name\": \"p\", \"side\": \"left\"}]}", "ports[0].side: unknown field"},
      {"{\"name\": \"m\", \"surfaces\": [{\"gridConnectivity\": \"\"}]}", "surfaces[0]: a surface needs a name"},
  };
  const std::string file = scratch("record.json");
  for (const Case& c : cases) {
    // The same file is rewritten for each case, so each run sees only its own content.
    writeFile(file, c.content);
    const ToolResult r = run({"model", "upload", file, "Separators/Flash"});
    EXPECT_EQ(r.status, 2) << c.content << "\n" << r.err;
    EXPECT_NE(r.err.find(file + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.content << "\n" << r.err;
  }
  EXPECT_EQ(run({"model", "show", "Separators/Flash/m"}).status, 1) << "a refused record was stored";
}

TEST_F(ToolServiceTest, CredentialsComeFromTheEnvironmentStandardInputOrNowhere) {
  ok({"db", "create"});
  const auto withPassword = [&](const std::string& password) {
    auto environment = this->environment();
    environment["VTX_PASSWORD"] = password;
    return environment;
  };
  // A wrong password gives 1 with the failed login naming the user and workspace, and nothing on
  // standard output.
  ToolResult wrong = runTool({"db", "status"}, withPassword("wrong"));
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("login as root in workspace Default failed"), std::string::npos) << wrong.err;
  EXPECT_TRUE(wrong.out.empty());

  auto fromStandardInput = environment();
  fromStandardInput.erase("VTX_PASSWORD");
  // Without VTX_PASSWORD the first line of standard input is the password; the right line gives 0,
  // a wrong one 1.
  EXPECT_EQ(runTool({"db", "status", "--password-stdin"}, fromStandardInput, "tern509\n").status, 0);
  EXPECT_EQ(runTool({"db", "status", "--password-stdin"}, fromStandardInput, "wrong\n").status, 1);
  // The first line of standard input wins over the environment.
  EXPECT_EQ(runTool({"db", "status", "--password-stdin"}, withPassword("wrong"), "tern509\n").status, 0);
  // Empty input means no password at all: a command-line error (2), not a failed login (1).
  EXPECT_EQ(runTool({"db", "status", "--password-stdin"}, fromStandardInput, "").status, 2);

  // The user from --user over VTX_USER; an administrative command checks
  // the credentials before the facade uses them.
  EXPECT_EQ(runTool({"db", "status", "--user", "nobody"}, environment()).status, 1);
  const ToolResult admin = runTool({"users", "count"}, withPassword("wrong"));
  EXPECT_EQ(admin.status, 1) << admin.out;
  // The administrator's credentials are checked first, so a wrong password cannot come out as a
  // count of 0.
  EXPECT_TRUE(admin.out.empty()) << "a refused administrator must not read as an empty pool";

  // --server takes the whole URL and overrides MODELDATABASE_HOME.
  auto elsewhere = environment();
  // This address is unreachable, so status 0 shows the command used --server instead.
  elsewhere["MODELDATABASE_HOME"] = "http://127.0.0.1:9/vtx/services/OstrellBinding";
  EXPECT_EQ(runTool({"db", "status", "--server", server_->url()}, elsewhere).status, 0);
}

// Without --yes every destructive command exits 2, because standard input is a pipe, not a
// terminal. The backup is made first so the restore case has a real source.
TEST_F(ToolServiceTest, DestructiveCommandsNeedYesAwayFromATerminal) {
  createDatabaseWithModel();
  ok({"solver", "import", kSolverFile, kModel});
  const std::string backup = scratch("backup");
  ok({"backup", kModel, backup});

  const std::vector<std::vector<std::string>> refused = {
      {"model", "delete", kModel},
      {"category", "delete", "Separators"},
      {"type", "delete", "Separators/Flash"},
      {"solver", "delete", kSolver},
      {"instance", "delete", kSolver, "1"},
      {"instance", "clear", kModel},
      {"pca", "clear", kSolver},
      {"restore", backup, kModel},
      {"users", "delete"},
      {"servers", "register", "sim", "--reset"},
  };
  for (const auto& arguments : refused) {
    const ToolResult r = run(arguments);
    EXPECT_EQ(r.status, 2) << commandText(arguments) << "\n" << r.err;
    EXPECT_NE(r.err.find("without --yes (standard input is not a terminal)"), std::string::npos)
        << commandText(arguments) << "\n" << r.err;
  }
  // Nothing went: the model and its solver are still there.
  ok({"solver", "show", kSolver});
  // With --yes the same deletion goes through; a restore into the free
  // place needs no --yes.
  ok({"model", "delete", kModel, "--yes"});
  EXPECT_EQ(run({"model", "show", kModel}).status, 1);
  // The model was deleted, so the restore goes into an empty place and needs no --yes.
  ok({"restore", backup, kModel});
  ok({"solver", "show", kSolver});
}

TEST_F(ToolServiceTest, UserPoolIsCreatedCountedUsedAndDeleted) {
  // The pool is made together with the database.
  ok({"users", "create", "3"});
  // The plain answer is the bare number; --json wraps it as {"count": 3}.
  EXPECT_EQ(ok({"users", "count"}).out, "3\n");
  EXPECT_EQ(okJson({"users", "count", "--json"}), json({{"count", 3}}));

  // A pool login: any "cfduser" name takes a free account.
  auto pool = environment();
  // With --pool the name "cfduser" logs in through a pool account, and the test passes a
  // placeholder as VTX_PASSWORD.
  pool["VTX_USER"] = "cfduser";
  pool["VTX_PASSWORD"] = "unused";
  const ToolResult status = runTool({"db", "status", "--pool"}, pool);
  EXPECT_EQ(status.status, 0) << status.err;
  pool.erase("VTX_USER");
  // The same name through --user but without --pool is treated as an ordinary user and fails with
  // 1.
  EXPECT_EQ(runTool({"db", "status", "--user", "cfduser"}, pool).status, 1) << "a pool name without --pool";

  const ToolResult again = run({"users", "create", "3"});
  // users create makes the database as well, so a second call is refused with
  // kDatabaseRootNotCreated.
  EXPECT_EQ(again.status, result::kDatabaseRootNotCreated) << again.err;
  EXPECT_NE(again.err.find("the database exists already"), std::string::npos) << again.err;

  // The pool's accounts are disconnected before they are deleted; afterwards the count reads 0
  // again.
  ok({"users", "disconnect"});
  ok({"users", "delete", "--yes"});
  EXPECT_EQ(ok({"users", "count"}).out, "0\n");
}

}  // namespace
}  // namespace vtxtest
