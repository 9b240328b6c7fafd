#pragma once
// The own folder of a customer, named by the firm's scheme of main folder, subfolder and
// up to four customer fields (kfeldhverz, kfelduverz, kfeld1..kfeld4), which the folder
// settings keep in kverzeichnis.xbm in the program folder.
#include <functional>
#include <string>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

// Restores the scheme from a saved-variable file and answers whether the file was read;
// the frame, which reads those files, puts it in at registration.
std::function<bool(const std::string& file)>& folderSchemeReader();
// Saves the scheme (every variable "kfeld*") to a saved-variable file; false when it
// could not be written. Put in by the frame as the reader.
std::function<bool(const std::string& file)>& folderSchemeWriter();

// The settings file of the scheme, kverzeichnis.xbm in the program folder.
std::string folderSchemeFile();

// The folder the customers' folders are made in, as the saved scheme names it: its main
// folder with its subfolder (the main folder alone where no subfolder is set); none where
// no scheme is saved (no customer's folder is made then). The main folder itself, where
// a subfolder is set, holds nothing the program makes (it may be a drive's root, "\").
// The scheme's variables are left as they were. The start looks at it as at the shared
// folders.
std::vector<std::string> customersFolders();

// Whether `name` names a character field of the customers' table open in `pers`: only
// such a field's value goes into a folder name.
bool isFolderField(const dbf::WorkArea& pers, const std::string& name);

// The name of a folder made of `value`: every character a folder name cannot hold is
// taken out (a slash or backslash becomes "-"; colons, control characters and the
// characters < > " | ? [ ] = % $ + , ; * go), runs of dots become one, dots and blanks
// at either end go, so the name never leaves the folder it is made in.
std::string folderNamePart(const std::string& value);

// The folder path of the customer current in `pers` into `kfeld` (and, as composed,
// into `verzeichnis`): main folder and subfolder as the scheme holds them, then the
// trimmed values (at most 100 characters each) of the character fields named, one blank
// between them, cleaned as folderNamePart: a folder the program makes inside the
// customers' folder (os::madeFolderIn). Empty `kfeld` when no name is left. Always true.
bool kverz1(const dbf::WorkArea& pers);

// Why this workstation makes no folder in the customers' folder of the scheme as it
// stands in the folders' state (main folder and subfolder): saved under a network name
// none of its drives leads to (common/ordnerhier.h). The message's line; empty where it
// reaches the folder.
std::string customersFolderNotHere();

// After the save of a customer whose folder switch is "J": with the scheme saved, the
// folder is made and the outcome told ("Es wird folgendes Verzeichnis angelegt",
// "Verzeichnis existiert bereits", "Verzeichnis konnte nicht angelegt werden", with the
// reason where the customers' folder is not reached from here).
void makeCustomerFolder(const dbf::WorkArea& pers);

}  // namespace veq
