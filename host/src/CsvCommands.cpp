/*
 * Registers the csv command with its usage and help text, and holds the two argument parsers that
 * verbs in other files share. RunVerb is given only an error text here; the verbs add themselves
 * through KW53_HOST_VERB. A verb takes its own options out of args, then calls TakeFileTarget for
 * the rest, and passes the result on in its request. Both parsers report bad input by throwing
 * UsageError, so a wrong command line ends before the export or import starts.
 */
#include "CsvCommands.h"

#include <string>
#include <vector>

namespace kw53host {
namespace {

// Nothing ties this text to the parsers: an option added to a verb has to be added here by hand,
// and a new verb also to the short usage line and to RunVerb's text.
KW53_HOST_COMMAND(HostCommand{
    "csv",
    "export|import [FILENO] [OPTIONS] | files [--import] [--oes] | dump FILE",
    "CSV files of the active store's program files, and what the parser reads",
    "csv export [FILENO] [--file PATH] [--pick FILENO] [--oes]:\n"
    "  copies program file FILENO of the active store's MAINTE folder (--oes:\n"
    "  of its order-entry side) into a CSV file, as it is. Without FILENO the\n"
    "  file list dialog asks; --pick FILENO answers it (without --pick it is\n"
    "  cancelled). --file PATH answers the save dialog (\".CSV\" is added to a\n"
    "  name without a dot; an existing file is replaced only after the\n"
    "  overwrite question: --yes replaces, --no keeps it). Without --file the\n"
    "  dialog's proposal is taken, as Enter would take it: FILEnnnP.CSV in the\n"
    "  folder of the last export (else the Documents folder, else the current\n"
    "  folder). The folder of the file is remembered for the next export.\n"
    "csv import [FILENO] [--file PATH] [--range all|base] [--no-check]\n"
    "           [--pick FILENO] [--oes]:\n"
    "  reads a CSV file back into program file FILENO (file list, --pick and\n"
    "  --oes as for export). --file PATH answers the open dialog (a name\n"
    "  without a dot is FILE.CSV, or FILE as given when only that exists);\n"
    "  without it FILEnnnP.CSV in the folder of the last import (else the\n"
    "  Documents folder, else the current folder) is taken. --range answers\n"
    "  the range dialog: all (whole records; the dialog's own choice and the\n"
    "  default) or base (only the base fields of the model's import\n"
    "  definition). The import goes through the archive library: the imported\n"
    "  file is converted to binary form, and the import is undone when that\n"
    "  fails; --no-check skips that conversion (--check, the default, is\n"
    "  still taken). Every record must fit the file: its record number within\n"
    "  the file's records, every value its field's width (a spreadsheet's\n"
    "  shortened value is filled up: digits alone with zeros on the left,\n"
    "  texts with blanks on the right), a data field upper-case hexadecimal\n"
    "  digits, no comma or double quote in a value; preamble lines that name\n"
    "  another model or file refuse the CSV file. Prints the file imported\n"
    "  and how many records changed. On a failure each kind of fault is\n"
    "  listed with how many lines have it and the first of them; the\n"
    "  program file is then as it was.\n"
    "csv files [--import] [--oes]: the files the file list dialog offers for\n"
    "  export (or import), with their titles; 92 is the data integration\n"
    "  format.\n"
    "csv dump FILE: the records the CSV parser reads from FILE, one JSON array\n"
    "  of strings a line, in UTF-8. A file without a byte order mark is read\n"
    "  as UTF-8 when it is valid UTF-8 with characters beyond ASCII, else in\n"
    "  the ANSI code page; standard error says which encoding was read (csv\n"
    "  import says it too). Fails (1) with the line and column of a\n"
    "  malformed record (a quote that never closes, text after a closing\n"
    "  quote); the records before it are printed.\n",
    RunVerb("csv needs export, import, files or dump")});

}  // namespace

// "12 --oes" gives nFileNo 12, nPick 0 and bOes true; "--pick 12" gives nFileNo -1 and nPick 12.
// With neither number the target stays at -1 and 0, which WhyNotDone reads as a file list without
// an answer.
FileTarget TakeFileTarget(CommandArgs& args, const char* pszVerb) {
    FileTarget target;
    target.bOes = TakeFlag(args, "--oes");
    // 0 can stand for an absent --pick because a given one starts at 1.
    target.nPick = TakeNumber(args, "--pick", 1, kMaxFileNo).value_or(0);
    const CommandArgs words = TakeWords(args);
    if (words.size() > 1) throw UsageError{std::string(pszVerb) + " takes at most one FILENO"};
    if (!words.empty()) target.nFileNo = ParseFileNo(words[0]);
    // Both numbers are positive only when both were given. AnswerFileList sets no answer once
    // FILENO is known, so the pick would otherwise be dropped without a word.
    if (target.nFileNo > 0 && target.nPick > 0) {
        throw UsageError{std::string(pszVerb) + " takes FILENO or --pick FILENO (which answers the file list " +
                         "dialog that comes without FILENO), not both"};
    }
    return target;
}

// The match is exact: "ALL" or an empty text throws. CsvImport calls this only when --range was
// given; otherwise the request keeps its own default.
ImportRange ParseRange(const std::string& text) {
    if (text == "all") return ImportRange::All;
    if (text == "base") return ImportRange::Base;
    throw UsageError{"--range must be all or base, not \"" + text + "\""};
}

}  // namespace kw53host
