/*
 * Answers whether a number may be given by asking the index first and the table second. seekNumber
 * turns an exception about order 1's own file into an answer, and its Free is provisional:
 * numberOnFile confirms it by having recordWithNumber read the records. tellIndexMissesNumber
 * words the two damaged outcomes for the user.
 */
#include "data/numberintable.h"

#include <filesystem>

#include "common/enginetext.h"
#include "common/nbox.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "state/messages.h"
#include "xb/number.h"
#include "xb/text.h"

// This gate's pass of a number order (its key: dbf/numberseek.h), made here alone.
auto dbf::seekgate::NumberClaim::pass() { return NumberSeekPass(); }

namespace veq {

namespace {

std::string fileName(const std::string& path) { return xb::upper(std::filesystem::path(path).filename().string()); }

}  // namespace

NumberOnFile seekNumber(dbf::WorkArea& a, double number) {
    a.setOrder(1);
    try {
        return a.seek(dbf::seekgate::NumberClaim::pass(), xb::Value(number, 0)) ? NumberOnFile::Indexed : NumberOnFile::Free;
    } catch (const dbf::Error& e) {
        // Only the index's own damage is an answer here; anything else ends the action.
        const std::string what = e.what();
        // The check sees only the text after the file name and the two characters that follow it:
        // with a name of 10 characters it starts at position 12. The min keeps substr from
        // throwing on a shorter message.
        if (e.file() != a.orderInfo(1).path || !isFileDamage(what.substr(std::min(what.size(), e.file().size() + 2))))
            throw;
        return NumberOnFile::UnderOther;
    }
}

NumberOnFile numberOnFile(dbf::WorkArea& a, const std::string& field, double number) {
    const NumberOnFile sought = seekNumber(a, number);
    if (sought != NumberOnFile::Free) return sought;
    return recordWithNumber(a, field, number) ? NumberOnFile::BesideIndex : NumberOnFile::Free;
}

std::uint32_t recordWithNumber(dbf::WorkArea& a, const std::string& field, double number) {
    const int order = a.order();
    const auto recno = static_cast<std::uint32_t>(a.recno());
    const int pos = a.fieldPos(field);
    std::uint32_t found = 0;
    xb::Value v;
    // Without an order the pass doesn't depend on the index, which may be the very file that lacks
    // the record.
    a.setOrder(0);
    for (a.goTop(); !a.eof() && found == 0; a.skip(1)) {
        a.fieldGet(pos, v);
        // A text field holding "  149" thus equals 149.
        if ((v.isText() ? xb::val(v.text()).value : v.number()) == number) found = static_cast<std::uint32_t>(a.recno());
    }
    a.setOrder(order);
    a.goTo(recno);
    return found;
}

// Pass only BesideIndex or UnderOther: any other value gets the BesideIndex wording.
void tellIndexMissesNumber(dbf::WorkArea& a, const std::string& what, NumberOnFile how, const std::string& helpId,
                           const std::string& undone) {
    const std::string table = fileName(a.path());
    const std::string index = fileName(a.orderInfo(1).path);
    const std::string fault =
        how == NumberOnFile::UnderOther
            ? "Der Index " + index + " führt die " + what + " für einen Satz von " + table +
                  " mit einer anderen Nummer: der Index ist beschädigt"
            : "Die " + what + " steht in " + table + ", der Index " + index +
                  " findet sie nicht: der Index ist beschädigt";
    nbox(g<Messages>().wz, helpId, 3,
         {fault, undone,
          "Abhilfe: Dienstprogramme - Reorganistaion Dateien baut die Indexdateien neu auf"});
}

}  // namespace veq
