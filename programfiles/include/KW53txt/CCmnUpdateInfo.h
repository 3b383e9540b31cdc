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
    // definition puts it); each side's new file is stamped as a copy in a
    // private folder, and then the files replace the sides' files as one
    // change with an intent record (plat::IntentChange), in the store's
    // folder (the parent of the side folders) when both sides are stamped,
    // else in the side's folder. The caller holds the lock of every side
    // it stamps; a process killed in the middle leaves the change to the
    // next lock holder, which finishes or undoes it. 1 when nothing had to
    // be written or every write succeeded; 0 when a requested side cannot
    // be located or written.
    int UpdateMenuDateTime(int reg, int oes);
    // Our addition: why the last UpdateMenuDateTime wrote nothing (which
    // file, what the system said) when the program item handles do not
    // say it; empty after a success.
    const CString& GetErrorText() const { return m_strError; }

private:
    CString m_strError;

    void GetDateTimeStringOfNow(unsigned char* out);
};
