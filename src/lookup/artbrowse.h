#pragma once
// The browse window of the article search over the article master (work area 1) or the
// full-text result (ARTTEMP, work area 200): thirteen columns, the order switches, the
// search box, the detail windows, the read-in and collect keys and, over the article
// master, the two text searches.
namespace veq {

// Runs the window over the selected work area, titled `titelzeile`, with `count` shown
// as the number of records. True when it was ended with OK or Enter (a double click on a
// row counts as Enter), false when it was cancelled.
bool artbrowse(double count);

// The OK button's take: `artschdf` := ARTSCH of the current record of the selected area.
bool satzauswahl();
bool doppelklick();

}  // namespace veq
