// What kw53 makes of its command line, of its store database and of its
// language: ranges, repeated options, a database that is not one, a
// language that is not installed, and texts in the terminal's encoding.
#include "HostFixture.h"
#include "HostLibraries.h"
#include "files/scopedenv.h"

namespace kw53test {
namespace {

using HostCommandLine = HostFixture;

// Runs of blanks and line breaks as one blank, so that texts compare
// whatever their line breaks.
std::string Squeeze(const std::string& text) {
    // Blanks and line breaks at the start are dropped, because nothing is added while the result
    // is empty; a run at the end still leaves one blank. "\n a \n b\n" becomes "a b ". Tabs count
    // as ordinary characters.
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank) out += c;
        else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    return out;
}

// Bad numbers end with status 2, the status for usage errors. The values sit just outside the
// ranges (0, 1000, 10000), are negative, are no number at all, or are too long for a 64-bit
// integer, so a number that overflows must be refused and not wrapped into the range.
TEST_F(HostCommandLine, NumbersMustFitWhatNamesAndTheStoreDatabaseCarry) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const char* file = "file number must be a whole number from 1 to 999";
    const char* logo = "logo number must be a whole number from 1 to 999";
    // This is only the tail of the message, so one text serves both ways to give a store: the
    // --store option and the argument of "store use".
    const char* store = "must be a whole number from 1 to 9999";
    for (const Case& c : std::vector<Case>{
             {{"name", "-1"}, file},
             {{"name", "0"}, file},
             {{"name", "1000"}, file},
             {{"defaults", "1000"}, file},
             {{"diff", "1000", "a", "b"}, file},
             {{"logo-name", "2147483647"}, logo},
             {{"logo-name", "1000"}, logo},
             {{"logo-defaults", "-3"}, logo},
             {{"path", "mainte", "--store", "99999999999999999999"}, store},
             {{"path", "mainte", "--store", "x"}, store},
             {{"path", "mainte", "--store", "-1"}, store},
             {{"stamp", "--store", "10000"}, store},
             {{"store", "use", "x"}, store},
             {{"store", "use", "-2"}, store},
         }) {
        // The label prints the first two words, so a case added to this table needs at least two.
        EXPECT_EQ(Run(c.args), 2) << c.args[0] << " " << c.args[1];
        EXPECT_TRUE(Has(Err(), c.message)) << Err();
    }
    // The upper limit itself is accepted. File names pad the number to three digits (4 gives
    // FILE004P.TXT below), which 1000 would overrun.
    EXPECT_EQ(Run({"name", "999"}), 0);
    EXPECT_EQ(Out(), "FILE999P.TXT\n");
    EXPECT_EQ(Run({"logo-name", "999"}), 0);
    EXPECT_EQ(Out(), "FILE0999.999\n");
}

TEST_F(HostCommandLine, AnOptionGivenTwiceOrEmptyIsAUsageError) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // A repeat is refused even when both values agree, and "--lang en" and "--lang=en" count as
    // the same option. The second case passes --data just once and is still a repeat, since Run
    // supplies one of its own.
    for (const Case& c : std::vector<Case>{
             {{"--yes", "--yes", "version"}, "--yes is given twice"},
             {{"version", "--data", "/x"}, "--data is given twice"},
             {{"--lang", "en", "version", "--lang=en"}, "--lang is given twice"},
             {{"path", "mainte", "--store", "1", "--store=1"}, "--store is given twice"},
             {{"defaults", "4", "--overwrite", "--overwrite"}, "--overwrite is given twice"},
             {{"version", "--bogus"}, "unknown option: --bogus"},
         }) {
        EXPECT_EQ(Run(c.args), 2) << c.message;
        EXPECT_TRUE(Has(Err(), c.message)) << Err();
    }
    // RunBare is needed here: with the --data that Run adds, an empty one would be a second one,
    // and the repeat could be reported instead of the missing value.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--data", "", "version"}, {"--data=", "version"}}) {
        EXPECT_EQ(RunBare(args), 2);
        EXPECT_TRUE(Has(Err(), "--data needs a value")) << Err();
    }
    // "--" ends the options.
    EXPECT_EQ(Run({"--", "name", "4"}), 0) << Err();
    EXPECT_EQ(Out(), "FILE004P.TXT\n");
    // After "--" the word "--odd" is a file name, so the command fails with status 1 on a file it
    // can't find, and not with status 2 for an unknown option.
    EXPECT_EQ(Run({"pgm", "info", "--", "--odd"}), 1);
    EXPECT_EQ(Err(), "kw53: pgm info: --odd: no such file\n");
}

