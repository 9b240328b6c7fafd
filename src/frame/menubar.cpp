#include "frame/menubar.h"

#include <functional>
#include <initializer_list>

#include "frame/disable.h"
#include "frame/menuframe.h"
#include "frame/programm.h"
#include "frame/veqmenu.h"
#include "os/filetools.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "xb/text.h"

namespace veq {

namespace {

struct Item {
    std::string_view caption;
    std::string_view function;
};
using Items = std::initializer_list<Item>;

class Builder {
public:
    Builder(ui::MainWindow& w, MenuBar& bar) : w_(w), bar_(bar) {}

    // A top menu, empty; its id is the name of its variable.
    std::string top(std::string_view var, std::string_view caption) {
        w_.addMenu(std::string(var), std::string(caption));
        counts_[std::string(var)] = 0;
        return std::string(var);
    }
    // A submenu entry of `parent`, filled with `items`.
    std::string sub(const std::string& parent, std::string_view caption, Items items = {}) {
        const std::string id = nextId(parent);
        w_.addItem(parent, id, std::string(caption));
        counts_[id] = 0;
        for (const auto& it : items) item(id, it.caption, it.function);
        return id;
    }
    std::string item(const std::string& parent, std::string_view caption, std::string_view function,
                     ItemKind kind = ItemKind::Framed, int position = 0) {
        const std::string id = nextId(parent);
        w_.addItem(parent, id, std::string(caption));
        bar_.entries[id] = MenuEntry{std::string(caption), std::string(function), kind, position};
        const std::string fn(function);
        switch (kind) {
        case ItemKind::Framed:
            if (available(fn)) w_.registerAction(id, [fn] { runFramed(fn, [fn] { callAction(fn); }); });
            break;
        case ItemKind::Program:
            w_.registerAction(id, [position] {
                dummy();
                progstart(position);
                dummy();
            });
            break;
        case ItemKind::End:
            w_.registerAction(id, [] { ende(); });
            break;
        }
        return id;
    }
    void items(const std::string& parent, Items list) {
        for (const auto& it : list) item(parent, it.caption, it.function);
    }

private:
    std::string nextId(const std::string& parent) { return parent + "." + std::to_string(++counts_[parent]); }

