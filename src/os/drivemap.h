#pragma once
// The installation's drive map: which folder of this machine each drive letter
// of the system's names stands for, and which folder the network share (the "+"
// pseudo-drive and the share's UNC prefix) stands for.
//
// Without a setting every letter, and the share, is the installation's root
// folder. A setting maps one letter, or the share, to another folder (a mounted
// share of the server, a local folder of the workstation).
#include <map>
#include <string>
#include <string_view>

namespace os {

// The drive code of the network share in the system's names ("+:\DATEN\").
inline constexpr char kNetworkDrive = '+';

class DriveMap {
public:
    // `root` is a native absolute folder; relative folders of later settings
    // are taken relative to it.
    explicit DriveMap(std::string root = "/");

    const std::string& root() const { return root_; }

    // Maps a drive letter (either case) or kNetworkDrive to a folder. Throws
    // os::Error for anything but a letter or "+".
    void mapDrive(char drive, const std::string& folder);
    // The share: its folder, and the UNC prefix ("\\SERVER\VEQ") under which the
    // system may name it. With an empty prefix every UNC name is this share.
    void mapNetwork(const std::string& folder, std::string uncPrefix = {});
    const std::string& uncPrefix() const { return uncPrefix_; }

    // The native folder of a drive (letter in either case, or "+"); throws
    // os::Error for a code that names no drive.
    std::string folder(char drive) const;
    // True for the letters A-Z (either case) and "+".
    static bool isDrive(char drive);

    // The current drive, against which names without a drive ("\DATEN\") are
    // taken. "C" at first.
    char currentDrive() const { return current_; }
    void setCurrentDrive(char drive);

    // Reads settings, one a line: `F = /srv/veq`, `+ = /mnt/server`,
    // `UNC = \\SERVER\VEQ`; blank lines and lines starting with "#" are skipped.
    // Throws os::Error (naming `origin`) for a line it cannot read.
    static DriveMap parse(std::string_view text, std::string root, const std::string& origin = "drive map");
    // The same from a file; a missing file gives the map without settings.
    static DriveMap load(const std::string& file, std::string root);

private:
    std::string absolute(const std::string& folder) const;

    std::string root_;
    std::map<char, std::string> folders_;
    std::string uncPrefix_;
    char current_ = 'C';
};

// The drive map of this process, used by os::native and the file tools. Set at
// start from the installation's settings; tests set their own.
DriveMap& drives();
void setDrives(DriveMap map);

}  // namespace os
