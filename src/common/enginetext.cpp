/*
 * Turns the engine's English error lines into German and tells which English reasons mean a
 * damaged file. germanEngineText hands a line to uebersetzt, which takes the first pattern of
 * muster() found in it and lets einsetzen build the German text. Quoted parts and the rest of the
 * line go through uebersetzt again, so nested causes are translated too, down to those of the
 * operating system. The list in muster() is shared by all calls and made at first use.
 * isFileDamage reads the English reason, so it has to be asked before the translation.
 */
#include "common/enginetext.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <regex>
#include <utility>
#include <vector>

namespace veq {

namespace {

// English pattern of the engine ("{}" for what it quotes) and the German text ("{1}",
// "{2}" … for the quoted parts in their order; a part it leaves out goes only to the log).
struct Grund {
    // Searched anywhere in a line, not just at its start. Outside "{}" every character has to
    // match, capitals included.
    const char* englisch;
    // The numbers count the "{}" of `englisch` from the left, so adding or moving one there means
    // renumbering here. einsetzen reads a single digit, which limits the German text to the first
    // nine parts.
    const char* deutsch;
};

// The grouping has no effect on the search: muster() sorts by the length of the English text, and
// the order here decides only between reasons of equal length. A reason may lie inside another, as
// "file not found" does in "index file not found"; the sorting settles that. The general "damaged
// index: {}" takes what the longer index reasons do not match. isFileDamage repeats the beginnings
// of several of these texts, so a new wording has to be carried over there.
constexpr Grund kGruende[] = {
    // Tables: header, fields, records
    {"the table header is truncated or its length is wrong", "der Tabellenkopf ist abgeschnitten oder seine Länge stimmt nicht"},
    {"the table header is truncated", "der Tabellenkopf ist abgeschnitten"},
    {"the record length in the header is wrong", "die Satzlänge im Tabellenkopf stimmt nicht"},
    {"the table has no field descriptors", "die Tabelle hat keine Feldbeschreibungen"},
    {"the field descriptors don't add up to the record length ({} against {})",
     "die Feldbeschreibungen ergeben nicht die Satzlänge ({1} statt {2})"},
    {"the header counts {} records but the file holds {}", "der Tabellenkopf zählt {1} Sätze, die Datei enthält {2}"},
    {"not a dBASE III table (version byte {})", "keine dBASE-III-Tabelle (Versionsbyte {1})"},
    {"not a structure-extended table", "keine Strukturtabelle"},
    {"field descriptor {} is damaged or of an unsupported type",
     "die Feldbeschreibung {1} ist beschädigt oder von einem unbekannten Typ"},
    {"the name of field {} holds control characters", "der Name des Felds {1} enthält Steuerzeichen"},
    {"field name \"{}\" holds an invalid character", "der Feldname \"{1}\" enthält ein ungültiges Zeichen"},
    {"field name \"{}\" must have 1 to 10 characters", "der Feldname \"{1}\" muss 1 bis 10 Zeichen haben"},
    {"field {} appears twice", "das Feld {1} steht zweimal in der Tabelle"},
    {"field {} has the unknown type \"{}\"", "das Feld {1} hat den unbekannten Typ \"{2}\""},
    {"field {} has {} decimals in a width of {}", "das Feld {1} hat {2} Nachkommastellen bei einer Breite von {3}"},
    {"field {} of type {} can't be {},{}", "das Feld {1} vom Typ {2} kann nicht {3},{4} groß sein"},
    {"a table needs at least one field", "eine Tabelle braucht mindestens ein Feld"},
    {"the table would have {} fields, more than the 1,024 a table can have",
     "die Tabelle hätte {1} Felder, mehr als die 1.024, die eine Tabelle haben kann"},
    {"the table's records would be {} bytes long, longer than the 65,535 bytes a record can be",
     "die Sätze der Tabelle wären {1} Bytes lang, länger als die 65.535 Bytes, die ein Satz haben kann"},
    {"record {} doesn't exist", "den Satz {1} gibt es nicht"},
    {"record {} is cut off", "der Satz {1} ist abgeschnitten"},
    {"record {} is {} without a lock", "der Satz {1} wurde ohne Sperre geändert"},
    {"no record {} to rewrite", "den Satz {1} gibt es nicht zum Zurückschreiben"},
    {"no current record to write (end of file)", "kein Satz zum Schreiben (Dateiende)"},
    {"a record of {} bytes can't be appended to records of {}",
     "ein Satz von {1} Bytes passt nicht zu den Sätzen von {2} Bytes"},
    {"no field at position {}", "kein Feld an Stelle {1}"},
    {"no field {} in {}", "kein Feld {1} in {2}"},
    {"type mismatch: {} of type {} can't take a value of type {}",
     "falscher Typ: {1} vom Typ {2} nimmt keinen Wert vom Typ {3} an"},
    {"the number {} doesn't fit {} (N{}.{})", "die Zahl {1} passt nicht in {2} (N{3}.{4})"},
    {"unexpected end of file", "unerwartetes Dateiende"},
    {"the table is open read-only", "die Tabelle ist nur zum Lesen geöffnet"},
    {"table file not found", "die Tabellendatei fehlt"},
    // The limits of the formats
    {"the table would grow past the 2 GB other dBASE programs read",
     "die Tabelle würde über die 2 GB hinaus wachsen, die andere dBASE-Programme lesen"},
    {"the table would hold more than the 4,294,967,294 records a table can hold",
     "die Tabelle hätte mehr als die 4.294.967.294 Sätze, die eine Tabelle fassen kann"},
    {"the new record's number is locked: the record was not written",
     "die Nummer des neuen Satzes ist gesperrt: der Satz wurde nicht geschrieben"},
    {"cannot create the table file", "die Tabellendatei kann nicht angelegt werden"},
    // Memo files
    {"memo file header is truncated", "der Kopf der Memodatei ist abgeschnitten"},
    {"memo block {} lies beyond the memo file", "der Memoblock {1} liegt hinter dem Ende der Memodatei"},
    {"the memo of field {} in record {} lies beyond the memo file",
     "der Memotext des Felds {1} im Satz {2} liegt hinter dem Ende der Memodatei"},
    {"the memo pointer of field {} is damaged", "der Memoverweis des Felds {1} ist beschädigt"},
    {"the memo file {} is missing", "die Memodatei {1} fehlt"},
    {"the memo file is not open", "die Memodatei ist nicht geöffnet"},
    {"the memo file of {} would grow past the 2 TB its block numbers reach",
     "die Memodatei von {1} würde über die 2 TB hinaus wachsen, die ihre Blocknummern erreichen"},
    {"cannot create memo file", "die Memodatei kann nicht angelegt werden"},
    // Indexes
    {"damaged index: a key points to record {}, past the {} records of the table",
     "der Index ist beschädigt: ein Schlüssel zeigt auf Satz {1}, die Tabelle hat nur {2}"},
    {"damaged index: the key of record {} is not the one the index holds for it",
     "der Index gehört nicht zu dieser Tabelle: der Satz {1} hat einen anderen Schlüssel, als der Index ihm gibt"},
    {"damaged index: record {} is not in the index under its key",
     "der Index gehört nicht zu dieser Tabelle: der Satz {1} fehlt darin unter seinem Schlüssel"},
    {"damaged index: record {} has two entries", "der Index ist beschädigt: der Satz {1} steht zweimal darin"},
    {"damaged index: {} keys for {} records", "der Index ist beschädigt: er hat {1} Schlüssel für {2} Sätze"},
    {"damaged index: {}", "der Index ist beschädigt"},
    {"not an NTX index (signature {})", "kein NTX-Index (Kennung {1})"},
    {"index file not found", "die Indexdatei fehlt"},
    {"index opened read-only", "der Index ist nur zum Lesen geöffnet"},
    {"index file full (4 GB)", "die Indexdatei ist voll (4 GB)"},
    {"the index would grow past the 4 GB its page offsets reach",
     "der Index würde über die 4 GB hinaus wachsen, die seine Seitenadressen erreichen"},
    {"the index of {} would grow past the 4 GB its page offsets reach",
     "der Index von {1} würde über die 4 GB hinaus wachsen, die seine Seitenadressen erreichen"},
    {"key expression empty or too long", "der Schlüsselausdruck ist leer oder zu lang"},
    {"key width {} (1 to {} allowed)", "Schlüsselbreite {1} (erlaubt sind 1 bis {2})"},
    {"the key \"{}\" is {} wide (1 to 250 allowed)", "der Schlüssel \"{1}\" ist {2} breit (erlaubt sind 1 bis 250)"},
    {"keys of another width than the index's", "Schlüssel einer anderen Breite als der des Index"},
    {"the key expression \"{}\" doesn't compile over {}: {}",
     "der Schlüsselausdruck \"{1}\" ist über {2} nicht auswertbar: {3}"},
    {"the key expression \"{}\" fails: {}", "der Schlüsselausdruck \"{1}\" schlägt fehl: {2}"},
    {"the key expression \"{}\" gives {}", "der Schlüsselausdruck \"{1}\" ergibt {2}"},
    {"a value of type {} can't be an index key", "ein Wert vom Typ {1} kann kein Indexschlüssel sein"},
    {"record number 0 can't be indexed", "Satznummer 0 kann nicht in den Index"},
    {"cannot create the new index: {}", "der neue Index kann nicht angelegt werden: {1}"},
    {"the index file is being replaced by another workstation", "die Indexdatei wird an einem anderen Arbeitsplatz ersetzt"},
    {"the index file is in use by another work area or workstation",
     "die Indexdatei wird in einem anderen Arbeitsbereich oder an einem anderen Arbeitsplatz benutzt"},
    {"there is no order {} in {}", "es gibt keine Sortierung {1} in {2}"},
    {"seek needs a controlling order in {}", "die Suche braucht eine Sortierung in {1}"},
    {"the number order {} is sought past the lookup of a number",
     "die Nummernsortierung {1} wurde an der Suche nach einer Nummer vorbei gesucht (ein Fehler des Programms)"},
    {"the field {} is written only through its gate",
     "das Feld {1} wurde an der Stelle vorbei geschrieben, die über es entscheidet (ein Fehler des Programms)"},
    {"the table is damaged: its guarded fields can't be compared with the file put in its place",
     "die Tabelle ist beschädigt: die Felder, über die eine Stelle des Programms entscheidet, sind mit der Datei an "
     "ihrer Stelle nicht zu vergleichen"},
    // Work areas
    {"no table is open in this work area", "in diesem Arbeitsbereich ist keine Tabelle geöffnet"},
    {"there is no work area {}", "es gibt keinen Arbeitsbereich {1}"},
    {"the alias {} is in use in work area {}", "der Name {1} ist schon im Arbeitsbereich {2} vergeben"},
    {"a work area can't relate to itself", "ein Arbeitsbereich kann nicht auf sich selbst verweisen"},
    {"a compiled expression refers to a field the area no longer has",
     "ein Ausdruck verweist auf ein Feld, das die Tabelle nicht mehr hat"},
    // Opening and locks
    {"in use exclusively by another workstation", "wird an einem anderen Arbeitsplatz exklusiv benutzt"},
    {"in use by another work area or workstation",
     "wird in einem anderen Arbeitsbereich oder an einem anderen Arbeitsplatz benutzt"},
    {"cannot be opened exclusive", "kann nicht exklusiv geöffnet werden"},
    {"can't be reopened: in use elsewhere", "kann nicht wieder geöffnet werden: anderswo in Gebrauch"},
    {"append refused: the table is locked by another workstation",
     "kein neuer Satz möglich: die Tabelle ist an einem anderen Arbeitsplatz gesperrt"},
    {"a structure change needs the table opened exclusive", "eine Strukturänderung braucht die Tabelle exklusiv"},
    {"reindex needs the table opened exclusive", "der Neuaufbau der Indizes braucht die Tabelle exklusiv"},
    {"{} needs the table opened exclusive", "diese Änderung braucht die Tabelle exklusiv"},
    {"file not found", "die Datei fehlt"},
    {"a file of that name exists", "eine Datei dieses Namens gibt es schon"},
    {"cannot create the file", "die Datei kann nicht angelegt werden"},
    // Work files
    {"a change of this work file failed after part of it was written: the work file must be made anew",
     "eine Änderung dieser Arbeitsdatei brach nach einem Teil ab: die Arbeitsdatei muss neu erstellt werden"},
    {"a change of this work file failed after part of it was written",
     "eine Änderung dieser Arbeitsdatei brach nach einem Teil ab"},
    {"the work file is in use", "die Arbeitsdatei ist in Gebrauch"},
    {"cannot lock the work file", "die Arbeitsdatei kann nicht gesperrt werden"},
    {"cannot create the work file {}", "die Arbeitsdatei {1} kann nicht angelegt werden"},
    // Changes and the journal
    {"the journal is damaged ({}): the table, its memo file and its indexes were left as they are",
     "das Änderungsprotokoll ist beschädigt: Tabelle, Memodatei und Indizes blieben, wie sie waren"},
    {"the journal was written by a later version of the program (format {}), which this one can't read: the table, "
     "its memo file and its indexes were left as they are; open the table with that version or a later one, which "
     "settles it",
     "das Änderungsprotokoll stammt von einer neueren Programmversion (Format {1}), die diese nicht lesen kann: "
     "Tabelle, Memodatei und Indizes blieben, wie sie waren; die Tabelle mit jener oder einer neueren Version öffnen, "
     "die es abschließt"},
    {"the file name is too long for the journal", "der Dateiname ist zu lang für das Änderungsprotokoll"},
    {"cannot open the journal: {}", "das Änderungsprotokoll kann nicht geöffnet werden: {1}"},
    {"is the journal of the table {}, not of this one: nothing was rolled back or written into it",
     "ist das Änderungsprotokoll der Tabelle {1}, nicht dieser: nichts wurde zurückgesetzt oder hineingeschrieben"},
    {"is the journal of a change made on another file at the table's name, not on this one: nothing was rolled back "
     "or written into it",
     "ist das Änderungsprotokoll einer Änderung an einer anderen Datei unter dem Namen der Tabelle, nicht an dieser: "
     "nichts wurde zurückgesetzt oder hineingeschrieben"},
    {"a write at offset {} without its original kept in the journal: refused",
     "ein Schreiben an Stelle {1}, dessen Original das Änderungsprotokoll nicht hält: abgelehnt"},
    {"a change that failed could not be taken back: the table must be closed and opened again, which takes it back",
     "eine gescheiterte Änderung ließ sich nicht zurücknehmen: die Tabelle wird beim nächsten Öffnen wiederhergestellt"},
    {"an interrupted change must be rolled back, which needs write access to the table",
     "eine unterbrochene Änderung muss zurückgenommen werden; dazu braucht es Schreibrecht auf die Tabelle"},
    {"a change group needs at least one table", "eine Änderungsgruppe braucht mindestens eine Tabelle"},
    {"a change group needs its tables open", "eine Änderungsgruppe braucht ihre Tabellen geöffnet"},
    {"indexes are built at the commit only in a table held exclusively",
     "Indizes werden beim Abschluss nur in einer exklusiv gehaltenen Tabelle aufgebaut"},
    {"the area is no table of the change group", "die Tabelle gehört nicht zur Änderungsgruppe"},
    {"files switched within a change need the change's group", "Dateien, die eine Änderung ersetzt, brauchen ihre Gruppe"},
    {"a file switched in a change must lie in its target's folder",
     "eine Datei, die eine Änderung ersetzt, muss im Ordner ihres Ziels liegen"},
    {"no usable marker for the change group", "keine brauchbare Marke der Änderungsgruppe"},
    {"cannot write the change group's marker: {}", "die Marke der Änderungsgruppe kann nicht geschrieben werden: {1}"},
    {"cannot put the change group's marker in place: {}", "die Marke der Änderungsgruppe kann nicht abgelegt werden: {1}"},
    {"cannot keep the file for the commit: {}", "die Datei kann für die Übernahme nicht gehalten werden: {1}"},
    {"cannot put the new file in place: {}", "die neue Datei kann nicht an ihre Stelle: {1}"},
    {"cannot keep the table for its switch: {}", "die Tabelle kann für ihren Austausch nicht gehalten werden: {1}"},
    {"missing before its sync", "fehlt, bevor sie auf die Platte gebracht ist"},
    // The operating system's operations
    {"cannot open the folder: {}", "der Ordner kann nicht geöffnet werden: {1}"},
    {"cannot read the folder: {}", "der Ordner kann nicht gelesen werden: {1}"},
    {"cannot sync the folder: {}", "der Ordner kann nicht gesichert werden: {1}"},
    {"cannot take room on the disk: {}", "kein Platz auf dem Datenträger zu bekommen: {1}"},
    {"cannot size the file: {}", "die Dateigröße kann nicht gesetzt werden: {1}"},
    {"cannot cut the file: {}", "die Datei kann nicht gekürzt werden: {1}"},
    {"cannot open: {}", "kann nicht geöffnet werden: {1}"},
    {"cannot read the current folder: {}", "der aktuelle Ordner kann nicht gelesen werden: {1}"},
    {"no folder of this machine is set for this network share",
     "kein Laufwerk dieses Arbeitsplatzes führt zu diesem Netzwerknamen"},
    {"is a symbolic link, through which the program does not write",
     "ist ein symbolischer Verweis auf eine andere Datei; durch ihn schreibt das Programm nicht"},
    {"is a fifo, not a file of the program's: it was not waited on",
     "ist eine benannte Pipe (FIFO), keine Datei des Programms: auf sie wurde nicht gewartet"},
    {"is a device, not a file of the program's: it was neither read nor written",
     "ist ein Gerät, keine Datei des Programms: es wurde weder gelesen noch beschrieben"},
    {"is no regular file, not a file of the program's: it was neither read nor written",
     "ist keine gewöhnliche Datei und keine Datei des Programms: sie wurde weder gelesen noch beschrieben"},
    {"was replaced by another file at each try to open it: it was neither read nor written",
     "wurde bei jedem Versuch, sie zu öffnen, durch eine andere Datei ersetzt: sie wurde weder gelesen noch beschrieben"},
    {"has a second name (a hard link), not a file of its own: it was neither read nor written",
     "hat einen zweiten Namen (eine harte Verknüpfung), keine eigene Datei: sie wurde weder gelesen noch beschrieben"},
    {"is a second name of another file, not a file of its own: nothing was written into it",
     "ist ein zweiter Name einer anderen Datei, keine eigene Datei: in sie wurde nichts geschrieben"},
    {"the folder {} may not be entered by this user: the table can't be reached",
     "in den Ordner {1} darf dieser Benutzer nicht hinein: die Tabelle ist nicht zu erreichen"},
    {"is a second name of the file {}, not a file of its own: nothing was written into it",
     "ist ein zweiter Name der Datei {1}, keine eigene Datei: in sie wurde nichts geschrieben"},
    {"lock failed: {}", "die Sperre misslang: {1}"},
    {"lock test failed: {}", "die Prüfung der Sperre misslang: {1}"},
    {"read failed: {}", "Lesen misslang: {1}"},
    {"write failed: {}", "Schreiben misslang: {1}"},
    {"sync failed: {}", "Sichern auf den Datenträger misslang: {1}"},
    {"stat failed: {}", "die Dateiangaben sind nicht lesbar: {1}"},
    {"rename failed: {}", "Umbenennen misslang: {1}"},
    {"erase failed: {}", "Löschen misslang: {1}"},
    {"another file came to its name meanwhile and was left as it is",
     "an ihren Namen kam inzwischen eine andere Datei, die so blieb, wie sie ist"},
    {"cannot take the access rights of its source: {}",
     "die Zugriffsrechte der kopierten Datei können nicht übernommen werden: {1}"},
    {"cannot give the work file the table's rights: {}",
     "die Arbeitsdatei kann die Zugriffsrechte der Tabelle nicht erhalten: {1}"},
    {"cannot give the work file the rights of the file it replaces: {}",
     "die Arbeitsdatei kann die Zugriffsrechte der Datei, die sie ersetzt, nicht erhalten: {1}"},
};

// The operating system's causes the engine quotes.
constexpr std::pair<int, const char*> kSystem[] = {
    {ENOSPC, "kein Platz mehr auf dem Datenträger"},
    {EDQUOT, "das Speicherkontingent ist erschöpft"},
    {EACCES, "keine Berechtigung"},
    {EPERM, "nicht erlaubt"},
    {EROFS, "der Datenträger ist schreibgeschützt"},
    {EIO, "Ein-/Ausgabefehler des Datenträgers"},
    {ENOENT, "Datei oder Ordner nicht gefunden"},
    {EEXIST, "die Datei gibt es schon"},
    {ENOTDIR, "ist kein Ordner"},
    {EISDIR, "ist ein Ordner"},
    {ENOTEMPTY, "der Ordner ist nicht leer"},
    {ENAMETOOLONG, "der Name ist zu lang"},
    {EFBIG, "die Datei ist zu groß"},
    {EMFILE, "zu viele offene Dateien"},
    {ENFILE, "zu viele offene Dateien im System"},
    {EBUSY, "Gerät oder Datei belegt"},
    {ETXTBSY, "die Datei ist belegt"},
    {EAGAIN, "vorübergehend nicht verfügbar"},
    {EDEADLK, "eine Verklemmung der Sperren wurde vermieden"},
    {ENOLCK, "keine Sperren mehr verfügbar"},
    {EINVAL, "ungültiges Argument"},
    {EBADF, "ungültige Dateikennung"},
    {EXDEV, "nicht über Datenträgergrenzen hinweg möglich"},
    {ELOOP, "zu viele Verweise"},
    {ENOMEM, "nicht genug Arbeitsspeicher"},
    {EINTR, "unterbrochen"},
    {ESTALE, "die Netzwerkdatei ist veraltet"},
    {ENODEV, "kein solches Gerät"},
    {ENXIO, "kein solches Gerät"},
    {ETIMEDOUT, "Zeitüberschreitung"},
    {EHOSTDOWN, "der Rechner ist nicht erreichbar"},
};

std::regex kompiliert(std::string_view englisch);

// A reason's pattern is compiled when a line first holds its longest text, so that a
// message with ": " (a printout's "Umsatz: …") compiles only the few it may match.
class Muster {
public:
    // `englisch` is kept as a bare pointer, so it must point to text that lives as long as the
    // object, as the literals of kGruende do.
    Muster(std::string anker, const char* englisch, std::string deutsch)
        : anker(std::move(anker)), deutsch(std::move(deutsch)), englisch_(englisch) {}

