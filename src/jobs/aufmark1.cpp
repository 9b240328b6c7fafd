/*
 * Rebuilds the document in work area 8 from the job list and fills its lines with measured
 * quantities. readIn first makes sure that the document, the job list and the measurement table
 * are there and that existing lines may be replaced; only then does it touch the document. Further
 * passes drop unmeasured lines, write the sums from massaddi2 and remove group heads without
 * members. Which measurements count depends on `massneu` and `lfdnrdf` in the shared state, which
 * the caller sets beforehand.
 */
#include "jobs/aufmark1.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "editor/aufmass.h"
#include "editor/vorerf1.h"
#include "jobs/documentbuild.h"
#include "jobs/jobdialogs.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "tables/neudat.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string helpId() { return g<DocumentContext>().vwnr[35] + std::string(5, ' '); }

// Reports the reason and leaves the document's area selected; the constant false lets callers
// return the call directly.
bool refuse(const std::string& line) {
    nbox(g<Messages>().wz, helpId(), 1, {line});
    selectArea(area::DOCUMENT);
    return false;
}

bool isArticle(const std::string& artsch) {
    dbf::WorkArea& artikel = dbf::workspace().area(area::ARTIKEL);
    // A line with a blank ARTSCH is no article, and without an open article table no line is one.
    // The quantity pass deletes articles only, so such lines survive it.
    if (!artikel.used() || xb::alltrim(artsch).empty()) return false;
    artikel.setOrder(1);
    return artikel.seek(xb::Value(artsch));
}

// The job's measurement table in work area 27: opened, or made empty for a job that has
// none. False, after a message, when an existing table cannot be had.
bool measurementTable(bool numbered) {
    DocumentContext& doc = g<DocumentContext>();
    amassex();
    if (dbf::workspace().used(area::MEASUREMENT)) return true;
    const std::string masspfad = g<Folders>().masspfad;
    const std::string file = doc.mvor + ".DBF";
    // The file exists although its area is still empty, so it could not be opened. Stopping here
    // keeps neudat from creating a new table in place of existing measurements.
    if (os::isFile(netpath(doc.mvor, masspfad) + ".DBF"))
        return refuse("Die Aufmaßdatei " + file + " ist nicht zu öffnen");
    selectArea(area::MEASUREMENT);
    // Both index keys begin with APOS, which massaddi2 needs to find the lines of a position in
    // one run.
    neudat(doc.mvor, masspfad, numbered ? "APOS+LFDNR+NR" : "APOS+NR", "MSATZAUF");
    aufmass().alfdnrdf = "01";
    if (!os::isFile(netpath(doc.mvor, masspfad) + ".DBF") || !dbf::workspace().used(area::MEASUREMENT))
        return refuse("Fehler bei der Dateierstellung " + file + "   ");
    return true;
}

// Asks before a document that has lines is replaced.
bool replaceAllowed(dbf::WorkArea& target) {
    target.goTop();
    if (target.eof()) return true;
    std::string antwort = "N";
    g<DialogState>().wnr = helpId();
    const std::string name = xb::upper(target.alias());
    return askJN({"Der Vorgang " + name + " enthält bereits Zeilen,", "die durch den Auftrag ersetzt werden.",
                  "Sollen die Zeilen ersetzt werden J/N"},
                 antwort, g<DialogState>().titelzeile) &&
           !g<DialogState>().esca && antwort == "J";
}

