// The option checks of the printout dialogs and the address fields of the header.
#include "print/printoptions.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/areas.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "xb/text.h"

namespace veq {

PrintoutState& printoutState() {
    static PrintoutState s;
    return s;
}

namespace {

bool refuse(bool mitbildex, const std::string& text) {
    Globals& G = g();
    G.msg1 = text + "   ";
    if (mitbildex) nbox(G.wz, G.wnr, 1, {G.msg1});
    return false;
}

// One of the letters of `allowed`: a single character, as the dialogs' pictures give it.
bool oneOf(const std::string& value, std::string_view allowed) {
    return value.size() == 1 && allowed.find(value[0]) != std::string_view::npos;
}

void putText(dbf::WorkArea& a, std::string_view field, const std::string& value) {
    if (a.hasField(field)) a.fieldPut(field, xb::Value(value));
}

const dbf::WorkArea& customer() { return dbf::workspace().area(area::PERSDAT); }

std::string customerField(std::string_view field) {
    const dbf::WorkArea& k = customer();
    return k.used() && !k.eof() && k.hasField(field) ? fieldText(k, field) : std::string();
}

}  // namespace

bool mitbildwahl(bool mitbildex) {
    Globals& G = g();
    if (!oneOf(G.mitbild, "JNP")) return refuse(mitbildex, "Keine gültige Eingabe - nur J/N/P möglich");
    if (G.mitbild == "P") {
        G.drucker1 = G.drucker2 = "PDF";
    } else {
        G.drucker1 = G.drucker1r;
        G.drucker2 = printoutState().drucker2r;
    }
    printoutState().kopfbildmeldung = std::string(25, ' ');
    return true;
}

bool schachtwahl(bool mitbildex) {
    Globals& G = g();
    if (!oneOf(G.schacht, "1JDKNP")) return refuse(mitbildex, "Keine gültige Eingabe - nur 1/D/J/K/N/P möglich");
    G.drucker1 = G.schacht == "P" ? std::string("PDF") : G.drucker1r;
    return true;
}

bool istkopfbild() {
    dbf::WorkArea& h = dbf::workspace().select(area::PRINT_HEADER);
    const std::string m = xb::upper(g().mitbild);
    if (h.used() && h.hasField("KOPFBILD")) h.fieldPut("KOPFBILD", xb::Value(m == "J" || m == "P"));
    return true;
}

bool adrextend() {
    dbf::WorkArea& h = dbf::workspace().area(area::PRINT_HEADER);
    if (!h.used()) return true;
    putText(h, "IKZ", customerField("IKZ"));
    if (h.hasField("NAME4")) {
        putText(h, "NAME4", customerField("ADR4"));
        putText(h, "NAME5", customerField("ADR5"));
    }
    return true;
}

bool ganzortpaste() {
    dbf::WorkArea& h = dbf::workspace().area(area::PRINT_HEADER);
    if (!h.used() || !h.hasField("GANZORT")) return true;
    const PrintoutState& s = printoutState();
    const std::string kfz = xb::alltrim(customerField("KFZ"));
    const std::string ort = fieldText(h, "ORT"), teilort = fieldText(h, "TEILORT");
    std::string ganzort;
    if (xb::alltrim(customerField("TEILORT")).empty()) ganzort = ort;
    else if (!kfz.empty()) ganzort = kfz + "-" + teilort;
    else if (!s.ganzortStadt.empty() && xb::alltrim(ort) == s.ganzortStadt) ganzort = s.ganzortKfz + teilort;
    else ganzort = xb::alltrim(ort) + "-" + customerField("TEILORT");
    h.fieldPut("GANZORT", xb::Value(ganzort));
    return true;
}

}  // namespace veq
