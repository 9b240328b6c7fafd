#pragma once
// The own folder of a customer, named by the firm's scheme of main folder, subfolder and
// up to four customer fields (kfeldhverz, kfelduverz, kfeld1..kfeld4), which the folder
// settings keep in kverzeichnis.xbm in the program folder.
#include <functional>
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

// Restores the scheme from a saved-variable file and answers whether the file was read;
// the frame, which reads those files, puts it in at registration.
std::function<bool(const std::string& file)>& folderSchemeReader();

// The folder path of the customer current in `pers` into `kfeld` (and, before cleaning,
// into `verzeichnis`): main folder, subfolder and the trimmed values of the fields named,
// one blank between them; of each character a folder name cannot hold the first is
// dropped (a slash becomes "-"). Always true.
bool kverz1(const dbf::WorkArea& pers);

// After the save of a customer whose folder switch is "J": with the scheme saved, the
// folder is made and the outcome told ("Es wird folgendes Verzeichnis angelegt",
// "Verzeichnis existiert bereits", "Verzeichnis konnte nicht angelegt werden").
void makeCustomerFolder(const dbf::WorkArea& pers);

}  // namespace veq
