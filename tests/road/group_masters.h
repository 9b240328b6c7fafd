#pragma once
// The masters of the journeys around a group article: the cable KABEL1 (12,50) and the box
// DOSE1 (0,80), own articles, the group "STECKDOSE" of 5 cables and a box with a wage of its
// own (20 minutes), and job 10000 for customer 1 (the road's customerMeier()).
#include <string>

#include "road/road.h"

namespace veq::road {

class GroupMastersRoad : public Road {
protected:
    // The cable and, straight after it, the box: own articles, supplier and groups as proposed.
    void articles() {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("ARTTEXT1", "Mantelleitung NYM 3x1,5")
            .type("LPREIS", "12.50").type("npreisdf", "12.50").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "J").key(ui::key::Enter);
        ownArticle("DOSE1", "Unterputzdose 60 mm", "0.80");
    }
    // The group: its number, head (a second text line where `secondLine` gives one), and
    // both articles as components found by their keys, the cable's typed as `cableKey`.
    void group(const std::string& secondLine = "", const std::string& cableKey = "KABEL1") {
        user.dialog("H0100").type("artschdf", "STECKDOSE").key(ui::key::Enter);
        auto& head = user.dialog("H0101").type("arttext1df", "Steckdose komplett");
        if (!secondLine.empty()) head.type("arttext2df", secondLine);
        head.type("GRMIN", "20").type("medf", "Stck").press("OK");
        user.dialog("H0102").type("art1df", cableKey).type("menge1df", "5").type("art2df", "DOSE1")
            .type("menge2df", "1").press("Ende");
        user.dialog("H0105").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Gruppenartikel", "~Korrektur/Erfassung Gruppenartikel"});
    }
    // Job 10000 for customer 1, its editor opened on a new line (and `keys` before F2,
    // 'D' the cursor down).
    void jobOpened(const std::string& keys = "") {
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        auto& editor = user.dialog(kEditor).key('n');
        for (const char k : keys) editor.key(k == 'D' ? ui::key::Down : k);
        editor.key(ui::key::fn(2));
    }
    void jobClosed() {
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    }
};

}  // namespace veq::road
