// CCmnUpdateInfo: writes the menu date and time (program file 36, item 1) of
// a store's sides: six packed-BCD bytes of the local time, seconds first.
#pragma once

#include "KW53txt/CCmnMainteBase.h"

class KW53TXT_API CCmnUpdateInfo : public CCmnMainteBase {
public:
    explicit CCmnUpdateInfo(int storeNo);
    CCmnUpdateInfo(const CCmnUpdateInfo&) = default;
    CCmnUpdateInfo& operator=(const CCmnUpdateInfo&) = default;

    // Writes the stamp into the register side when reg is 1 and into the
    // order-entry side when oes is 1, the order-entry side first. Both
    // requested sides are stamped or neither: each is checked first (its
    // file 36 exists, is not read-only, and holds the item where the
    // definition puts it), and a side already written is put back byte for
    // byte when the other write fails. 1 when nothing had to be written or
    // every write succeeded; 0 when a requested side cannot be located or
    // written.
    int UpdateMenuDateTime(int reg, int oes);

private:
    void GetDateTimeStringOfNow(unsigned char* out);
};
