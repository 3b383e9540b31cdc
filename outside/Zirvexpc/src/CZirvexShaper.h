// CZirvexShaper: Arabic letters to the presentation forms the register
// shows, and back, on UTF-16 texts in logical order.
//
// Shape gives every letter the joining form ICU's u_shapeArabic chooses for
// it and joins lam with a directly following alef (plain, madda, hamza above
// or below) into one lam-alef ligature. A ligature takes one cell for two
// letters; the freed cell becomes a blank of the field's padding, so the
// text keeps its length: at the end of the text, or at its start with the
// reverse-space flag. A lam and an alef with tashkeel between them are not
// joined (a ligature would carry the mark to the wrong letter); the alef then
// takes its own final form.
//
// Unshape is the inverse: presentation forms become their letters, and a
// ligature becomes lam and alef, taking a blank for the extra letter from
// the padding (end, or start with the flag) while there is one, else the
// blank right beside it (after it, or before it with the flag), else the
// text grows by one. A blank after a ligature in a padded field is kept, so
// words the register separated stay apart. Unshape(Shape(t)) == t for every
// letter text t, whatever forms a code page keeps of the result.
#pragma once

#include <string>

class CZirvexShaper {
public:
    // bBlankBefore: the reverse-space flag.
    explicit CZirvexShaper(bool bBlankBefore) : m_bBlankBefore(bBlankBefore) {}

    // ZIRVEX_OK, or ZIRVEX_E_INTERNAL when ICU refuses the text.
    int Shape(const std::u16string& strLetters, std::u16string& strForms) const;
    int Unshape(const std::u16string& strForms, std::u16string& strLetters) const;

    // The alefs that join lam into a ligature, by kind 0 to kAlefKinds - 1
    // (with madda above, with hamza above, with hamza below, plain).
    static constexpr int kAlefKinds = 4;
    static char16_t AlefOf(int nKind);
    // The kind of an alef that joins lam, or -1 for any other character.
    static int AlefKind(char16_t ch);
    // The lam-alef ligature of an alef kind, isolated or final.
    static char16_t LigatureOf(int nKind, bool bFinal);
    // The alef kind of a lam-alef ligature (either form), or -1.
    static int LigatureKind(char16_t ch);
    // The marks (fathatan to sukun) that stand between a lam and its alef.
    static bool IsTashkeel(char16_t ch) { return ch >= 0x064B && ch <= 0x0652; }

private:
    bool m_bBlankBefore;
};
