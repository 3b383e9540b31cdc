// CZirvexShaper: Arabic letters to the presentation forms the register
// shows, and back, on UTF-16 texts in logical order.
//
// Shape gives every letter the joining form ICU's u_shapeArabic chooses for
// it and joins lam with a directly following alef (plain, madda, hamza above
// or below) into one lam-alef ligature. A ligature takes one cell for two
// letters; the freed cell becomes a blank beside it, so the text keeps its
// length: after the ligature in logical order, or before it with the
// reverse-space flag. A lam and an alef with tashkeel between them are not
// joined (a ligature would carry the mark to the wrong letter); the alef then
// takes its own final form.
//
// Unshape is the inverse: presentation forms become their letters, and a
// ligature becomes lam and alef, taking back the blank on the flag's side if
// there is one (if not, the text grows by one). So Unshape(Shape(t)) == t
// for every letter text t, whatever forms a code page keeps of the result.
#pragma once

#include <string>

class CZirvexShaper {
public:
    // bBlankBefore: the reverse-space flag.
    explicit CZirvexShaper(bool bBlankBefore) : m_bBlankBefore(bBlankBefore) {}

    // ZIRVEX_OK, or ZIRVEX_E_INTERNAL when ICU refuses the text.
    int Shape(const std::u16string& strLetters, std::u16string& strForms) const;
    int Unshape(const std::u16string& strForms, std::u16string& strLetters) const;

private:
    bool m_bBlankBefore;
};
