#pragma once
// The folders the program writes that every workstation of the office shares: the
// master data, the jobs, the invoices, the printouts, the exports, the backups, the word
// index. The workstation's own folder is not among them: its programs share one computer
// and one user. Each as the path table names it (with its drive and a backslash at the
// end); empty ones left out.
#include <string>
#include <vector>

namespace veq {

std::vector<std::string> geteilteOrdner();

}  // namespace veq
