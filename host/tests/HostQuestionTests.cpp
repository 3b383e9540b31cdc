// Questions that replace or delete a user's file: without --yes nobody has
// agreed, so off a terminal the answer is No and the file stays; --yes
// replaces or deletes it.
#include <functional>

#include "HostCsvFixture.h"

namespace kw53test {
namespace {

struct QuestionCase {
    const char* name;
    // Makes what the command needs; the path of the user's file and the command.
    std::function<std::string(std::vector<std::string>*)> setUp;
    int nStatusKept;      // the command's status when the file is kept
    const char* keptOut;  // what its output says then
    const char* keptErr;  // and its error stream
};

TEST_F(HostCsv, AFileIsReplacedOrDeletedOnlyAfterYes) {
    const std::vector<QuestionCase> cases = {
        {"crp save onto an existing file through the save dialog",
         [this](std::vector<std::string>* pArgs) {
             *pArgs = {"crp", "save", "--file", Csv("store.crp")};
             return Csv("store.crp");
         },
         1, "", "(the file exists, and the answer to the overwrite question is No)"},
        {"csv export onto an existing file",
         [this](std::vector<std::string>* pArgs) {
             *pArgs = {"csv", "export", "4", "--file", Csv("plu.csv")};
             return Csv("plu.csv");
         },
         1, "", "the file exists, and the answer to the overwrite question is No"},
        {"logo save without the thermal POP logo, one in the folder",
         [this](std::vector<std::string>* pArgs) {
             fs::create_directory(Root() + "/logos");
             *pArgs = {"logo", "save", Root() + "/logos", "--no-thermal-pop"};
             return Root() + "/logos/FILE0003.003";
         },
         0, "the one in the folder is kept: the answer to the delete question is No (--yes deletes it)", ""},
    };
    const std::string old = "the user's own file";
    for (const QuestionCase& c : cases) {
        std::vector<std::string> args;
        const std::string path = c.setUp(&args);
        Write(path, old);

        EXPECT_EQ(Run(args), c.nStatusKept) << c.name << ": " << Err();
        EXPECT_EQ(Read(path), old) << c.name;
        EXPECT_TRUE(Has(Err(), "-> No (no terminal to ask; --yes answers Yes)")) << c.name << ": " << Err();
        EXPECT_TRUE(Has(Out(), c.keptOut)) << c.name << ": " << Out();
        EXPECT_TRUE(Has(Err(), c.keptErr)) << c.name << ": " << Err();

        args.insert(args.begin(), "--yes");
        EXPECT_EQ(Run(args), 0) << c.name << ": " << Err();
        EXPECT_TRUE(Has(Err(), "-> Yes")) << c.name << ": " << Err();
        EXPECT_NE(Read(path), old) << c.name;
    }
    // What replaced the user's file is what the command writes.
    EXPECT_EQ(Read(Csv("plu.csv")), Read(Plu()));
    EXPECT_FALSE(fs::exists(Root() + "/logos/FILE0003.003"));
}

}  // namespace
}  // namespace kw53test
