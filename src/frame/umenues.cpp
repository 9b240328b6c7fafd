/*
 * Maps menu item names to short routines that set up shared program state (document kind, ids,
 * texts, folders) and then call the working function by its name. makeDispatchers builds the list
 * once, on first use; registerDispatchers enters it in an action table, and dispatch runs one
 * entry directly. The called functions get their parameters through the g<...>() state, so a
 * routine must make its settings before call(). Both ways of running a routine wrap it in an
 * ActionValues scope, which puts back a fixed set of DocumentContext fields at the end. State
 * outside that set, such as vor, mark2, rahmtext1 and the ids, stays as the routine left it and is
 * seen by the next action.
 */
#include "frame/umenues.h"

#include <functional>
#include <initializer_list>
#include <map>

#include "common/firmsettings.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

// Gives access by number to variables that do not lie together: wnr9 belongs to DialogState, the
// others to DocumentContext. The result is a reference, so assigning to it changes the shared
// state.
std::string& wnrVar(int n) {
    std::string* slots[] = {&g<DocumentContext>().wnr0, &g<DocumentContext>().wnr1, &g<DocumentContext>().wnr2, &g<DocumentContext>().wnr3, &g<DocumentContext>().wnr4, &g<DocumentContext>().wnr5,
                            &g<DocumentContext>().wnr6, &g<DocumentContext>().wnr7, &g<DocumentContext>().wnr8, &g<DialogState>().wnr9, &g<DocumentContext>().wnr10};
    // A number outside 0..10 falls back to slot 10 instead of reading past the array: wnrVar(-1)
    // and wnrVar(11) both give wnr10.
    return *slots[n < 0 || n > 10 ? 10 : n];
}