// A command of several verbs takes its verb as its first argument: none,
// one after "--" or after an option, and an unknown one are usage errors
// in the command's words; a verb's failure is told with both names.
TEST_F(HostCommandLine, TheVerbComesFirstAndNamesTheFailure) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const char* settings = "kw53: settings needs show, set or dialog";
    const char* store = "kw53: store needs list, add or use";
    const char* logo = "kw53: logo needs save DIR or read DIR";
    // A message that ends in a line break also fixes where the line ends, so the refused word must
    // be the last thing on it. The others leave the rest of the line open.
    for (const Case& c : std::vector<Case>{
             {{"settings"}, settings},
             {{"settings", "--", "show"}, settings},
             {{"settings", "look"}, "kw53: settings needs show, set or dialog, not look\n"},
             {{"store", "--oes", "list"}, "kw53: store needs list, add or use, not --oes\n"},
             {{"store", "--", "list"}, store},
             {{"logo"}, logo},
             {{"logo", "load", "d"}, "kw53: logo needs save DIR or read DIR, not load\n"},
             {{"edit"}, "kw53: edit needs open PATH or close"},
             {{"csv", "dump"}, "kw53: csv dump needs one FILE"},
         }) {
        // The message serves as the label because some cases have just one word.
        EXPECT_EQ(Run(c.args), 2) << c.message;
        EXPECT_TRUE(Has(Err(), c.message)) << Err();
    }
    // The options of kw53 itself may stand between the command and its verb.
    EXPECT_EQ(Run({"store", "--yes", "list"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "*    1")) << Out();
    EXPECT_EQ(Run({"logo", "read", Root() + "/none"}), 1);
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // error text starts with the prefix.
    EXPECT_EQ(Err().rfind("kw53: logo read: ", 0), 0u) << Err();
    EXPECT_EQ(Run({"store", "use", "7"}), 1);
    EXPECT_EQ(Err().rfind("kw53: store use: ", 0), 0u) << Err();
}

// Three contents are tried against eight commands. The file is written once per content, so no
// command may repair or replace it, or the ones after it would no longer fail.
TEST_F(HostCommandLine, ADatabaseThatIsNoStoreDatabaseIsNamedWithWhatToDo) {
    std::string random(5000, '\0');
    // The bytes are scattered but the same on every run. The first is 0 and the second 7919 % 251
    // = 138, so they can't pass for the SQLite header.
    for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>(i * 7919 % 251);
    std::string schemaless(4096, '\0');
    // The header is 15 characters and a closing zero byte, 16 in all, so the size stays 4096. The
    // empty string is a case of its own because SQLite opens a file of no bytes as an empty
    // database.
    schemaless.replace(0, 16, std::string("SQLite format 3") + '\0');
    const std::string file = Mainte() + "FILE004P.TXT";
    for (const std::string& bytes : {random, std::string(), schemaless}) {
        Write(Root() + "/kw53.db", bytes);
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"stamp"}, {"store", "list"}, {"store", "use", "1"}, {"model", "list"}, {"path", "mainte"},
                 {"defaults", "4"}, {"logo-defaults", "all"}, {"diff", "4", file, file}}) {
            EXPECT_EQ(Run(args), 1) << args[0] << " on " << bytes.size() << " bytes";
            EXPECT_TRUE(Has(Err(), "kw53.db is not a store database: move it away and run kw53 init")) << Err();
        }
    }
}

TEST_F(HostCommandLine, NoActiveStoreAndAStoreThatExistsAreFailures) {
    // A fresh directory that has only been through init has no active store. RunBare keeps the
    // fixture's own data directory, which has store 1, out of it.
    plat::test::TempDir bare;
    ASSERT_EQ(RunBare({"--data", bare.Path(), "init"}), 0) << Err();
    EXPECT_EQ(RunBare({"--data", bare.Path(), "stamp"}), 1);
    EXPECT_TRUE(Has(Err(), "stamp: no active store")) << Err();

    EXPECT_EQ(Run({"store", "add", "1", "--name", "again", "--model", "DEMO-REG"}), 1);
    EXPECT_TRUE(Has(Err(), "store 1 exists: nothing changed")) << Err();
}

