// The folders the program makes inside a folder it writes into: one name below it, never
// deeper, never a hidden one; the name the maker gives and the start's question agree.
#include <gtest/gtest.h>

#include <string>

#include "os/madefolders.h"

namespace {

TEST(MadeFolders, OneNameBelowIsMadeThereNothingElse) {
    const struct {
        const char* name;
        bool made;
    } names[] = {
        {"K00001", true},  {"A10000", true},   {"1 MEIER Weg 1 Köln", true}, {"AP01", true},
        {"", false},       {".", false},       {"..", false},                {".X11-unix", false},
        {"A10000/2026", false}, {"A10000\\2026", false},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(os::madeFolderIn("F:\\FAKT\\", n.name), n.made ? std::string("F:\\FAKT\\") + n.name : "");
        for (const char* folder : {"/srv/veq/FAKT", "/srv/veq/FAKT/"}) {
            SCOPED_TRACE(folder);
            EXPECT_EQ(os::isMadeFolderIn(folder, std::string("/srv/veq/FAKT/") + n.name), n.made);
            EXPECT_EQ(os::isMadeFolderIn(folder, std::string("/srv/veq/FAKT/") + n.name + "/"), n.made);
        }
    }
}

TEST(MadeFolders, AFolderOutsideOrTheFolderItselfIsNoneMadeInIt) {
    EXPECT_FALSE(os::isMadeFolderIn("/srv/veq/FAKT", "/srv/veq/FAKT"));
    EXPECT_FALSE(os::isMadeFolderIn("/srv/veq/FAKT", "/srv/veq/FAKT/"));
    EXPECT_FALSE(os::isMadeFolderIn("/srv/veq/FAKT", "/srv/veq/FAKTURA"));
    EXPECT_FALSE(os::isMadeFolderIn("/srv/veq/FAKT", "/srv/veq/STAMM/K00001"));
    EXPECT_TRUE(os::isMadeFolderIn("/", "/K00001"));
}

}  // namespace