namespace {

// The values that live only while a dispatcher runs: put back when it returns.
class ActionValues {
public:
    // The copy is taken before the routine's first assignment, so the scope must be created ahead
    // of the body. Scopes may nest: an inner one puts back what the outer routine had set, the
    // outer one what stood before both.
    ActionValues() : saved_(capture()) {}
    // Runs on an early return too, as when anmenu7 stops without a minute rate. Changes the called
    // functions made to these fields are undone as well.
    ~ActionValues() { restore(saved_); }

private:
    // A field a dispatcher sets for its own run belongs here, in capture() and in restore(); one
    // missing here keeps its value after the dispatcher and must be reset by hand, as isaufcopy
    // and posana are.
    struct Values {
        std::string vor1, feld, mvor, wiedertxt1, wiedertxt2, suchpfad, lieferer, baudatei, w_text;
        bool vtor, auto_, vormbestell, bvor, matvor;
    };
    // The values are matched to the members of Values by position alone. Nine strings come first,
    // then five bools, so two strings swapped here would still compile and come back in each
    // other's field.
    static Values capture() {
        return {g<DocumentContext>().vor1, g<DocumentContext>().feld, g<DocumentContext>().mvor, g<DocumentContext>().wiedertxt1, g<DocumentContext>().wiedertxt2, g<DocumentContext>().suchpfad, g<DocumentContext>().lieferer, g<DocumentContext>().baudatei,
                g<DocumentContext>().w_text, g<DocumentContext>().vtor, g<DocumentContext>().auto_, g<DocumentContext>().vormbestell, g<DocumentContext>().bvor, g<DocumentContext>().matvor};
    }
    static void restore(const Values& v) {
        g<DocumentContext>().vor1 = v.vor1, g<DocumentContext>().feld = v.feld, g<DocumentContext>().mvor = v.mvor, g<DocumentContext>().wiedertxt1 = v.wiedertxt1;
        g<DocumentContext>().wiedertxt2 = v.wiedertxt2, g<DocumentContext>().suchpfad = v.suchpfad, g<DocumentContext>().lieferer = v.lieferer;
        g<DocumentContext>().baudatei = v.baudatei, g<DocumentContext>().w_text = v.w_text, g<DocumentContext>().vtor = v.vtor, g<DocumentContext>().auto_ = v.auto_;
        g<DocumentContext>().vormbestell = v.vormbestell, g<DocumentContext>().bvor = v.bvor, g<DocumentContext>().matvor = v.matvor;
    }
    Values saved_;
};

// wnr0, wnr1, ... in order; a null entry leaves its variable as it is.
void ids(std::initializer_list<const char*> list) {
    // The position counts on over a null entry: in a list with null in ninth place, wnr8 keeps its
    // value and the tenth entry still goes to wnr9. Variables past the end of a shorter list keep
    // their values too, so {"H1020", "H1021"} changes just wnr0 and wnr1.
    int n = 0;
    for (const char* id : list) {
        if (id) wnrVar(n) = id;
        ++n;
    }
}
// wnr0 .. wnr9 := "H<first>" .. "H<first + 9>".
void idsFrom(int first) {
    // For first = 1020 this gives "H1020" in wnr0 up to "H1029" in wnr9; wnr10 is not touched.
    for (int n = 0; n < 10; ++n) wnrVar(n) = "H" + std::to_string(first + n);
}
// The editor's help ids vwnr0 .. vwnr<last> := "H10-00" ...
void series(int last = 20) {
    // The bound is inclusive and the number has two digits: the default fills 21 entries, "H10-00"
    // to "H10-20", and series(24) goes on to "H10-24". The index is not checked here, so vwnr must
    // have room for `last`.
    for (int n = 0; n <= last; ++n) g<DocumentContext>().vwnr[static_cast<std::size_t>(n)] = "H10-" + xb::strzero(n, 2);
}

// The target is found by its name at run time, so a misspelt name is not noticed by the compiler.
// The same spelling has to stand in the dispatcher's `needs` or `ready`.
void call(std::string_view fn) { callAction(fn); }

// The printout of a document kind, as the editor's print key asks for it.
void printKind(const std::string& kind) {
    static const std::map<std::string, std::string, std::less<>> printouts = {
        {"V", "vorgang"}, {"A", "angebot"}, {"R", "rechnung"}, {"L", "lv"}, {"G", "gut"}};
    // Blanks and case do not matter, so " r " finds "rechnung". A kind without an entry, such as
    // the "M" that aufmenu4 sets, prints nothing.
    auto it = printouts.find(xb::upper(xb::alltrim(kind)));
    if (it != printouts.end()) call(it->second);
}

// After a transfer from other jobs: the printout the editor asked for, called directly.
// The invoice transfer prints only the four documents proper, never a job list.
void printRequested(bool jobList = true) {
    if (!g<DocumentContext>().adruck) return;
    // Cleared before the job list is sorted out below, so esca is false afterwards even where "V"
    // is then not printed. Without a print request it keeps its value.
    g<DialogState>().esca = false;
    if (!jobList && xb::upper(xb::alltrim(g<DocumentContext>().vor)) == "V") return;
    printKind(g<DocumentContext>().vor);
}

// Sets vor, which ActionValues does not put back: the kind chosen here stays in force after the
// dispatcher returns.
void kind(const char* k) { g<DocumentContext>().vor = k; }

// Built with braces in the order of the members, so a new member belongs at the end or every
// push_back has to follow. Either `needs` or `ready` tells whether the entry can run:
// registerDispatchers takes `ready` where it is filled and ignores `needs` then.
struct Dispatcher {
    std::string name;
    std::vector<std::string> needs;  // the functions it calls (their printouts are optional)
    std::function<void()> body;
    std::function<bool()> ready;     // in place of `needs` where the setting decides
};

// The copy family: a document of kind `target` from a source of kind `source`.
void copyContext(const char* target, const char* source) {
    // The target goes to feld and vor1, the source to vor: copyContext("A", "V") leaves "A" in the
    // first two and "V" in vor. ActionValues puts back vtor, feld and vor1 at the end, but vor and
    // aufnummer keep what is set here.
    g<DocumentContext>().vtor = false;
    g<DocumentContext>().feld = target;
    g<DocumentContext>().vor1 = target;
    g<DocumentContext>().vor = source;
    g<DocumentContext>().aufnummer = 0;  // a job left by an editor conversion is not taken over
}

// Mind the order of the arguments: wiedertxt2 comes before wiedertxt1. vormenu4 thus puts
// "Vorgangs " into wiedertxt2 and "der Vorgang " into wiedertxt1; both are plain strings, so
// swapping them would compile. The texts and suchpfad last for the dispatcher's run, the kind
// stays.
void recreate(const char* k, const char* wiedertxt2, const char* wiedertxt1, const std::string& suchpfad) {
    kind(k);
    g<DocumentContext>().wiedertxt2 = wiedertxt2;
    g<DocumentContext>().wiedertxt1 = wiedertxt1;
    g<DocumentContext>().suchpfad = suchpfad;
}

// Reads the firm's minute rate for the offer transfer; false when FIKONST1 stays shut.
// A missing table only ends this action, not the program: the user is told and the
// transfer does not run.
bool firmMinuteRate() {
    // The file is looked for only while the area is not in use; a table already open needs no
    // check on the disk.
    if (!dbf::workspace().used(area::FIKONST1)) {
        const std::string file = netpath("FIKONST1", g<Folders>().stpfad) + ".dbf";
        if (!os::isFile(file)) {
            g<DialogState>().wnr = "H9006";
            nbox(8, "H9006", 1, {"Datei " + file + " existiert nicht"});
            return false;
        }
    }
    const std::optional<FirmConstants> firm = storedFirmConstants();
    // No message is shown from here in this case; the caller just gets false, as with the missing
    // file.
    if (!firm) return false;
    // The one rate goes into both variables, and neither is put back at the end. On failure both
    // keep their earlier values, so a caller must not go on after false.
    g<DocumentContext>().pminfiko = g<DocumentContext>().pmin1df = firm->pmin;
    return true;
}

// Only stores the routines and runs none, so no shared state is read while the list is built.
// Folder paths and settings such as istest are read inside the routines, each time one runs, and
// changes made after the start take effect.
std::vector<Dispatcher> makeDispatchers() {
    std::vector<Dispatcher> d;
    // Takes `d` by reference because it is used only while the list is being built. The routines
    // themselves capture by value, as they run long after this function has returned. `ready` is
    // left empty, so entries made this way are judged by `needs`.
    auto add = [&d](std::string name, std::vector<std::string> needs, std::function<void()> body) {
        d.push_back({std::move(name), std::move(needs), std::move(body), {}});
    };
    // mark2 is not among the values put back, so a routine that does not call this runs with what
    // an earlier action left. rechmenu11 sets "J" in its place.
    auto mark2N = [] { g<DocumentContext>().mark2 = "N"; };

    // Job list
    add("vormenu2", {"vornum"}, [=] { mark2N(); kind("V"); idsFrom(1020); g<DocumentContext>().auto_ = false; call("vornum"); });
    add("vormenu3", {"analyse3"}, [=] { mark2N(); kind("V"); idsFrom(1030); call("analyse3"); });
    add("vormenu4", {"vorneu"}, [=] {
        mark2N();
        idsFrom(1040);
        recreate("V", "Vorgangs ", "der Vorgang ", g<Folders>().vorpfad);
        g<DocumentContext>().text1 = "Vorgang";
        call("vorneu");
        // Tested after vorneu has returned, so a print request made during that call counts.
        // "vorgang" is not in `needs`: the item stays usable where the printout is not there.
        if (g<DocumentContext>().adruck) call("vorgang");
    });
    add("vormenu5", {"neupreis"}, [=] { mark2N(); kind("V"); idsFrom(1050); call("neupreis"); });
    add("vormenu8", {"neumin"}, [=] { mark2N(); kind("V"); idsFrom(1060); call("neumin"); });
    add("vormenu6", {"eposdel"}, [=] { mark2N(); kind("V"); idsFrom(1070); call("eposdel"); });
    add("vormenu7", {"vorcopy"}, [=] {
        mark2N();
        kind("V");
        ids({"H1080", "H1081", "H1082", "H1083", "H1084", "H1085", "H1086", "H1087", nullptr, "H1089"});
        call("vorcopy");
        // Comes before zuneu on DOCUMENT, so the printout runs while that area is still as vorcopy
        // left it.
        printRequested();
        zuneu(area::DOCUMENT);
    });

    // Offer
    add("anmenu2", {"aufcopy"}, [=] {
        mark2N();
        ids({"H1100", "H1001", "H1002", "H1003", "H1004", "H1005", "H1006", "H1007", "H1008", "H1009"});
        series();
        g<DocumentContext>().text1 = "Angebot";
        g<DocumentContext>().rahmtext1 = "Erstellung  einer Angebotsdatei aus einer";
        copyContext("A", "V");
        call("aufcopy");
        // Not covered by ActionValues, so it is cleared by hand here and in the other routines
        // that call aufcopy; otherwise a later action would still find what aufcopy left in it.
        g<DocumentContext>().isaufcopy = false;
    });
    add("anmenu3", {"vornum"}, [=] { mark2N(); kind("A"); ids({"H1020", "H1021"}); g<DocumentContext>().auto_ = false; call("vornum"); });
    add("anmenu4", {"analyse3"}, [=] {
        mark2N();
        kind("A");
        ids({"H1100", "H1001", "H1002", "H1033", "H1304", "H1035", "H1036", "H1037", "H1038", "H1039"});
        series();
        g<DocumentContext>().art = "ANA";
        call("analyse3");
    });
    add("anmenu5", {"neupreis"}, [=] { kind("A"); idsFrom(1040); call("neupreis"); });
    add("anmenu18", {"neumin"}, [=] { mark2N(); kind("A"); ids({"H1070", "H1071", "H1072", "H1073"}); call("neumin"); });
    add("anmenu6", {"eposdel"}, [=] { mark2N(); kind("A"); idsFrom(1050); call("eposdel"); });
    add("anmenu7", {"vorcopy"}, [=] {
        mark2N();
        kind("A");
        ids({"H1080", "H1081", "H1082", "H1083", "H1084", "H1085", "H1086", "H1087", nullptr, "H1089"});
        // The rate has to be in place before vorcopy. Without it neither the transfer nor its
        // printout runs, though mark2, the kind and the ids have already been changed.
        if (!firmMinuteRate()) return;
        call("vorcopy");
        printRequested();
    });
    add("anmenu8", {"vorneu"}, [=] {
        mark2N();
        idsFrom(1070);
        recreate("A", "Angebotes ", "das Angebot ", g<Folders>().angpfad);
        g<DocumentContext>().text1 = "Angebot ";
        call("vorneu");
        if (g<DocumentContext>().adruck) {
            // num and numdf are handed over before "angebot" is called, and only when a printout
            // was requested. Of the routines that call vorneu, this is the one that passes a
            // number on this way.
            g<DocumentContext>().num = true;
            g<DocumentContext>().numdf = g<Session>().nummerdf;
            call("angebot");
        }
    });

    // Bill of quantities
    add("lvmenu1", {"aufcopy"}, [=] {
        mark2N();
        ids({"H1010", "H1011", nullptr, "H1013", "H1014", "H1015", "H1016", "H1017", "H1018", "H1019"});
        g<DocumentContext>().text1 = "LV";
        g<DocumentContext>().rahmtext1 = "Erstellung eines LVZ aus einer Vorgangsdatei,";
        copyContext("L", "A");
        call("aufcopy");
        g<DocumentContext>().isaufcopy = false;
        // copyContext set vor to the source "A" for the copy; now that it is done the kind becomes
        // "L" and stays so. Set before the call, it would replace the source kind.
        kind("L");
    });
    add("lvmenu6", {"vornum"}, [=] { mark2N(); kind("L"); idsFrom(1020); g<DocumentContext>().auto_ = false; call("vornum"); });
    add("lvmenu3", {"eposdel"}, [=] { mark2N(); kind("L"); ids({"H1030", "H1031"}); call("eposdel"); });
    add("lvmenu2", {"vorneu"}, [=] {
        mark2N();
        idsFrom(1040);
        recreate("L", "LV  ", "das LV  ", g<Folders>().lvzpfad);
        g<DocumentContext>().text1 = "LV";
        call("vorneu");
        if (g<DocumentContext>().adruck) call("lv");
    });

    // Invoice
    add("rechmenu1", {"aufcopy"}, [=] {
        mark2N();
        idsFrom(1010);
        series();
        g<DocumentContext>().text1 = "Rechnung";
        g<DocumentContext>().rahmtext1 = "Erstellung  einer Rechnungsdatei aus einer ";
        copyContext("R", "A");
        // Lasts for this run only: mvor is put back by ActionValues, as are feld and vor1, which
        // copyContext sets to "R".
        g<DocumentContext>().mvor = "M";
        call("aufcopy");
        g<DocumentContext>().isaufcopy = false;
    });
    add("rechmenu3", {"vornum"}, [=] { mark2N(); kind("R"); ids({"H1020", "H1021"}); g<DocumentContext>().auto_ = false; call("vornum"); });
    add("rechmenu4", {"analyse2"}, [=] {
        mark2N();
        ids({"H1300", "H1301", "H1302", "H1033", "H1034", "H1035", "H1036", "H1037", "H1038", "H1039"});
        series();
        g<DocumentContext>().art = "ANA";
        call("analyse2");
    });
    add("rechmenu5", {"analyse3"}, [=] { mark2N(); kind("R"); idsFrom(1040); series(); g<DocumentContext>().art = "ANA"; call("analyse3"); });
    add("rechmenu6", {"neupreis"}, [=] { mark2N(); kind("R"); idsFrom(1050); series(); call("neupreis"); });
    add("rechmenu7", {"eposdel"}, [=] {
        kind("R");
        ids({"H1080", "H1081", "H1082", "H1083", "H1084", "H1085", "H1086", "H1087", nullptr, "H1089"});
        series();
        // Has to follow series(), which would write "H10-00" over it. The entries then read
        // "H19-00", "H10-01", "H10-02" and so on.
        g<DocumentContext>().vwnr[0] = "H19-00";
        call("eposdel");
    });
    add("rechmenu8", {"vorcopy"}, [=] {
        mark2N();
        kind("R");
        idsFrom(1060);
        series();
        call("vorcopy");
        // With false a job whose kind is "V" is not printed; the offer, invoice, bill of
        // quantities and credit note still are.
        printRequested(false);
        zuneu(area::DOCUMENT);
    });
    add("rechmenu9", {"vorneu"}, [=] {
        mark2N();
        ids({"H1080", "H1081"});
        recreate("R", "Rechnung ", "die Rechnung ", g<Folders>().recpfad);
        call("vorneu");
        if (g<DocumentContext>().adruck) call("rechnung");
    });
    add("rechmenu10", {"mumsatz"}, [=] { mark2N(); ids({"H1090", "H1091"}); call("mumsatz"); });
    add("rechmenu11", {"auflese"}, [=] {
        kind("R");
        ids({"H1095", "H1096"});
        // Set directly instead of through mark2N, and still "J" after the return until another
        // action changes it.
        g<DocumentContext>().mark2 = "J";
        g<Workstation>().w_rahmtext1 = "Einlesen der Aufmasse  aus ";
        g<Workstation>().w_rahmtext2 = "der Aufmassdatei";
        g<DocumentContext>().feld = "R";
        g<DocumentContext>().vor1 = "R";
        g<DocumentContext>().mvor = "M";
        call("auflese");
    });

    // Credit note
    add("gutmenu2", {"aufcopy"}, [=] {
        mark2N();
        idsFrom(1010);
        g<DocumentContext>().text1 = "Gutschrift ";
        g<DocumentContext>().rahmtext1 = "Erstellung  einer Gutschriftsdatei aus einer";
        copyContext("G", "R");
        call("aufcopy");
        g<DocumentContext>().isaufcopy = false;
    });
    add("gutmenu3", {"vornum"}, [=] { mark2N(); kind("G"); ids({"H1020", "H1021", "H1022"}); g<DocumentContext>().auto_ = false; call("vornum"); });
    add("gutmenu4", {"neupreis"}, [=] { mark2N(); kind("G"); idsFrom(1030); call("neupreis"); });
    add("gutmenu5", {"eposdel"}, [=] { mark2N(); kind("G"); idsFrom(1040); call("eposdel"); });
    add("gutmenu8", {"vorneu"}, [=] {
        mark2N();
        idsFrom(1050);
        recreate("G", "Gutschrift ", "die Gutschrift ", g<Folders>().gutpfad);
        g<DocumentContext>().text1 = "Gutschrift";
        call("vorneu");
        if (g<DocumentContext>().adruck) call("gut");
    });

    // Calculation factors of a document kind
    add("efaktk1", {"efaktkor"}, [] { kind("V"); call("efaktkor"); });
    // The three efaktk entries differ in the kind alone; efaktkor gets it through vor.
    add("efaktk2", {"efaktkor"}, [] { kind("A"); call("efaktkor"); });
    add("efaktk3", {"efaktkor"}, [] { kind("R"); call("efaktkor"); });

    // Entry items of "~Bearbeitung"
    add("aufmenu1", {"stcklist"}, [=] {
        mark2N();
        g<DocumentContext>().rahmtext1 = "Ausdruck einer Positionsanalyse für einen Auftrag";
        // posana tells the two uses of stcklist apart: true here, false in ausmenu7. ActionValues
        // does not cover it, hence the reset after the call.
        g<DocumentContext>().posana = true;
        call("stcklist");
        g<DocumentContext>().posana = false;
    });
    add("aufmenu2", {"tzrech"}, [=] {
        mark2N();
        ids({"H1700", "H1001", "H1002", "H1703", "H1009", "H1010", "H1011", "H1012", "H1013", "H1014"});
        series(24);
        g<DocumentContext>().rahmtext1 = "Erfassung und Ausdruck von Teilzahlungsrechungen";
        call("tzrech");
        zuneu(area::FORD, area::VORDAT, 16);
    });
    add("aufmenu3", {"bv"}, [=] {
        mark2N();
        g<DocumentContext>().text1 = "Barverkauf ";
        // Applies to the call of "bv" alone. dalias lies in Network, outside what ActionValues
        // puts back, so it is reset before zuneu runs.
        g<Network>().dalias = "BV";
        call("bv");
        g<Network>().dalias = "";
        zuneu(area::FIKONST1, area::DOCUMENT, 19);
    });
    add("aufmenu4", {"aufbest"}, [=] {
        mark2N();
        ids({"H1800", "H1031", "H1032", "H1033", "H1034", "H1035", "H1036", "H1037", "H1038", "H1039"});
        series();
        g<DocumentContext>().vwnr[0] = "H19-00";
        g<DocumentContext>().text1 = "Auf.bestätigung ";
        kind("M");
        g<DocumentContext>().rahmtext1 = "Erfassung und Ausdruck von Auftragsbestätigungen";
        call("aufbest");
        zuneu(area::FORD);
    });
    // Entered without add(), because which function is needed depends on istest. The body and the
    // `ready` test both read istest when they run and must choose the same name, or the item would
    // be offered for a function it does not call.
    d.push_back({"aufmenu5", {}, [=] {
                     mark2N();
                     g<DocumentContext>().vormbestell = false;
                     g<DocumentContext>().text1 = "Bestellung ";
                     g<DocumentContext>().rahmtext1 = "Erfassung und Ausdruck von Bestellungen";
                     if (g<FrameState>().istest) {
                         call("bestell3n");
                     } else {
                         // Set for bestell3 only; bestell3n runs with the bvor it finds.
                         // ActionValues puts back bvor and vormbestell afterwards.
                         g<DocumentContext>().bvor = true;
                         call("bestell3");
                     }
                     zuneu(area::FORD);
                 },
                 [] { return available(g<FrameState>().istest ? "bestell3n" : "bestell3"); }});

    // "~Ausdrucke" and "~Hauptauswahl Formulare"
    auto printout = [&](std::string name, std::string fn, const char* rahmtext, const char* vor,
                        std::vector<int> close) {
        // fn is copied, not moved, since both the `needs` list and the routine keep it. A null
        // rahmtext or vor leaves that variable alone: ausmenu4 sets vor to "R", keeps rahmtext1,
        // calls "rechnung" and then runs zuneu for FORD and for 16, in that order.
        add(std::move(name), {fn}, [=] {
            mark2N();
            if (rahmtext) g<DocumentContext>().rahmtext1 = rahmtext;
            if (vor) g<DocumentContext>().vor = vor;
            call(fn);
            for (int a : close) zuneu(a);
        });
    };
    printout("ausmenu1", "angebot", "Ausdruck eines Angebots", nullptr, {16});
    printout("ausmenu2", "aufbest", "Ausdruck einer Auftragsbestätigung", nullptr, {16});
    printout("ausmenu3", "lv", nullptr, nullptr, {16});
    printout("ausmenu4", "rechnung", nullptr, "R", {area::FORD, 16});
    printout("ausmenu5", "gut", nullptr, nullptr, {16});
    printout("ausmenu6", "vorgang", nullptr, nullptr, {16});
    add("ausmenu7", {"stcklist"}, [=] {
        mark2N();
        g<DocumentContext>().rahmtext1 = "Ausdruck einer Aufmaßliste für bestehende Angebote";
        // Set explicitly because aufmenu1 uses the same function with true.
        g<DocumentContext>().posana = false;
        call("stcklist");
        zuneu(16);
    });
    printout("ausmenu8", "aufmlist", nullptr, nullptr, {16});
    printout("ausmenu9", "bvumsatz", nullptr, nullptr, {});
    // `ready` follows istest as in aufmenu5, and matvor is set in the branch for "bestell" only.
    // The three bools and lieferer are put back at the end; mark2 is not touched here.
    d.push_back({"ausmenu10", {}, [] {
                     g<DocumentContext>().vormbestell = false;
                     g<DocumentContext>().bvor = false;
                     g<DocumentContext>().lieferer = "  ";
                     if (g<FrameState>().istest) {
                         call("bestelln");
                     } else {
                         g<DocumentContext>().matvor = true;
                         call("bestell");
                     }
                 },
                 [] { return available(g<FrameState>().istest ? "bestelln" : "bestell"); }});
    // The argument is part of the name: the whole text "liefer(0)" goes into `needs` and to
    // callAction alike.
    printout("ausmenu11", "liefer(0)", nullptr, "R", {});
    add("ausmenu12", {"rechueb"}, [] { call("rechueb"); });
    printout("ausmenu21", "aufdru2", nullptr, nullptr, {});
    printout("ausmenu41", "aufdru4", nullptr, nullptr, {});

    // Text and letter blocks
    auto blocks = [&](std::string name, std::string fn, const char* table, const char* word) {
        add(std::move(name), {fn}, [=] {
            // The same three functions serve both tables, and baudatei and w_text alone tell them
            // which one is meant: floskerf works with "FLOSKEL" and "Text" from flosmenu1, with
            // "BAUST" and "Brief" from flosmenu4. Both fields are put back at the end.
            g<DocumentContext>().baudatei = table;
            g<DocumentContext>().w_text = word;
            call(fn);
        });
    };
    blocks("flosmenu1", "floskerf", "FLOSKEL", "Text");
    blocks("flosmenu2", "floskdru", "FLOSKEL", "Text");
    blocks("flosmenu3", "floskdel", "FLOSKEL", "Text");
    blocks("flosmenu4", "floskerf", "BAUST", "Brief");
    blocks("flosmenu5", "floskdru", "BAUST", "Brief");
    blocks("flosmenu6", "floskdel", "BAUST", "Brief");
    return d;
}

// The list is built at the first call and kept unchanged to the end of the program, so references
// to it and its entries stay valid.
const std::vector<Dispatcher>& dispatchers() {
    static const std::vector<Dispatcher> all = makeDispatchers();
    return all;
}

}  // namespace

