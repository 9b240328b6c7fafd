#pragma once
// The folder a backup is written to: formed from the drive and the folder typed, never
// a live data folder, nor one inside or above one (compared as the folders they are on
// this machine, whatever their spelling, a symbolic link included), created after a
// question when missing.
#include <optional>
#include <string>

#include "ui/item.h"

namespace veq {

// The backup folder in the system's form, without a trailing backslash: a folder with
// its own drive ("E:\SICH") as it stands, otherwise the drive, ":\" and the folder
// without its leading backslashes ("VEQ\DATEN\" on E: is "E:\VEQ\DATEN").
std::string backupFolderName(const std::string& lwziel, const std::string& sichneu);

// Why the folder may not take a backup ("Sicherungspfad darf nicht C:\VEQ\STAMM sein"),
// empty when it may: it is, lies in or holds a live data folder.
std::string targetRefusal(const std::string& systemFolder);  // `mdirtest1`, `mdirtest`

// The backup folder checked and, after the question "Soll Verzeichnis angelegt
// werden", created: its native path, nullopt when refused (with the message), declined
// or not created (with the message).
// `mdirneu`.
std::optional<std::string> prepareBackupFolder(const std::string& lwziel, const std::string& sichneu);

// The pop-up of a folder field: the file dialog over the tables of the folder in the
// field; the folder of the file chosen there becomes the entry (a cancel leaves it).
ui::Action folderPopup();

}  // namespace veq