    const std::regex& englisch() const {
        // One thread compiles while others that arrive at the same moment wait for it. Should the
        // compiling throw, the flag stays open and the next call tries again.
        std::call_once(compiled_, [this] { regex_ = kompiliert(englisch_); });
        return regex_;
    }

    const std::string anker;  // its longest text: a line without it is not searched
    const std::string deutsch;

private:
    const char* englisch_;
    // Mutable, because muster() hands its list out as const and the regex is filled in later. A
    // once_flag can be neither copied nor moved, so neither can a Muster.
    mutable std::once_flag compiled_;
    mutable std::regex regex_;
};

// Gives the longest fixed text between the "{}" of a pattern, the first one at equal length.
// "field {} of type {} can't be {},{}" holds "field " (6 characters), " of type " (9), " can't be
// " (10) and "," (1), so " can't be " is the anchor. Every line that the pattern matches contains
// this text, so a plain find can rule a pattern out.
std::string laengsterText(std::string_view englisch) {
    std::string_view best;
    std::size_t at = 0;
    while (at <= englisch.size()) {
        // Without a further "{}" find gives npos, the largest value, and min turns it into the end
        // of the text. The last stretch is then measured and `at` moves past the end, which stops
        // the loop.
        const std::size_t p = std::min(englisch.find("{}", at), englisch.size());
        if (p - at > best.size()) best = englisch.substr(at, p - at);
        at = p + 2;
    }
    return std::string(best);
}

// Puts a backslash before each character with a meaning in a regex, so "index file full (4 GB)"
// matches its own brackets. Unescaped, they would form a group, match no bracket in the line and
// shift the numbers by which einsetzen finds the quoted parts.
std::string regexText(std::string_view literal) {
    static const std::string special = R"(\^$.|?*+()[]{})";
    std::string out;
    for (char c : literal) {
        if (special.find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// A quoted part between two texts is anything; one that opens the reason is one word
// (so the match does not run back over the file name); one that ends it runs to the end.
std::regex kompiliert(std::string_view englisch) {
    // "no field {} in {}" becomes "no field (.+?) in (.+)". Each "{}" gives exactly one group, so
    // group n is the n-th quoted part.
    std::string re;
    std::size_t at = 0;
    while (true) {
        const std::size_t p = englisch.find("{}", at);
        re += regexText(englisch.substr(at, p == std::string_view::npos ? std::string_view::npos : p - at));
        // Tested after the append, so that the text behind the last "{}" still gets into the
        // regex.
        if (p == std::string_view::npos) break;
        // The lazy form stops at the first place where the rest fits: "no field A in B in C" gives
        // "A" and "B in C". A dot matches no line break, so a part at the end of a reason stops
        // with its line, and what follows is left to the suffix in uebersetzt.
        re += p == 0 ? "([^\\s:]+)" : p + 2 == englisch.size() ? "(.+)" : "(.+?)";
        at = p + 2;
    }
    return std::regex(re);
}

// A local static is initialised once even when several threads arrive together. Building the list
// finds the anchors and copies the German texts but compiles no regex.
const std::deque<Muster>& muster() {
    static const std::deque<Muster> alle = [] {
        std::vector<const Grund*> order;
        for (const Grund& g : kGruende) order.push_back(&g);
        // The longer reason first, so that one that begins like another wins.
        std::stable_sort(order.begin(), order.end(), [](const Grund* a, const Grund* b) {
            // The length counts the whole pattern, "{}" included. In "the index file is in use by
            // another work area or workstation" the shorter reason "in use by another work area or
            // workstation" is found as well; taken first, it would leave "the index file is" in
            // English.
            return std::strlen(a->englisch) > std::strlen(b->englisch);
        });
        // A deque builds its elements in place and does not move them when it grows at the end. A
        // vector would need a movable element type, which Muster is not.
        std::deque<Muster> m;
        for (const Grund* g : order) m.emplace_back(laengsterText(g->englisch), g->englisch, g->deutsch);
        return m;
    }();
    return alle;
}

// Compares the text with what strerror gives for each code in kSystem, so the match follows the
// language of the system's own texts. The whole text has to be equal: a cause with anything before
// or after it is not found. A text that is not found comes back unchanged, which uebersetzt takes
// as the sign that it is no system cause.
std::string systemText(const std::string& teil) {
    for (const auto& [code, deutsch] : kSystem)
        if (teil == std::strerror(code)) return deutsch;
    return teil;
}

// Declared ahead because einsetzen and uebersetzt call each other; `tiefe` counts how deep they
// are.
std::string uebersetzt(const std::string& text, int tiefe);

// Copies the German text and puts the translated part in place of each "{n}": "der Satz {1} ist
// abgeschnitten" with "12" as group 1 gives "der Satz 12 ist abgeschnitten". Only `deutsch` is
// scanned, so braces inside a quoted part stay as they are.
std::string einsetzen(const std::string& deutsch, const std::smatch& m, int tiefe) {
    std::string out;
    for (std::size_t i = 0; i < deutsch.size(); ++i) {
        // A brace that does not open "{1}" to "{9}" is copied like other characters. The size test
        // keeps the look-ahead inside the text and still accepts a placeholder at its very end.
        if (deutsch[i] == '{' && i + 2 < deutsch.size() && deutsch[i + 2] == '}' && deutsch[i + 1] >= '1' &&
            deutsch[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(deutsch[i + 1] - '0');
            // Group 0 is the whole match, so the numbers start at 1; a number beyond the pattern's
            // groups inserts nothing. Going one level deeper turns a quoted "Permission denied"
            // into "keine Berechtigung".
            if (n < m.size()) out += uebersetzt(m[n].str(), tiefe + 1);
            i += 2;
        } else {
            out += deutsch[i];
        }
    }
    return out;
}

// "X.NTX: cannot create the new index: write failed: No space left on device" takes three levels:
// the index reason at 0, "write failed: {}" at 1, the system's cause at 2. The result is "X.NTX:
// der neue Index kann nicht angelegt werden: Schreiben misslang: kein Platz mehr auf dem
// Datenträger".
std::string uebersetzt(const std::string& text, int tiefe) {
    const std::string system = systemText(text);
    // A text that is a system cause as a whole needs no pattern. Levels 0 to 3 search the
    // patterns; at level 4 only system causes are still replaced, which bounds the recursion.
    if (system != text || tiefe > 3) return system;
    std::string out = text;
    for (const Muster& mu : muster()) {
        std::smatch m;
        // The find has to stand first: mu.englisch() compiles the regex, and the short circuit
        // spares that where the anchor is absent. The search runs on a named string because `m`
        // keeps positions in it.
        if (out.find(mu.anker) == std::string::npos || !std::regex_search(out, m, mu.englisch())) continue;
        // What precedes the match, such as the file's name, is kept untouched; what follows may
        // hold a further reason. The right side is complete before `out` changes, which matters
        // because `m` points into `out`.
        out = m.prefix().str() + einsetzen(mu.deutsch, m, tiefe) + uebersetzt(m.suffix().str(), tiefe + 1);
        // From here on `m` no longer fits `out`, and another pattern could match inside text that
        // is already settled.
        break;
    }
    return out;
}

}  // namespace

// "X.DBF: file not found" becomes "X.DBF: die Datei fehlt", while "file not found" alone comes
// back unchanged, so the caller passes the line with its file name. A line that has ": " but no
// known reason also stays as it was.
std::string germanEngineText(std::string_view text) {
    // Every reason of the engine follows the name of its file.
    if (text.find(": ") == std::string_view::npos) return std::string(text);
    return uebersetzt(std::string(text), 0);
}

// Expects the bare English reason: a file name in front of it gives false, since the beginnings
// are compared with the start of the text. "the table header is truncated" also covers the longer
// reason that goes on with "or its length is wrong". Missing files, locks and failed reads do not
// count as damage, nor does a missing memo file.
bool isFileDamage(std::string_view reason) {
    static constexpr std::string_view kDamage[] = {
        "damaged index: ",
        "not an NTX index",
        "the header counts ",
        "the table header is truncated",
        "the record length in the header is wrong",
        "the table has no field descriptors",
        "the field descriptors don't add up",
        "field descriptor ",
        "the name of field ",
        "not a dBASE III table",
        "memo file header is truncated",
        "memo block ",
        "the memo of field ",
        "the memo pointer of field ",
    };
    for (std::string_view d : kDamage)
        if (reason.starts_with(d)) return true;
    // The record's number stands in the middle, so both ends are tested: "record 12 is cut off" is
    // damage, "record 12 doesn't exist" is not.
    return reason.starts_with("record ") && reason.ends_with(" is cut off");
}

// The patterns come in the order of kGruende, not in the sorted order of muster(), and with their
// "{}" still in them.
std::vector<std::string> englishEngineReasons() {
    std::vector<std::string> out;
    for (const Grund& g : kGruende) out.push_back(g.englisch);
    return out;
}

}  // namespace veq
