#pragma once
// The comparison view of the editor ("SH F12 Vergleich"): another job's document copied
// into a table of the workstation's local folder and shown beside the open one; Y marks
// its lines, Ü copies the marked ones into the open document.
namespace veq {

// Asks the kind and number of the other document and runs the view over its copy; the
// other document is never written. The editor's document is selected afterwards.
void avergleich();
// The editor's document back on the line it stood on, or the last line a transfer wrote.
void ausgangapos();

}  // namespace veq
