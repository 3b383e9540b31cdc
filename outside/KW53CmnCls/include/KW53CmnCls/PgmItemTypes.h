// The item locator of the program-item handle (CEcrIniHandle, CPgmHandle).
//
// GetPGMItemFindData fills a locator from the model's definition file; the
// caller hands it back unchanged to GetPGMItem, GetDefPGMItem and
// SetPGMItem. A locator whose nFound is -1 names an item that the model
// does not have; the item calls refuse it.
//
// The item argument: every item call takes the locator's nItemArg (offset
// 8). nSetItemArg (offset 24) is the same number, kept for callers that
// name that word; the item calls refuse an argument that is not the
// locator's item number and a locator whose two words differ, so whichever
// word a caller passes, it reads and writes the item it located.
#pragma once

#include <cstddef>

// Value kinds of a program item (nValueKind).
enum {
    PGMITEM_TEXT = 0,   // text in a character field
    PGMITEM_HEX = 1,    // 32-bit number in a data field, written as hexadecimal digits
    PGMITEM_DEC = 2,    // 32-bit number in a character field, written as decimal digits
    PGMITEM_BYTES = 3,  // bytes in a data field, two hexadecimal digits each (the update stamp)
};

struct tagPGMITEMFINDDATA {
    int nFound = 0;       // -1 when the item is not defined for the model, else its file number
    int nItemNo = 0;      // the item number looked up
    int nItemArg = 0;     // item argument of GetPGMItem / GetDefPGMItem / SetPGMItem (settings pages)
    int nRecordNo = 0;    // record that holds the value, from 1
    int nFieldNo = 0;     // field that holds the value
    int nValueKind = 0;   // PGMITEM_...
    int nSetItemArg = 0;  // item argument of SetPGMItem (update stamp); the same as nItemArg
    int nWidth = 0;       // width of the value in digits (characters for a text)
    int nOffset = 0;      // start within the field: characters, or bytes of a data field
    int nLength = 0;      // length within the field, in the same units
};

static_assert(sizeof(tagPGMITEMFINDDATA) == 40);
static_assert(offsetof(tagPGMITEMFINDDATA, nFound) == 0);
static_assert(offsetof(tagPGMITEMFINDDATA, nItemArg) == 8);
static_assert(offsetof(tagPGMITEMFINDDATA, nValueKind) == 20);
static_assert(offsetof(tagPGMITEMFINDDATA, nSetItemArg) == 24);
static_assert(offsetof(tagPGMITEMFINDDATA, nWidth) == 28);

typedef tagPGMITEMFINDDATA PGMITEMFINDDATA;

// The largest number a number item (PGMITEM_HEX, PGMITEM_DEC) can hold: what
// its bytes or characters take, and never more than a positive 32-bit
// number; 0 for the other kinds.
inline unsigned long PgmItemLargestNumber(const tagPGMITEMFINDDATA& locator) {
    constexpr unsigned long kLargest = 0x7FFFFFFFul;
    if (locator.nLength < 1) return 0;
    if (locator.nValueKind == PGMITEM_HEX) {
        if (locator.nLength >= 4) return kLargest;
        return (1ul << (8 * locator.nLength)) - 1;
    }
    if (locator.nValueKind != PGMITEM_DEC) return 0;
    unsigned long long largest = 9;
    for (int i = 1; i < locator.nLength && largest < kLargest; ++i) largest = largest * 10 + 9;
    return largest < kLargest ? static_cast<unsigned long>(largest) : kLargest;
}

// The decimal digits of the largest number the item holds (0 for none).
inline int PgmItemLargestDigits(const tagPGMITEMFINDDATA& locator) {
    int digits = 0;
    for (unsigned long n = PgmItemLargestNumber(locator); n != 0; n /= 10) ++digits;
    return digits;
}
