#pragma once
// The hand-over of a DATANORM file to the outside article-data program: the exchange
// table TELVIRA in the list folder holds one record, the pass's options going out and the
// program's success flag and counts coming back.
namespace veq {

struct DatanormRun;

// Opens the exchange table exclusively (when the list folder has one) with one blank,
// locked record; true also when there is none.
bool openExchangeTable();
// The same at the start of each pass: the table closed, opened and emptied again.
bool reopenExchangeTable();
void closeExchangeTable();
// Both the program file TELVIRA.EXE in the program folder and the exchange table in the
// list folder exist: only then is a file handed over.
bool handOverInstalled();
// Writes the options, starts "itek.bat" when the supplier asks for it and the program,
// waits for both, and takes the counts back. False (after the failure window) when the
// program did not report success.
bool handOver(DatanormRun& run);

}  // namespace veq
