// CPgmHandle: reads and writes single program items.
//
// The value of an item sits at a fixed place of one record line of a
// program file: the locator (from GetPGMItemFindData) names the record, the
// field and the part of the field. Values travel as follows:
//   - text items: a zero-terminated text (trailing pad blanks removed);
//     written texts are padded with blanks to the item's length;
//   - number items: 4 bytes holding the 32-bit value; a number in a data
//     field is written as hexadecimal digits (two per byte, upper case, most
//     significant first), one in a character field as zero-padded decimal
//     digits;
//   - byte items: the bytes themselves, each written as two hexadecimal
//     digits (the 6-byte update stamp: 12 digits).
// Every write goes to the program file at once, atomically, changing only
// the item's bytes; the record line keeps its length. A program file that
// does not match the definition (missing record, short or longer lines, a
// field not where the definition puts it) gives 0 and is left alone.
#pragma once

#include "KW53CmnCls/CEcrIniHandle.h"

class CWnd;

class KW53CMNCLS_API CPgmHandle : public CEcrIniHandle {
public:
    // An empty handle; owner is not used (callers pass null).
    explicit CPgmHandle(CWnd* owner = nullptr);
    CPgmHandle(const CPgmHandle& other);
    CPgmHandle& operator=(const CPgmHandle& other);
    ~CPgmHandle() override;

    // Reads the item's current value (MAINTE folder) into buffer, whose size
    // *size gives; item is the locator's item argument. Non-zero when read;
    // *size is then the number of bytes filled (a text's length without its
    // terminator). 0 when the buffer is too small for the whole value.
    int GetPGMItem(const tagPGMITEMFINDDATA& locator, int item, unsigned char* buffer, unsigned long* size);
    // The same from the default values (DEFAULT folder).
    int GetDefPGMItem(const tagPGMITEMFINDDATA& locator, int item, unsigned char* buffer, unsigned long* size);
    // Writes value (size bytes: 4 for a number, the item's length for bytes,
    // up to its length for a text) into the MAINTE program file. Non-zero
    // when stored. A number that does not fit the item's digits, a text with
    // control characters, double quotes or commas (which the record line
    // cannot carry), or a text longer than the item is refused.
    int SetPGMItem(const tagPGMITEMFINDDATA& locator, int item, unsigned char* value, unsigned long size);

private:
    int ReadItem(const CString& folder, const tagPGMITEMFINDDATA& locator, int item, unsigned char* buffer,
                 unsigned long* size);
    int WriteItem(const tagPGMITEMFINDDATA& locator, int item, const unsigned char* value, unsigned long size);

    CWnd* m_pOwner;
};
