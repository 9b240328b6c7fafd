#pragma once
// The firm's settings that decide what a document bills and how it is numbered: the
// constants of FIKONST1, the switches of FIKONST2 and the option flags of FIKONST7.
// Each record is read by one function here, the same at the start, after a save and at
// each action, so that a setting saved at any workstation is in force at the next action
// of every other one as it is at the next start. The start and the dialogs that save
// these records call the readers on the record they hold; the menu frame calls
// readFirmSettings() before each action, which reads a record again where it differs from
// the one last read (the record itself is the change mark, so no clock and no file's time
// stamp decides). A function that needs a constant of FIKONST1 as it is stored now takes
// it from storedFirmConstants(), never from the table. The gate firm-settings of
// scripts/gates.txt fails where a money setting is named to its table past firmsettings.cpp.
#include <optional>
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

// FIKONST1 as its readers take it: each value as it applies.
struct FirmConstants {
    double kg = 0;        // calculation factor
    double zu = 0;        // surcharge factor
    double pmin = 0;      // minute price
    double ustz = 0;      // VAT rate of the firm, a new customer's
    double ins = 0;       // overhead rate
    double r2 = 0;        // own wage cost per hour
    double r3 = 0;
    double cupreis = 0;   // copper quotation; one below 100 is no quotation, 0
    double rand = 0;      // left print margin
    double lesepause = 0; // the read-in pause in seconds (R5 in hundredths)
    int artlaenge = 40;   // width of an article text line, at least 40
    // Payment terms: days to pay, cash-discount days and rates, and the least invoice sum
    // that takes a cash discount.
    double fz = 0, sk1 = 0, sz1 = 0, sk2 = 0, sz2 = 0, skmind = 0;
    std::string dlw, plw, xlw;  // backup, program and data drive, upper case
    std::string zpz, lpz = "6", drucker, var03 = "N", sperrfs, schnitt;
};

// The constants of the FIKONST1 record the area stands on.
FirmConstants firmConstantsOf(const dbf::WorkArea& fikonst1);

// FIKONST1 as stored now: read from its work area where it is open, else opened shared
// (with the retries and the question of a table held elsewhere) and closed again; none
// when it could not be opened. A table without its record gives the blank record's.
std::optional<FirmConstants> storedFirmConstants();

// The program-wide copies of the record the area stands on: FIKONST1 (constants),
// FIKONST2 (the test switches, the firm switches and the firm head text) and FIKONST7
// (the option flags; the divisible delivery units need the article table's PE2, the
// debtor accounts the booking table's PERSNR).
void readFirmConstants(const dbf::WorkArea& fikonst1);
void readFirmSwitches(const dbf::WorkArea& fikonst2);
void readOptionFlags(const dbf::WorkArea& fikonst7);

// The second price unit of articles (the global `ispe2`), worked out from the settings
// alone: on only where "Liefereinheiten Artikel teilbar" (V832, `v832`) is "J" and the
// article table has PE2. The start and every read of the switches set it through here;
// opening the article table never does.
bool secondPriceUnitInForce(const std::string& v832);
void settleSecondPriceUnit();

// Reads each of the three records again whose stored bytes differ from those its reader
// last took: another workstation saved it. A table that can't be had now (a workstation
// holds it alone while it saves) keeps its copies until the next call; nothing is asked.
void readFirmSettings();

}  // namespace veq