// Wraps each routine so that an action started from the table gets the same ActionValues scope as
// one started by dispatch. The wrapper holds its own copy of the body.
void registerDispatchers(ActionTable& table) {
    for (const auto& d : dispatchers()) {
        auto run = [body = d.body] {
            ActionValues scope;
            body();
        };
        // An empty std::function counts as false, so entries made with add() take the second way
        // and are registered with their list of needed functions.
        if (d.ready) registerAction(table, d.name, run, d.ready);
        else registerAction(table, d.name, run, d.needs);
    }
}

// The names come in the order in which makeDispatchers enters them, spelt as there; the list is
// made once and the reference stays valid.
const std::vector<std::string>& dispatcherNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& d : dispatchers()) n.push_back(d.name);
        return n;
    }();
    return names;
}

// Runs the first entry whose name matches without regard to case, so "VORMENU2" finds vormenu2.
// Neither `needs` nor `ready` is asked here; a caller who cares must check before. True means that
// the name was found and its routine ran, not that the work succeeded: anmenu7 without a minute
// rate gives true as well. An unknown name gives false and changes nothing.
bool dispatch(std::string_view name) {
    for (const auto& d : dispatchers()) {
        if (xb::lower(d.name) != xb::lower(name)) continue;
        ActionValues scope;
        d.body();
        return true;
    }
    return false;
}

void u_menues() {}

}  // namespace veq