    ui::MainWindow& w_;
    MenuBar& bar_;
    std::map<std::string, int> counts_;
};

void buildStamm(Builder& b, MenuBar& bar) {
    const std::string m = bar.mnStamm = b.top("mnStamm", "~Stammdaten");
    b.sub(m, "~Artikel",
          {{"~Artikelerfassung/ Korrektur", "artierf"},
           {"~Selektierter Art.-Ausdruck", "artlist"},
           {"~Löschungen Artikel", "artdel"},
           {"~Herausnahme Liefersortiment", "lartdel"},
           {"~Preisliste Artikel", "artvklst"},
           {"~Erstellung/Korrektur Langtext", "lterf"},
           {"~Dimensionslangtext löschen", "ltextdel"},
           {"~Übersicht Artikeldatei", "artlilst"},
           {"~Bestandsliste Lagerartikel", "lagerlst"},
           {"L~ohnartikelliste", "lartlist"}});
    b.sub(m, "~Gruppenartikel",
          {{"~Korrektur/Erfassung Gruppenartikel", "grarterf"},
           {"~Ausdruck Gruppenartikel", "gruplist"},
           {"~Löschungen Gruppenartikel", "grupdel"}});
    b.sub(m, "~Warengruppen",
          {{"~Korrektur/Erfassung Warengruppen", "wgerf"},
           {"~Ausdruck Warengruppen", "wgdru"},
           {"~Löschungen Warengruppen", "wgdel"}});
    b.sub(m, "~Rabatt/ Kalkulationsgruppen",
          {{"~Korrektur/ Erfassung von Rabatt-/ Kalk.-Gruppen", "rgerf"},
           {"~Ausdruck von Rabatt-/ Kalk.-Gruppen", "rgdru"},
           {"~Löschungen von Rabatt-/ Kalk.-Gruppen", "rgdel"},
           {"~Änderung Kalkulationsfaktor", "kfaktkor"},
           {"~Neuberechnung Nettopreise", "preisrab"},
           {"Rabattgruppen aus ~Artikeldatei ermitteln", "rgerm"}});
    b.sub(m, "~Firmenkonstanten",
          {{"~Laufende Nummern und Faktoren", "fikoerf"},
           {"~Angebot/ AB/ LVZ - Formular", "anfikon"},
           {"~Rechnung/ Gutschrift - Formular", "rechfiko"},
           {"~Barverkauf - Formular", "bvfikon"},
           {"~Materialbestellung Formular", "bestfiko"},
           {"~Schalterstellungen", "fikosch"},
           {"~Unternehmensdaten", "adrfiko"},
           {"~Fenster Bildschirm", "hfarbsele"},
           {"~Texte für Ausdrucke", "maskerf"},
           {"~Pfade ", "pfaderf"}});
    b.sub(m, "~Kundenstammdaten",
          {{"~Korrektur/Erfassung Kunden", "pdaterfneu"},
           {"~Ausdruck Kundenstammdaten", "perslist"},
           {"~Löschungen Kundenstammdaten", "persdel"},
           {"~Verzeichnis Kunden", "verzanlage"},
           {"~PLZ-Verzeichnis", "plz"},
           {"~Datenschutz-Informationsblatt", "dsgvo"}});
    b.sub(m, "~Liefererstammdaten",
          {{"~Korrektur/Erfassung Lieferer", "ldaterf"},
           {"~Ausdruck Liefererstammdaten", "lieflist"},
           {"~Löschungen Liefererstammdaten", "liefdel"}});
    b.sub(m, "~Stammdaten Auftrag",
          {{"~Korrektur/Erfassung Auftragsstamm", "vdaterf9"},
           {"~Ausdruck Auftragsstammdaten", "vdatlist"},
           {"~Löschungen Auftragsstammdaten", "vdatdel"},
           {"~Reorganisation Auftragsstamm", "vdaterf2"}});
    b.sub(m, "~Textbausteine  ",
          {{"~Korrektur / Erfassung Textbausteine", "flosmenu1"},
           {"~Ausdruck Textbausteine", "flosmenu2"},
           {"~Löschungen Textbausteine", "flosmenu3"}});
    b.sub(m, "~Druckerstammdaten",
          {{"~Korrektur / Erfassung Drucker", "PRINTERF"},
           {"~Löschungen Druckerstamm", "printdel"},
           {"~Druckerkonstanten", "fikodrck"}});
    if (g<FrameState>().istest4) {
        b.sub(m, "Dr~uck Stammdaten (Kurzfassung)",
              {{"~Gesamtausdruck Artikelliste", "dummyproc"},
               {"~Warengruppen", "dummyproc"},
               {"~Rabattgruppen", "dummyproc"},
               {"~Kalkulationsgruppen", "dummyproc"},
               {"~Stammdaten Kunden", "dummyproc"},
               {"~Liefererstammdaten", "dummyproc"},
               {"~Auftragsstammdaten", "dummyproc"}});
    }
    b.sub(m, "F~ormularstammdaten",
          {{"~Korrektur/Erfassung Formulare", "formerf"},
           {"~Ausdruck Formularstammdaten", "formlist"},
           {"~Löschungen Formularstammdaten", "formdel"}});
    if (os::isFile(xb::alltrim(g<Folders>().faktpfad) + "DEBKR.DBF")) {
        b.sub(m, "Deb~itorenkontenrahmen",
              {{"~Erfassung Debitorenkonten ", "deberf"},
               {"~Löschung Debitorenkonten ", "debdel"},
               {"~Druck Debitorenkonten ", "debdru"}});
    }
    if (g<FrameState>().istest) {
        b.sub(m, "~Materialbestellung",
              {{"~Bestellarchiv aktaualisieren", "dummy"},
               {"~Ausdruck Formularstammdaten", "dummy"},
               {"~Löschungen Jahrgänge", "dummy"},
               {"~Suche Bestellartikel", "dummy"}});
    }
}

void buildBearbeitung(Builder& b, MenuBar& bar) {
    const bool istest = g<FrameState>().istest;
    const std::string m = bar.mnBearbeiten = b.top("mnBearbeiten", "~Bearbeitung");
    const std::string v = b.sub(m, "~Vorgangsbearbeitung",
                                {{"~Bearbeitung bestehender Vorgänge", "vorsuchv"},
                                 {"~Nummerierung Positionen", "vormenu2"},
                                 {"~Analyse (Deckungsbeitrag)", "vormenu3"},
                                 {"~Wieder-/ Neuanlage Vorgang", "vormenu4"},
                                 {"~Preis- und Lohnaktualisierung aus Artikelstammdaten", "vormenu5"},
                                 {"~Minutenaktualisierung aus Stammdaten", "vormenu8"},
                                 {"~Löschung Positionsnummern", "vormenu6"},
                                 {"~Übernahme aus anderen Aufträgen", "vormenu7"}});
    if (istest) b.item(v, "Materialliste aus ~Vorgang", "bestellv");
    const std::string a = b.sub(m, "~Angebotsbearbeitung",
                                {{"~Bearbeiten bestehendes Angebot", "vorsucha"},
                                 {"~Kopieren aus Vorgangsdatei", "anmenu2"},
                                 {"~Nummerierung Positionen", "anmenu3"},
                                 {"~Analyse Deckungsbeitrag", "anmenu4"},
                                 {"~Preis- und Lohnaktualisierung aus Artikelstammdaten", "anmenu5"},
                                 {"~Minutenaktualisierung aus Stammdaten", "anmenu18"},
                                 {"~Löschung Positionsnummern", "anmenu6"},
                                 {"~Übernahme aus anderen Aufträgen", "anmenu7"},
                                 {"~Wieder-/ Neuanlage Angebot", "anmenu8"}});
    if (istest) b.item(a, "~Materialliste aus Angebot", "bestella");
    b.item(m, "~Bestätigung des Auftrags", "aufmenu4");
    b.sub(m, "~Leistungsverzeichnis",
          {{"~Bearbeiten bestehendes LV ", "vorsuchl"},
           {"~Kopieren aus Auftragsdatei", "lvmenu1"},
           {"~Nummerierung Positionen", "lvmenu6"},
           {"~Löschung Positionsnummern", "lvmenu3"},
           {"~Wieder-/ Neuanlage LV ", "lvmenu2"}});
    b.sub(m, "~Rechnungserstellung",
          {{"~Bearbeiten bestehende Rechnung", "vorsuchr"},
           {"~Kopieren aus Auftragsdatei", "rechmenu1"},
           {"~Nummerierung Positionen", "rechmenu3"},
           {"~Analyse Angebot/ Rechnungsvergleich", "rechmenu4"},
           {"~Rechnungsanalyse", "rechmenu5"},
           {"~Preis- und Lohnaktualisierung aus Artikelstammdaten", "rechmenu6"},
           {"~Löschung Positionsnummern", "rechmenu7"},
           {"~Übernahme aus anderen Aufträgen", "rechmenu8"},
           {"~Wieder-/ Neuanlage Rechnung", "rechmenu9"},
           {"~Umsatzanzeige Ausgangsrechnung", "rechmenu10"},
           {"~Maße aus Aufmaßdatei einlesen", "rechmenu11"},
           {"~Teilzahlungen austragen", "tzrechdel"}});
    b.sub(m, "~Gutschrifterstellung",
          {{"~Bearbeiten bestehender Gutschrift", "vorsuchg"},
           {"~Kopieren aus Auftragsdatei", "gutmenu2"},
           {"~Nummerierung Positionen", "gutmenu3"},
           {"~Preis- und Lohnaktualisierung aus Artikelstammdaten", "gutmenu4"},
           {"~Löschung Positionsnummern", "gutmenu5"},
           {"~Wieder-/ Neuanlage Gutschrift", "gutmenu8"}});
    b.items(m, {{"~Sofortrechnung", "sorech"},
                {"~Direktverkauf (Barverkauf)", "aufmenu3"},
                {"~Teilzahlungsrechnung", "aufmenu2"},
                {"~Materialbestellung", "aufmenu5"}});
}

void buildAusdrucke(Builder& b, MenuBar& bar) {
    const std::string m = bar.mnAusdrucke = b.top("mnAusdrucke", "~Ausdrucke");
    b.items(m, {{"~Angebot", "ausmenu1"},
                {"Auftrags~bestätigung", "ausmenu2"},
                {"~Leistungsverzeichnis (LV)", "ausmenu3"},
                {"~Rechnung", "ausmenu4"},
                {"~Gutschrift", "ausmenu5"},
                {"~Vorgang", "ausmenu6"},
                {"~Stückliste leer (Aufmaß)", "ausmenu7"},
                {"~Fertige Aufmaßliste", "ausmenu8"},
                {"~Umsatz Barverkäufe", "ausmenu9"},
                {"~Materialbestellung", "ausmenu10"},
                {"L~ieferschein", "ausmenu11"},
                {"~Übersicht Forderungen/Umsatz", "ausmenu12"},
                {"~Druck Serienbriefe", "serbriefd"}});
    b.sub(m, "~Hauptauswahl Formulare",
          {{"Kunden~dienstformular (Kunde)", "ausmenu21"},
           {"Kundendienstformul~ar (Auftrag)", "ausmenu41"},
           {"~Übergabe Adressen an Officeprogramm", "aufdru35"},
           {"Einzel~mahnung", "emahnung"},
           {"K~ontoauszug", "kauszug"},
           {"~Rechnungsliste", "rnrliste"}});
}

void buildDienstprog(Builder& b, MenuBar& bar) {
    const std::string m = bar.mnDienstprog = b.top("mnDienstprog", "~Dienstprogramme");
    b.item(m, "~Reorganistaion Dateien", "reorg(.F.)");
    b.sub(m, "~Sicherungen/ Rücksicherungen",
          {{"~Auftragsdateien Sicherung", "aufsich"},
           {"~Stammdateien Sicherung", "stamacop"},
           {"~Rücksicherung Stammdateien", "rekopart"},
           {"~Lieferersicherung Artikeldatei", "wgartsic"},
           {"~Wiedereinlesen Lieferersicherung", "wgartkop"},
           {"~BV-Umsätze einbuchen ", "bvfakt"},
           {"Übergabe an ~DATEV", "datevaus"},
           {"Übergabe an DATEV-~Online", "datevonaus"},
           {"Übergabe an ~OPOS", "oposaus"}});
    b.sub(m, "Archi~vierung",
          {{"~Einlagerung in Archiv ", "ARCHIVERF"},
           {"~Suche im Archiv ", "archivsuche"},
           {"~Herausnahme aus Archiv ", "archivaus"},
           {"~Übergabe an Neuauftrag ", "archivneu"},
           {"~Kundenstamm im Archiv ", "archivpers"},
           {"~Aufträge im Archiv ", "archivauf"},
           {"A~uftragsstatistik ", "archivan"}});
    b.items(m, {{"~Löschen Auftragsdateien", "vordele"},
                {"~Notizzettel", "kanfrage"},
                {"~Übersicht Aufträge", "dirlist"},
                {"~Programminformation", "info"},
                {"~Import/ Export Aufträge", "IMPORT"},
                {"~Anwenderpasswort", "passwerf"},
                {"~Dateistruktur ändern", "dateineu"},
                {"Adressdaten~bank erstellen", "serbrief"}});
}

void buildUebernahme(Builder& b, MenuBar& bar) {
    const std::string m = bar.mnUebernahme = b.top("mnUebernahme", "~Übernahme");
    b.items(m, {{"~Datanorm einlesen", "d4tein1"},
                {kArbeitszeitenCaption, "minuten"},
                {"~Ausdruck Einlese - Protokoll", "datprot"}});
}

void buildProgramme(Builder& b, MenuBar& bar) {
    const int count = static_cast<int>(g<FrameState>().satznummer);
    if (count <= 0) return;
    const std::string m = bar.mnProg = b.top("mnProg", "~Programme");
    for (int k = 1; k <= count; ++k) {
        const std::string caption =
            static_cast<std::size_t>(k) <= g<FrameState>().programm.size() ? g<FrameState>().programm[static_cast<std::size_t>(k) - 1] : "~";
        b.item(m, caption, "progstart", ItemKind::Program, k);
    }
    b.items(m, {{"~Programmeditor", "progedit"}, {"Neu~igkeiten", "proginfo"}, {"~VEQ-Homepage", "veqinfo"}});
    // Exact comparison: trailing blanks do not count, a longer text does.
    if (xb::rtrim(xb::upper(g<FrameState>().kundenfirma)) == "T") b.item(m, "~Test", "frei");
}

void buildEnde(Builder& b, MenuBar& bar) {
    const std::string m = bar.mnEnde = b.top("mnEnde", "~Ende");
    b.item(m, "~Beenden", "ende", ItemKind::End);
}

}  // namespace

MenuBar& menuBar() {
    static MenuBar bar;
    return bar;
}

void erzeugeMenuSystem(ui::MainWindow& oMenubar) {
    MenuBar& bar = menuBar();
    bar = MenuBar{};
    Builder b(oMenubar, bar);
    buildStamm(b, bar);
    buildBearbeitung(b, bar);
    buildAusdrucke(b, bar);
    buildDienstprog(b, bar);
    buildUebernahme(b, bar);
    buildProgramme(b, bar);
    buildEnde(b, bar);
}

void rebuildMenuBar() {
    ui::MainWindow& w = mainWindow();
    const std::string title = w.title();
    const std::string status = w.status();
    const bool enabled = w.menusEnabled();
    w = ui::MainWindow{};
    w.setTitle(title);
    w.setStatus(status);
    if (!enabled) w.disableMenus();
    erzeugeMenuSystem(w);
}

}  // namespace veq