bool readIn(bool byNumber) {
    DocumentContext& doc = g<DocumentContext>();
    Session& s = g<Session>();
    dbf::Workspace& ws = dbf::workspace();
    ReadIn r;
    const std::string job = dokumentname("", s.nummerdf);
    doc.mvor = "M" + job;
    const std::string nvor = "V" + job;

    dbf::WorkArea& target = ws.select(area::DOCUMENT);
    if (!target.used()) return refuse("Kein Dokument des Auftrags " + job + " geöffnet");
    const std::string source = g<Folders>().vorpfad + nvor;
    if (!os::isFile(netpath(nvor, g<Folders>().vorpfad) + ".DBF"))
        return refuse("Die Vorgangsdatei " + nvor + ".DBF existiert nicht");
    if (!measurementTable(byNumber && g<Network>().massneu)) return false;
    // The last step that can refuse before the document is rebuilt. A new, empty measurement table
    // may already exist by then.
    if (!replaceAllowed(ws.select(area::DOCUMENT))) return false;

    // The target's folder and name, as the document opener left them.
    const std::string folder = g<Session>().uverz;
    const std::string stem = xb::upper(ws.area(area::DOCUMENT).alias());
    if (!buildDocument(folder, stem, source, helpId())) return false;
    dbf::WorkArea& doc8 = ws.select(area::DOCUMENT);
    const bool onlyMeasured = xb::alltrim(doc.mark2) == "J";
    if (onlyMeasured) {
        for (doc8.goTop(); !doc8.eof(); doc8.skip()) {
            const std::string m = xb::rtrim(fieldText(doc8, "M"));
            if (m != "A" && m != "X") doc8.deleteRecord();
        }
        doc8.pack();
    }
    // Carries the state of the latest group head from line to line, so the lines must be passed in
    // document order.
    r.gruppmass = "N";
    for (doc8.goTop(); !doc8.eof(); doc8.skip()) {
        // Makes a left-aligned key of six characters, as 12 gives "12" and four blanks; massaddi2
        // compares it with the APOS text in full length.
        r.aposstr = xb::padr(xb::alltrim(xb::str(fieldNumber(doc8, "APOS"), 6, 0)), 6);
        massaddi2(r);
        const std::string ga = xb::rtrim(fieldText(doc8, "GA"));
        if (onlyMeasured && !r.massda) {
            if (ga == "G") r.gruppmass = "N";
            // An article without measurements stays only as a member ("J") of a measured group.
            // Under an unmeasured head, or outside a group, it is deleted.
            if (isArticle(fieldText(doc8, "ARTSCH")) && (r.gruppmass == "N" || ga != "J")) doc8.deleteRecord();
        } else if (onlyMeasured) {
            if (ga == "G") r.gruppmass = "J";
            if (byNumber) doc8.fieldPut("MENGE", xb::Value(r.asumme, 2));
        } else if (r.massda) {
            doc8.fieldPut("MENGE", xb::Value(r.asumme, 2));
        }
        ws.select(area::DOCUMENT);
        // Also catches positions measured only under another number: with `lfdnrdf` "01" and lines
        // only for "02", `massda` is true but the sum is 0, so the article goes.
        if (byNumber && !doc8.deleted() && fieldNumber(doc8, "MENGE") == 0 && isArticle(fieldText(doc8, "ARTSCH")))
            doc8.deleteRecord();
    }
    // A group head stays only with a member line after it.
    for (doc8.goTop(); !doc8.eof();) {
        if (xb::rtrim(fieldText(doc8, "GA")) != "G") {
            doc8.skip();
            continue;
        }
        const std::uint32_t head = static_cast<std::uint32_t>(doc8.recno());
        doc8.skip();
        // Only the line directly after the head is looked at.
        const bool member = !doc8.eof() && xb::rtrim(fieldText(doc8, "GA")) == "J";
        if (!member) {
            // The following line is noted before going back to delete the head, and the loop
            // resumes there, since that line may be a head itself. At the end of the table there
            // is nothing to return to.
            const std::uint32_t next = static_cast<std::uint32_t>(doc8.recno());
            const bool atEnd = doc8.eof();
            doc8.goTo(head);
            doc8.deleteRecord();
            if (atEnd) break;
            doc8.goTo(next);
        }
    }
    // Packing waits until the loop is done, because it renumbers the records that `head` and
    // `next` refer to.
    doc8.pack();
    doc8.goTop();
    return true;
}

}  // namespace

bool massaddi2(ReadIn& r) {
    dbf::Workspace& ws = dbf::workspace();
    // Reset for each position; without measurement lines, or without an open table, the result
    // stays 0 and false.
    r.massda = false;
    r.asumme = 0;
    dbf::WorkArea& m = ws.select(area::MEASUREMENT);
    if (m.used()) {
        const bool numbered = g<Network>().massneu;
        const std::string lfdnr = xb::rtrim(g<JobContext>().lfdnrdf);
        // If the position has no lines, the soft seek stops on a later one or at the end, and the
        // loop does not run.
        for (m.seek(xb::Value(r.aposstr), true); !m.eof() && fieldText(m, "APOS") == r.aposstr; m.skip()) {
            if (!numbered || xb::rtrim(fieldText(m, "LFDNR")) == lfdnr) r.asumme += fieldNumber(m, "MENGE");
            r.massda = true;
        }
    }
    ws.select(area::DOCUMENT);
    return true;
}

// massaddi2 goes by `massneu`, not by this argument, so aufmark1 sums all numbers only while
// `massneu` is off; auflese chooses between the two by that flag.
bool aufmark1() { return readIn(false); }
bool aaufmark1() { return readIn(true); }

}  // namespace veq
