#pragma once
// The records that carry a customer's or a supplier's number beside his own record,
// counted table by table: where the reorganisation gave the later of two customers (two
// suppliers) under one number a new one, the user learns what still carries the old
// number, and decides which of it is the renumbered one's (the program can't tell the
// two apart; nothing is moved for him).
//
// The tables of the catalogue that carry a customer's number (PERSNR):
//   VORDAT (jobs), FORD (receivables), FORDZAHL (their payments), DEBIT (bookings),
//   KDMEMO (customer notes, in each folder the notes entry keeps them), AUFMEMO (job notes), BVUMSATZ (cash sales), the order lines
//   BESTELL and BESTEL# (each year's) of the article folder, KDOBJEKT and PERSKD (the
//   customer service's objects and links), RAPPORT (its reports), OBMEMO (the notes of his objects, under the
//   object's key OBNR: his number and the object's three places).
// Of a supplier's number: LIMEMO (his notes).
// Not counted: PERSDAT and LIEFDAT themselves; the
// archive's job master AVORDAT, whose jobs name the archive's own copy of the customer
// (APERSDAT keeps its number); DATEV, OPOS1, OPOS2 and OPOSCONT, copies made for the
// accounting programs, which keep what they handed over; the transfer's copies
// (PERSDATX, VORDATX) and the workstations' print and work tables, made afresh;
// KDAUFDAT, whose customer service jobs name him inside their key OBAUF, which the
// customer service program keeps.
#include <string>
#include <vector>

#include "common/numbercarriers.h"

namespace veq {

using CustomerCarrier = NumberCarrier;

// The tables listed above of `kind`'s number, in the order the count names them: the
// catalogue's carriers of such a number that a renumbering counts (common/
// numbercarriers.h).
const std::vector<NumberCarrier>& renumberedCarriers(NumberKind kind);

// What one table carries of a customer's number: its live records that do (deleted ones
// go at the pack), and the file where a table present can't be read (held by another
// program, damaged).
struct Carried {
    const CustomerCarrier* carrier;
    long records = 0;
    std::string unread;  // "FORD.DBF"; empty: read
};

// The tables that carry `kind`'s number `number` or could not be read, in the order of
// renumberedCarriers(kind).
std::vector<Carried> carriersOf(NumberKind kind, double number);

// As the user reads it: "3 Aufträge, 2 Forderungen, 1 Buchung", a table not read as
// "Forderungen nicht gezählt (FORD.DBF nicht lesbar)"; empty where `carried` is.
std::string named(const std::vector<Carried>& carried);

}  // namespace veq
