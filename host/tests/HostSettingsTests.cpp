// kw53 settings show|set|dialog on the sample data root.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "files/scopedenv.h"

namespace kw53test {
namespace {

class HostSettings : public HostFixture {};

// Gives the whole line around the first place where part occurs, without its line feed, or an
// empty string when part is absent. In "a\nkey x\n" the part "x" is at 6 and the line feed before
// it at 1, so 5 characters from 2 give "key x". On a last line with no line feed the count is huge
// and substr cuts it at the end of the text.
std::string LineWith(const std::string& text, const std::string& part) {
    const std::size_t at = text.find(part);
    if (at == std::string::npos) return std::string();
    std::size_t begin = text.rfind('\n', at);
    begin = begin == std::string::npos ? 0 : begin + 1;
    return text.substr(begin, text.find('\n', at) - begin);
}

TEST_F(HostSettings, SetThenShowRoundTripsOnStoreOne) {
    const std::string before3 = Read(Mainte() + "FILE003P.TXT");
    const std::string before42 = Read(Mainte() + "FILE042P.TXT");
    // The values come in three spellings: a choice by name (off in lower case for Off), a plain
    // number, and a choice by its stored number. For ej-sd-x the stored 0 means On, hence Off ->
    // On further down.
    ASSERT_EQ(Run({"settings", "set", "key-sound=off", "machine-no=42", "rounding=Round up", "ej-sd-x=0"}), 0)
        << Err();
    EXPECT_TRUE(Has(Out(), "FILE003P.TXT: changed key-sound (item 3.3): On -> Off")) << Out();
    EXPECT_TRUE(Has(Out(), "changed machine-no (item 3.1): 1 -> 42")) << Out();
    EXPECT_TRUE(Has(Out(), "FILE041P.TXT: changed ej-sd-x (item 41.4): Off -> On")) << Out();
    EXPECT_TRUE(Has(Err(), "Save the changed settings")) << "the window's question goes to standard error";
    // The expected file is the old one with two replacements of equal length, so any other changed
    // byte fails the comparison. In the 20 digits the second pair goes from 00 to 01 (Off) and the
    // fourth from 01 to 02 (Round up). If a searched text were not there, replace would throw
    // out_of_range on npos and the test would fail.
    std::string expected3 = before3;
    expected3.replace(expected3.find("\"0001\""), 6, "\"0042\"");
    expected3.replace(expected3.find("01000101000000010100"), 20, "01010102000000010100");
    EXPECT_EQ(Read(Mainte() + "FILE003P.TXT"), expected3);
    EXPECT_EQ(Read(Mainte() + "FILE042P.TXT"), before42);

    ASSERT_EQ(Run({"settings", "show"}), 0) << Err();
    // A choice with the value stored for it; a number with what it takes.
    EXPECT_TRUE(Has(Out(), "  key-sound: \"Key sound\": Off = 1 (choices: On = 0, Off = 1)\n")) << Out();
    // Here 1 means On, while for key-sound 1 means Off: the sense of the stored number differs
    // from setting to setting, so both are checked.
    EXPECT_TRUE(Has(Out(), "  subtotal: \"Compulsory subtotal\": On = 1 (choices: On = 1, Off = 0)\n")) << Out();
    EXPECT_TRUE(Has(Out(), ": Round up = 2 (choices: Round down = 0, Round half up = 1, Round up = 2)\n")) << Out();
    EXPECT_TRUE(Has(Out(), "  machine-no: \"Machine number\": 0042 (a number from 0 to 9999)\n")) << Out();
    EXPECT_TRUE(Has(LineWith(Out(), "backlight"), ": 30 (a number from 0 to 59)")) << "what the window takes" << Out();
    EXPECT_TRUE(Has(Out(), "  ej-sd-x: ")) << Out();
    EXPECT_TRUE(Has(LineWith(Out(), "ej-sd-x"), ": On = 0 (choices")) << Out();
    ASSERT_EQ(Run({"settings", "show", "--defaults"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "  key-sound: \"Key sound\": Off = 1 (choices: On = 0, Off = 1); default: On = 0\n")) << Out();
}

TEST_F(HostSettings, DryRunAndRefusedValuesWriteNothing) {
    // One snapshot serves the dry run and all the refused calls, so the comparison at the end
    // catches a write by any of them.
    const auto before = Snapshot();
    ASSERT_EQ(Run({"settings", "set", "--dry-run", "key-sound=Off"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "would change key-sound (item 3.3): On -> Off")) << Out();
    EXPECT_TRUE(Has(Out(), "nothing written (--dry-run)")) << Out();
    // One refused call: its arguments, the exit code and a text that standard error must contain.
    // A call with two texts to check stands twice in the table.
    struct Case {
        std::vector<std::string> args;
        int nExit;
        const char* pszErr;
    };
    // Exit code 1 goes with values or an answer that stop the update, 2 with a command line that
    // is wrong in itself (unknown name, missing value, a name given twice). key-sound=Off beside
    // backlight=300 is valid, yet nothing may be written: one refused value stops the whole set.
    // 300 is refused as a number, while the window turns 75 into 59, and that counts as refused
    // too.
    const Case cases[] = {
        // The window's own message, then the setting it refused, the value and what it takes.
        {{"settings", "set", "key-sound=Off", "backlight=300"}, 1, "A setting has no valid value"},
        {{"settings", "set", "key-sound=Off", "backlight=300"}, 1,
         "not updated: backlight: 300 is not a number from 0 to 59; nothing written"},
        {{"settings", "set", "machine-no=10000"}, 1, "not updated: machine-no: 10000 is not a number from 0 to 9999"},
        {{"settings", "set", "machine-no=abc"}, 1, "not updated: machine-no: \"abc\" is not a number from 0 to 9999"},
        {{"settings", "set", "machine-no=-1"}, 1, "not updated: machine-no: -1 is not a number from 0 to 9999"},
        {{"settings", "set", "reset-value=9999999999"}, 1,
         "not updated: reset-value: 9999999999 is not a number from 0 to 999999"},
        {{"settings", "set", "backlight=75"}, 1, "the window made 75 into 59 (it takes a number from 0 to 59)"},
        {{"settings", "set", "subtotal=maybe"}, 1, "\"maybe\" is none of its choices (On, Off)"},
        {{"settings", "set", "total-line=0"}, 1, "total-line: the window does not offer it"},
        {{"--no", "settings", "set", "key-sound=Off"}, 1, "the question was answered No"},
        {{"settings", "set", "nosuch=1"}, 2, "no setting is named nosuch"},
        {{"settings", "set", "key-sound"}, 2, "NAME=VALUE"},
        {{"settings", "set"}, 2, "NAME=VALUE"},
        {{"settings", "set", "key-sound=On", "key-sound=Off"}, 2, "given twice"},
        {{"settings", "frob"}, 2, "show, set or dialog"},
    };
    for (const Case& c : cases) {
        // EXPECT and not ASSERT, so that one failing case does not hide those after it; the last
        // argument in the message tells which case it was.
        EXPECT_EQ(Run(c.args), c.nExit) << c.args.back() << Err();
        EXPECT_TRUE(Has(Err(), c.pszErr)) << c.args.back() << ": " << Err();
    }
    EXPECT_EQ(ChangesSince(before), "");
}

// The order shows in machine-no: it goes from 9 to its default 1 and then to the named 3. The
// other way round the default would overwrite the 3.
TEST_F(HostSettings, RestoreRefillsPageOneBeforeTheNamedSettings) {
    ASSERT_EQ(Run({"settings", "set", "key-sound=Off", "machine-no=9", "backlight=12"}), 0) << Err();
    ASSERT_EQ(Run({"settings", "set", "--restore", "machine-no=3"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "changed key-sound (item 3.3): Off -> On")) << Out();
    EXPECT_TRUE(Has(Out(), "changed machine-no (item 3.1): 9 -> 3")) << Out();
    EXPECT_FALSE(Has(Out(), "backlight")) << "page 3 is not restored" << Out();
}

TEST_F(HostSettings, RestoreAloneRefillsPageOne) {
    ASSERT_EQ(Run({"settings", "set", "key-sound=Off", "machine-no=9", "backlight=12"}), 0) << Err();
    ASSERT_EQ(Run({"settings", "set", "--restore"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "changed key-sound (item 3.3): Off -> On")) << Out();
    EXPECT_TRUE(Has(Out(), "changed machine-no (item 3.1): 9 -> 1")) << Out();
    EXPECT_FALSE(Has(Out(), "backlight")) << "page 3 is not restored" << Out();
    ASSERT_EQ(Run({"settings", "set", "--restore"}), 0) << Err();
    EXPECT_TRUE(Has(Out(), "no setting changed; nothing written")) << Out();
}

// A store just added has no MAINTE folder: nothing to show or change.
// With only some of the files, show names the missing ones.
TEST_F(HostSettings, AStoreWithoutProgramFilesSaysHowToGetThem) {
    ASSERT_EQ(Run({"store", "add", "7", "--name", "New", "--model", "DEMO-REG"}), 0) << Err();
    ASSERT_EQ(Run({"store", "use", "7"}), 0) << Err();
    const auto before = Snapshot();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"settings", "show"}, {"settings", "set", "key-sound=Off"}, {"settings", "dialog"}}) {
        EXPECT_EQ(Run(args), 1) << args[1];
        EXPECT_TRUE(Has(Err(), "store 7 register: no MAINTE folder")) << Err();
        EXPECT_TRUE(Has(Err(), "run kw53 defaults all")) << Err();
        EXPECT_EQ(Out(), "") << args[1];
    }
    EXPECT_EQ(ChangesSince(before), "");

    ASSERT_EQ(Run({"defaults", "3"}), 0) << Err();
    // show prints what it can read and still ends with 1, so a calling script notices the gaps.
    EXPECT_EQ(Run({"settings", "show"}), 1);
    EXPECT_TRUE(Has(Out(), "  key-sound: \"Key sound\": On = 0")) << "file 3 is there" << Out();
    EXPECT_TRUE(Has(Err(), "8 settings could not be read: FILE041P.TXT is not in the MAINTE folder "
                           "(kw53 defaults 41 copies it); FILE042P.TXT")) << Err();
    // A new snapshot is needed because the defaults call above has changed the folder.
    const auto partial = Snapshot();
    // key-sound lives in file 3, which is there, but set refuses as long as settings of other
    // files cannot be read.
    EXPECT_EQ(Run({"settings", "set", "key-sound=Off"}), 1);
    EXPECT_TRUE(Has(Err(), "not updated: 8 settings could not be read: FILE041P.TXT is not in the MAINTE folder"))
        << Err();
    EXPECT_EQ(ChangesSince(partial), "");
}

TEST_F(HostSettings, DialogPrintsTheWindowAndStoreTwoReadsRightToLeft) {
    ASSERT_EQ(Run({"settings", "dialog"}), 0) << Err();
    EXPECT_EQ(Out().substr(0, Out().find('\n')), "dialog \"General Settings\"");
    EXPECT_TRUE(Has(Out(), "  tabs: [Operation] | Reset and Journal | Display\n")) << Out();
    EXPECT_TRUE(Has(LineWith(Out(), "Key sound"), "(o) On  ( ) Off")) << Out();
    {
        // The hidden Japanese captions in the installation's code page, once
        // converted for the terminal: what that code page lacks is a '?'.
        plat::test::ScopedEnv locale("LC_ALL", "C.UTF-8");
        ASSERT_EQ(Run({"settings", "dialog"}), 0) << Err();
        EXPECT_EQ(LineWith(Out(), "??"), "    ????????????? (hidden) (disabled)   ( ) ?? (hidden) (disabled)  "
                                         "( ) ??? (hidden) (disabled)") << Out();
        // If the UTF-8 byte E3 were read as windows-1252 it would be U+00E3 and come out as C3 A3,
        // so a C3 in the output betrays the wrong decoding.
        EXPECT_FALSE(Has(Out(), "\xC3")) << "no UTF-8 taken for windows-1252" << Out();
        plat::test::ScopedEnv codePage("KW53_ANSI_CODEPAGE", "932");
        ASSERT_EQ(Run({"settings", "dialog"}), 0) << Err();
        EXPECT_TRUE(Has(Out(), "    \xE9\xA0\x90\xE3\x81\x8B\xE3\x82\x8A\xE6\x99\x82\xE3\x81\xAB\xE5\x90\x88\xE8\xA8\x88"
                               "\xE8\xA1\x8C\xE3\x82\x92\xE5\x8D\xB0\xE5\xAD\x97\xE3\x81\x99\xE3\x82\x8B (hidden)"))
            << "Japanese on a Japanese installation" << Out();
    }

    // An Arabic installation: its language file, its code page.
    Write(Root() + "/LANG/ar.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<texts language=\"ar\"><section name=\"KW53BS\">"
          "<text key=\"CRDS_GENERAL_TAB1\">\xD8\xA7\xD9\x84\xD8\xAA\xD8\xB4\xD8\xBA\xD9\x8A\xD9\x84</text>"
          "<text key=\"CRDC_LABEL_LVSOUND\">\xD8\xB5\xD9\x88\xD8\xAA</text></section></texts>\n");
    plat::test::ScopedEnv codePage("KW53_ANSI_CODEPAGE", "1256");
    plat::test::ScopedEnv locale("LC_ALL", "C.UTF-8");
    ASSERT_EQ(Run({"store", "use", "2"}), 0) << Err();
    // The language file translates two captions only, so the checks below expect Arabic for the
    // tab and the sound label and English for the rest, such as Off and [Update].
    ASSERT_EQ(Run({"--lang", "ar", "settings", "dialog"}), 0) << Err();
    const std::string picture = Out();
    const std::string heading = picture.substr(0, picture.find('\n'));
    EXPECT_TRUE(Has(heading, "(right to left)")) << picture;
    EXPECT_TRUE(Has(picture, "[\xD8\xA7\xD9\x84\xD8\xAA\xD8\xB4\xD8\xBA\xD9\x8A\xD9\x84]")) << "the tab's text" << picture;
    const std::string sound = LineWith(picture, "\xD8\xB5\xD9\x88\xD8\xAA");
    ASSERT_FALSE(sound.empty()) << picture;
    // Text order stands for screen position: a smaller index is further left. A missing button
    // gives npos, which is not smaller, so the check fails then as well.
    EXPECT_LT(sound.find("( ) Off"), sound.find("\xD8\xB5\xD9\x88\xD8\xAA")) << "the label stands on the right" << sound;
    EXPECT_TRUE(Has(sound, "( ) Off  (o) On ")) << "mirrored, the blanks stay between the buttons" << sound;
    EXPECT_TRUE(Has(picture, "[Update]  [Restore defaults] (hidden) (disabled)  [Help]\n")) << picture;
    EXPECT_TRUE(Has(LineWith(picture, "multiplication"), "(disabled)")) << "DEMO-REG-AR has no item 3.4" << picture;
}

}  // namespace
}  // namespace kw53test
