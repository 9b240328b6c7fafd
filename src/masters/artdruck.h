#pragma once
// The data sheet of one article: its values in the print table PARTIKEL of the list
// folder, printed with the form "artstamm".
namespace veq {

class RecordBuffer;

// The sheet of an article as a dialog holds it.
bool artdruck(const RecordBuffer& satz);
// The sheet of the current article of ARTIKEL (work area 1).
bool artdruck();

}  // namespace veq
