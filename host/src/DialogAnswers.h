// The host's answers to the libraries' dialogs, made from command-line
// options: a list item picked by the number in its first column (the file
// list, the store selection), a choice in the range dialog, and a path for
// a file dialog with the checks the real dialog makes.
//
// Each answer notes in a DialogNote what it could not do (the number is not
// in the list, base range is not offered, the file must exist and does
// not), so that the command can say why the library gave up.
#pragma once

#include <memory>
#include <string>

#include "platform/answering_driver.h"

namespace kw53host {

// What an answer met; empty strings while nothing happened.
struct DialogNote {
    std::string strRefusal;  // why the answer cancelled the dialog
    std::string strPath;     // the path a file dialog returned, extension added
    bool bShown = false;     // the dialog came up
};

// The dialog templates of the libraries that the host answers.
constexpr unsigned kFileListDialog = 16000;   // KW53csv: file list
constexpr unsigned kRangeDialog = 102;        // KW53txt: range of an import
constexpr unsigned kStoreSelection = 7100;    // KW53brc: store selection

// Picks the item of list listId whose first column holds nNumber (as a
// decimal number, "004" for 4) and clicks okId; without such an item the
// dialog is cancelled with cancelId and the note's refusal is notListed
// ("file 7 is not offered for CSV export").
plat::AnsweringDriver::DialogAnswer PickListNumber(int listId, int okId, int cancelId, int nNumber,
                                                   const std::string& notListed,
                                                   std::shared_ptr<DialogNote> pNote);

enum class ImportRange { All, Base };

// The range dialog: the radio button of range checked, then OK. Base range
// where the dialog has it disabled cancels, and the note says so.
plat::AnsweringDriver::DialogAnswer ChooseRange(ImportRange range, std::shared_ptr<DialogNote> pNote);

// "all", "base".
const char* RangeName(ImportRange range);

}  // namespace kw53host
