// The supplier of the firm's own articles "EI", added at the save of the firm's data where
// the installation lacks it: another workstation that saves the firm's data at the same
// moment adds it too. Its append lands while this one has looked for the supplier and not
// yet appended: the look and the append are one change, so this save waits for the
// other's change, finds its supplier and names it (or keeps the name the firm gave it),
// and no second "EI" is made.
#include <memory>
#include <string>
#include <thread>

#include "data/netfunkt.h"
#include "fiko_fixture.h"
#include "frame/adrfiko.h"
#include "tables/catalogue.h"
#include "tables/startvalues.h"

namespace veq {
namespace {

class OwnSupplier : public test::FikoInstallation {
protected:
    void SetUp() override {
        test::FikoInstallation::SetUp();
        test::makeCatalogueTable(inst_.folder("STAMM"), "LIEFDAT",
                           {person("1", "GROSSO", 19), person("2", "AUSLAND", 0)});
        layoutTable("EFIRMA", {{{"FIRMA", ""}}});
    }

    // The other workstation: its own append of the supplier "EI" as supplier 3, named
    // `name`, held in its change until it is let go, then committed.
    std::unique_ptr<test::OtherWorkstation> appendingOwnSupplier(const std::string& name) const {
        const std::string dir = inst_.folder("STAMM").string();
        std::vector<std::string> indexes;
        for (const std::string& index : openIndexFiles(*findTable("LIEFDAT"), "LIEFDAT"))
            indexes.push_back(dir + "/" + xb::lower(index) + ".ntx");
        return std::make_unique<test::OtherWorkstation>(test::OtherWorkstation::appendsInOneChange(
            test::catalogueFile(dir, "LIEFDAT").string(), indexes,
            {{"PERSNR", "3"}, {"LI", kOwnSupplier}, {"ADR1", name}, {"KURZNAME", xb::upper(xb::left(name, 15))}}));
    }

    // The suppliers "EI" as their number and first address line.
    std::vector<std::string> ownSuppliers() {
        std::vector<std::string> out;
        const std::vector<std::string> li = column(file("STAMM", "LIEFDAT"), "LI");
        const std::vector<std::string> nr = column(file("STAMM", "LIEFDAT"), "PERSNR");
        const std::vector<std::string> adr1 = column(file("STAMM", "LIEFDAT"), "ADR1");
        for (std::size_t i = 0; i < li.size(); ++i)
            if (li[i] == kOwnSupplier) out.push_back(xb::alltrim(nr[i]) + " " + adr1[i]);
        return out;
    }
};

TEST_F(OwnSupplier, TwoWorkstationsSavingTheFirmsDataAtOneMomentAddItOnce) {
    struct Case {
        const char* what;
        std::string othersName;  // what the other workstation named its supplier "EI"
        std::string after;       // the one supplier "EI" afterwards
    };
    const Case cases[] = {
        {"named as a new installation names it", "Eigene Artikel", "3 Muster Bau"},
        {"named by the firm itself", "Lager Eigenbau", "3 Lager Eigenbau"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::unique_ptr<test::OtherWorkstation> other = appendingOwnSupplier(c.othersName);
        ASSERT_TRUE(other->held());
        // Let go once this workstation's save waits for the other's change.
        bool waited = false;
        std::jthread letGo([&] {
            waited = test::OtherWorkstation::untilALockIsAwaited(file("STAMM", "LIEFDAT"));
            other->release();
        });
        s.dialog("H0455").type("FIRMA", "Muster Bau").press("OK");
        const bool saved = adrfiko();
        letGo.join();
        s.verify();
        EXPECT_TRUE(saved);
        EXPECT_TRUE(waited) << "the save waited for the other workstation's change";
        dbf::workspace().closeAll();
        EXPECT_EQ(ownSuppliers(), std::vector<std::string>{c.after});
        EXPECT_EQ(column(file("STAMM", "LIEFDAT"), "PERSNR").size(), 3u);
    }
}

// Without another workstation, the save adds the supplier once, under the next number,
// and a later save finds it.
TEST_F(OwnSupplier, AnInstallationWithoutItGetsItOnceUnderTheNextNumber) {
    for (const char* firm : {"Muster Bau", "Muster Bau und Söhne"}) {
        s.dialog("H0455").type("FIRMA", firm).press("OK");
        EXPECT_TRUE(adrfiko());
        s.verify();
        dbf::workspace().closeAll();
        EXPECT_EQ(ownSuppliers(), std::vector<std::string>{std::string("3 ") + firm});
    }
}

}  // namespace
}  // namespace veq
