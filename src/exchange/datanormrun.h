#pragma once
// The state of one DATANORM import run: the options of the pass, the volume header, the
// counters the handlers raise and the summary shows, the display lines. One object,
// made by the run and handed to the header step, the reader, the dispatch and every
// record handler. The program-wide values the run starts from (`dt`, the currency, the
// date texts, the read pause) are copied in and stay the run's own.
#include <map>
#include <set>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "exchange/fieldplaces.h"
#include "exchange/datanormfile.h"
#include "exchange/textnumbers.h"
#include "masters/netprices.h"

namespace veq {

struct DatanormCounters {
    long artneu = 0, artersatz = 0, artkor = 0, artdel = 0, prersatz = 0, sprersatz = 0, wgneu = 0, wgersatz = 0,
         rgneu = 0, rgersatz = 0, dimneu = 0, dimakt = 0, langneu = 0, langakt = 0, artbneu = 0, artbersatz = 0;
};

struct DatanormRun {
    bool grundein = true;         // the menu's mode: the outside article-data program, where installed
    std::string antwort = "J";    // "Noch ein Einlesevorgang J/N"
    std::string antwort3 = "J";   // "Soll dieser Datenträger verarbeitet werden J/N"
    std::string lkz = "  ";       // the supplier code of the run
    std::string dt = "N";         // "Mit Dimensions-/Langtext"
    std::string wgall = " ";      // "Alle Warengruppen J/N"
    double kgsatzdf = 0;          // the discount groups' calculation factor (9.999: gross)
    std::string spreisfrage = "N";
    std::string cansi = "N";      // the text in the Windows code page
    bool utf8 = false;            // the file's text is UTF-8 (found in it, whatever `cansi` says)
    bool controls = false;        // the check pass met control characters in the records
    double lintervall = 0;        // display interval in records (0: none)
    double lesepause = 0;         // seconds after each display
    double r4 = 0, r5 = 0;        // the firm's interval and pause, taken at the set-up
    std::string neuwg = "J";
    std::string wgsperre;
    bool rablese = false;         // the factor was asked in this run
    std::string satzbem;          // the data creator's remark (version 5 end record)
    std::string loeschtext;       // the text number whose collected lines were last replaced
    std::set<std::string> wgLeftOut;     // new product groups the user left out
    std::set<std::string> textsRemoved;  // text numbers whose stored lines go at the transfer
    std::set<std::string> textsUnnamed;  // long texts of deleted articles, kept while named
    // The text numbers of the lines collected in the work table (as stored there), whose
    // stored lines the transfer replaces.
    TextNumbers textsCollected;
    // The discount groups the pass's file wrote, whose articles' net prices the summary
    // offers to recompute ("Nettopreise neu berechnen J/N"), and those of the run to do.
    RgHandOver passGroups;
    // The records of the pass that no writer takes, by kind and mark ("D;N"), for the summary.
    std::map<std::string, long> unprocessed;
    // A record writer that found no article for its record (or for an entry of it) names
    // the number here: the record is taken again after the file's last line, for those
    // articles only (`retakeOnly`), when the file brought them later.
    std::vector<std::string> missingArticles;
    const std::vector<std::string>* retakeOnly = nullptr;
    // What the pass adapted or left out of the file, for the protocol (kind "H").
    std::vector<std::string> notes;
    // The supplier's long-text keys longer than a text number, with their numbers (LTSCHL),
    // read at the pass's first such key, and the highest number given.
    bool textKeysLoaded = false;
    std::unordered_map<std::string, std::string> textKeys;
    long lastTextKey = 0;
    // The values the file brought for fields an older table lacks, by field.
    std::map<std::string, long> fieldsNotStored;
    RgHandOver repricing;
    std::string dispzeile1 = std::string(100, ' '), dispzeile2 = std::string(100, ' '),
                dispzeile3 = std::string(100, ' ');
    DatanormCounters counts;
    long bartdel = 0;             // counts every pass of the run
    bool bartdelShown = false;    // the exchange table has DBARTDEL

    // The pass's file.
    std::string datei3;           // its full name
    FileKind kind;
    VolumeHeader header;
    long filelaenge = 0;
    long umlauf = 0;              // lines read in this pass

    // While ARTIKEL's indexes wait for the file's commit (a file of many new articles):
    // the articles the file appended or renumbered, by their numbers (upper case, 15 wide).
    bool articlesIndexedAtCommit = false;
    std::unordered_map<std::string, std::uint32_t> articlesKeyed;

    // Where the article master keeps its fields, looked up at the start of each file.
    ArticleFields articleFields;
    TextFields collectedFields;  // the work table XLANGTEXT's
    // The file's first collected line as stored: the others start from it, the supplier
    // and the date being the file's.
    std::string collectedLine;
    // The groups the pass's articles named, once each looked up (and dated, made when
    // missing): the product groups known to be stored, the discount groups by their
    // factor. A discount record of the pass forgets the group it writes.
    std::unordered_set<std::string> productGroupsStored;
    std::unordered_map<std::string, double> discountGroupsSeen;

    // The article handlers' last article number (15 characters).
    std::string artschdf = std::string(15, ' ');
    bool esca = false;
    bool fileende = false;        // the version 5 end record ends the reading
};

// Resets what each pass starts from anew.
void startPass(DatanormRun& run);

// How the run reads the file's text.
inline SourceText sourceText(const DatanormRun& run) { return {sourceCodePage(run.cansi), run.utf8}; }

}  // namespace veq
