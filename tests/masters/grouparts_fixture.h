/*
 * Each test starts from the same small set of records, in which article and group data match for
 * some numbers and not for others. SetUp writes both tables before opening them, and the two
 * lookups then search those open areas. The dialog helpers queue expected input, so they are
 * called in the order the dialogs will appear.
 */
#pragma once
// The group articles under test: an article master with group and ordinary records of
// the same numbers, GRUPPART beside it, both open in their work areas, and the scripted
// dialogs of the deletion.
#include <gtest/gtest.h>

#include "lookup/print_setup.h"
#include "state/areas.h"
#include "state/folders.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq::test {

// A blank supplier with ga "J" makes a group's record, so VERTEILER can stand beside an ordinary
// article of that number.
inline Row article(const char* nr, const char* lief, const char* ga, const char* text) {
    return {{"ARTSCH", nr}, {"LIEFERER", lief}, {"GA", ga}, {"ARTTEXT1", text}};
}
inline Row group(const char* nr, double minutes) {
    return {{"ARTSCH", nr}, {"GRMIN", num(minutes)}, {"ART1", "ROHR"}, {"LI1", "SO"}, {"MENGE1", num(2, 2)}};
}

class GroupArticles : public PrintoutTest {
protected:
    ui::headless::Script script;

    void SetUp() override {
        PrintoutTest::SetUp();
        g<Folders>().veqpfad = g<Folders>().pfad = inst.driveFolder("VEQ");
        table("VEQ", "ARTIKEL",
              {article("ROHR", "SO", " ", "Kupferrohr"), article("VERTEILER", "  ", "J", "Verteiler komplett"),
               article("VERTEILER", "SO", " ", "Verteiler von Sonepar"), article("HALB", "  ", "J", "Nur Artikelsatz"),
               article("ZWEI", "  ", "J", "Zweiter Satz"),
               article("OHNEART", "SO", " ", "Gewöhnlicher Artikel"), article("KAB100", "AB", " ", "Kabel von AB"),
               article("KAB100", "CD", " ", "Kabel von CD")});
        // OHNEART gets a group record but no article record marked "J"; HALB is the reverse.
        table("VEQ", "GRUPPART", {group("VERTEILER", 30), group("OHNEART", 10), group("ZWEI", 5)});
        open("ARTIKEL", area::ARTIKEL, g<Folders>().veqpfad);
        open("GRUPPART", area::GRUPPART, g<Folders>().pfad);
    }
    void entry(const std::string& nr) { script.dialog("H0120").type("artschdf", nr).key(ui::key::Enter); }
    ui::headless::DialogExpectation& confirmation(const std::string& answer) {
        return script.dialog("H0121").type("antwort2", answer).press("OK");
    }
    void another(const std::string& answer) { script.dialog("H0123").type("antwort", answer).key(ui::key::Enter); }
    // The key is the number padded to 15 characters followed by the supplier, so a group's own
    // record needs two blanks as lief. Order 1 stays selected afterwards.
    bool hasArticle(const char* nr, const char* lief) {
        dbf::WorkArea& a = ws.area(area::ARTIKEL);
        a.setOrder(1);
        return a.seek(xb::Value(xb::padr(nr, 15) + lief));
    }
    bool hasGroup(const char* nr) { return ws.area(area::GRUPPART).seek(xb::Value(xb::padr(nr, 15))); }
};

}  // namespace veq::test