TEST_F(HostCommandLine, AnUnknownLanguageListsTheInstalledOnes) {
    EXPECT_EQ(Run({"--lang", "xx", "store", "list"}), 2);
    EXPECT_TRUE(Has(Err(), "unknown language \"xx\" (installed: en)")) << Err();

    Write(Root() + "/LANG/fr.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<texts language=\"fr\"></texts>\n");
    // This file breaks off inside a tag, yet "de" must be listed below: a language counts as
    // installed even if its file can't be loaded. The list is sorted, although fr is written
    // first.
    Write(Root() + "/LANG/de.xml", "<texts language=\"de\"><section");
    EXPECT_EQ(Run({"--lang", "xx", "version"}), 2);
    EXPECT_TRUE(Has(Err(), "(installed: de, en, fr)")) << Err();
    // A language that lacks texts shows the English ones and says so once.
    EXPECT_EQ(Run({"--lang", "fr", "version"}), 0);
    EXPECT_TRUE(Has(Err(), "kw53: warning: ")) << Err();
    EXPECT_TRUE(Has(Err(), "fr.xml")) << Err();
    // Searching from position 1 skips a warning at the very start, so this holds only if the text
    // begins with the warning and has no second one.
    EXPECT_EQ(Err().find("kw53: warning: ", 1), std::string::npos) << Err();

    // A language file that does not load is told once.
    EXPECT_EQ(Run({"--lang", "de", "version"}), 0);
    const std::string err = Err();
    EXPECT_TRUE(Has(err, "kw53: warning: ")) << err;
    // First and last match coincide only when there is a single warning. The check before it rules
    // out that both searches find nothing.
    EXPECT_EQ(err.find("kw53: warning: "), err.rfind("kw53: warning: ")) << err;
}

TEST_F(HostCommandLine, LibraryTextsReachAUtf8TerminalAsUtf8) {
    // The text of the header warning, with letters outside ASCII.
    const std::string langFile = Root() + "/LANG/en.xml";
    std::string xml = Read(langFile);
    const std::string key = "<text key=\"CRDS_ERR_READDATA_TYPE\">";
    // The position just behind the opening tag; only the text up to the closing tag is replaced,
    // so the key stays.
    const std::size_t start = xml.find(key) + key.size();
    xml.replace(start, xml.find("</text>", start) - start, "En-t\xC3\xAAte diff\xC3\xA9rente");
    Write(langFile, xml);
    const std::string store = Mainte() + "FILE036P.TXT";
    const std::string other = Root() + "/other.txt";
    std::string bytes = Read(store);
    // Only the first line is replaced, up to its line break. The records stay equal, so the header
    // is all that differs, which gives a warning while diff still returns 0.
    bytes.replace(0, bytes.find("\r\n"), "\"C\",\"n:P0012:\"");
    Write(other, bytes);

    // In the blocks below LC_ALL decides the character set, since it ranks above LC_CTYPE and
    // LANG.
    plat::test::ScopedEnv codePage("KW53_ANSI_CODEPAGE", "1252");
    plat::test::ScopedEnv ctype("LC_CTYPE", nullptr);
    plat::test::ScopedEnv lang("LANG", nullptr);
    {
        plat::test::ScopedEnv all("LC_ALL", "C.UTF-8");
        EXPECT_EQ(Run({"diff", "36", store, other}), 0) << Err();
        EXPECT_TRUE(Has(Err(), "kw53: En-t\xC3\xAAte diff\xC3\xA9rente -> OK")) << Err();
    }
    {
        plat::test::ScopedEnv all("LC_ALL", "C");
        EXPECT_EQ(Run({"diff", "36", store, other}), 0) << Err();
        // The same letters as single bytes of code page 1252: \xC3\xAA becomes \xEA and \xC3\xA9
        // becomes \xE9.
        EXPECT_TRUE(Has(Err(), "kw53: En-t\xEAte diff\xE9rente -> OK")) << Err();
    }
}

TEST_F(HostCommandLine, HelpTellsEveryCommandAndTheReadmeListsThem) {
    ASSERT_EQ(Run({"--help"}), 0);
    // A copy, because the runs in the loop below replace what Out() gives.
    const std::string help = Out();
    EXPECT_TRUE(Has(help, "kw53 COMMAND --help")) << help;
    EXPECT_TRUE(Has(Squeeze(help), "$KW53_DATA, else $XDG_DATA_HOME/kw53, else ~/.local/share/kw53")) << help;
    const std::string readme = Read(kw53host::SampleDataDir() + "/../README.md");
    ASSERT_FALSE(readme.empty());
    EXPECT_TRUE(Has(Squeeze(readme), "`$KW53_DATA`, else `$XDG_DATA_HOME/kw53`, else `~/.local/share/kw53`"));
    // The command table drives the checks, so a new command needs a line in the general help, a
    // row in the README and a --help of its own.
    for (const kw53host::HostCommand& c : kw53host::Commands()) {
        const std::string line = std::string("\n  ") + c.m_pszName;
        // The blank or line break after the name keeps a longer name from standing in for a
        // shorter one, as "logo-name" would for "logo".
        EXPECT_TRUE(Has(help, line + " ") || Has(help, line + "\n")) << c.m_pszName;
        EXPECT_TRUE(Has(readme, std::string("| `") + c.m_pszName)) << c.m_pszName;
        EXPECT_EQ(Run({c.m_pszName, "--help"}), 0) << c.m_pszName;
        EXPECT_EQ(Out().rfind(std::string("usage: kw53 ") + c.m_pszName, 0), 0u) << Out();
    }
}

}  // namespace
}  // namespace kw53test
