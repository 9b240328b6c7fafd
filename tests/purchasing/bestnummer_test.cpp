// The order numbers: the counter's proposal, the draw under the counter's lock with its
// register entry, the number given back, and two workstations drawing at once.
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "data/workstation.h"
#include "purchasing/bestnummer.h"
#include "purchasing_fixture.h"

namespace veq::test {
namespace {

// Checks how the counter in FIKONST9 and the register BESTELL move together when an order number
// is proposed, drawn and given back. A test sets the counter, calls the functions directly and
// then compares the number returned, the counter's new value and the register's entries. A refused
// draw must leave both tables as they were. The last test draws from two forked processes, so that
// only the locks on the tables can keep the numbers apart.
class OrderNumbers : public PurchasingTest {
protected:
    static std::string fikonst9() { return os::native(g<Folders>().stpfad + "FIKONST9.DBF"); }
    // Sets the counter in a workspace of its own and closes the table again, so that no lock or
    // open area of the helper meets the draw that follows.
    static void zaehler(const std::string& stand) {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(fikonst9(), "FIKONST9", dbf::OpenMode::Shared));
        a.goTop();
        ASSERT_TRUE(a.lockRecord());
        a.fieldPut("BESTNR", xb::Value(stand));
        a.commit();
        a.unlock();
        a.close();
    }
    std::string stand() const { return rows("FIKONST9", g<Folders>().stpfad).at(0).at("BESTNR"); }
    // The numbers in the order rows() returns them. The trailing underscore is needed because
    // register is a reserved word in C++.
    std::vector<std::string> register_() const {
        std::vector<std::string> out;
        for (const auto& r : rows("BESTELL", g<Folders>().stpfad)) out.push_back(r.at("BESTNR"));
        return out;
    }
};

TEST_F(OrderNumbers, TheCounterMovesPastTheNumberDrawn) {
    // The counter before the draw, the number typed, whether the proposal is kept instead, the
    // number expected and the counter afterwards.
    struct Fall {
        std::string stand, getippt;
        bool behalten;
        std::string nummer, danach;
    };
    // The cases run one after the other on the same register, so no two of them may draw the same
    // number.
    const Fall faelle[] = {
        {"", "", true, "1", "2"},                  // a new installation's blank counter
        {"B00017", "", true, "B00017", "B00018"},  // the proposal kept
        {"B00999", "", true, "B00999", "B01000"},  // the digits grow by their value
        {"B00017", "B00020", false, "B00020", "B00021"},  // typed above the counter
        {"B00017", "B00016", false, "B00016", "B00017"},  // typed below: the counter stays
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.stand + " " + f.getippt);
        zaehler(f.stand);
        // A missing proposal becomes a question mark and fails the comparison instead of throwing.
        const std::string vorschlag = bestellnummerVorschlag().value_or("?");
        if (f.behalten) {
            EXPECT_EQ(vorschlag, f.stand.empty() ? "1" : f.stand);
        }
        const Bestellnummer n = bestellnummerZiehen(f.behalten ? vorschlag : f.getippt, f.behalten, "AB", "Neubau");
        ASSERT_TRUE(n.ok) << script.transcript();
        EXPECT_EQ(n.nummer, f.nummer);
        EXPECT_EQ(stand(), f.danach);
        EXPECT_EQ(register_().back(), f.nummer);
    }
    // Index 1 is the second case, B00017: supplier and commission go into the register with the
    // number.
    EXPECT_EQ(rows("BESTELL", g<Folders>().stpfad).at(1).at("LKZ"), "AB");
    EXPECT_EQ(rows("BESTELL", g<Folders>().stpfad).at(1).at("KOMMISSION"), "Neubau");
}

TEST_F(OrderNumbers, ANumberThatWasNotPutOutIsGivenBack) {
    zaehler("B00017");
    const Bestellnummer n = bestellnummerZiehen("B00017", true, "99", "");
    ASSERT_TRUE(n.ok);
    EXPECT_EQ(stand(), "B00018");
    // Nothing was drawn in between, so the counter goes from B00018 back to B00017 and the
    // register entry is removed.
    EXPECT_TRUE(bestellnummerZurueckgeben(n));
    EXPECT_EQ(stand(), "B00017");
    EXPECT_TRUE(register_().empty());

    // After another draw the counter stays where that one left it.
    const Bestellnummer a = bestellnummerZiehen("B00017", true, "99", "");
    const Bestellnummer b = bestellnummerZiehen("B00018", true, "99", "");
    // B00018 has been drawn since, so the counter stays on B00019 and the result is false. The
    // entry of B00017 is removed all the same, and only that of the second draw remains.
    EXPECT_FALSE(bestellnummerZurueckgeben(a));
    EXPECT_EQ(stand(), "B00019");
    EXPECT_EQ(register_(), std::vector<std::string>{b.nummer});
}

TEST_F(OrderNumbers, ANumberAlreadyRegisteredIsRefused) {
    zaehler("B00017");
    // Typed below the counter, so the counter stays on B00017 and only the register can tell that
    // B00010 is taken.
    ASSERT_TRUE(bestellnummerZiehen("B00010", false, "AB", "").ok);
    script.message("");
    EXPECT_FALSE(bestellnummerZiehen("B00010", false, "AB", "").ok);
    EXPECT_NE(script.transcript().find("Die Bestellnummer B00010 ist schon vergeben"), std::string::npos);
    EXPECT_EQ(register_().size(), 1u);
}

TEST_F(OrderNumbers, ACounterOnARegisteredNumberProposesTheNextFreeOne) {
    zaehler("B00017");
    ASSERT_TRUE(bestellnummerZiehen("B00017", true, "AB", "").ok);
    ASSERT_TRUE(bestellnummerZiehen("B00018", false, "AB", "").ok);
    zaehler("B00017");  // set back by hand
    EXPECT_EQ(bestellnummerVorschlag(), "B00019") << "the dialog shows the number it will take";
    // The draw asks for B00017, but as a kept proposal, so it moves on past the registered B00017
    // and B00018 to B00019. A typed number that is taken would be refused instead.
    const Bestellnummer n = bestellnummerZiehen("B00017", true, "AB", "");
    ASSERT_TRUE(n.ok) << script.transcript();
    EXPECT_EQ(n.nummer, "B00019");
    EXPECT_EQ(stand(), "B00020");
}

TEST_F(OrderNumbers, ASuccessorBeyondFifteenPlacesIsRefused) {
    struct Fall {
        std::string stand, getippt;
        bool ok;
        std::string danach;
    };
    const Fall faelle[] = {
        {"99999999999999", "", true, "100000000000000"},    // fourteen nines: the successor fits
        {"999999999999999", "", false, "999999999999999"},  // fifteen: it would be cut to an old number
        {"17", "999999999999999", false, "17"},             // typed above the counter
        {"B00017", "999999999999999", true, "B00017"},      // typed below the counter, which stays
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.stand + " " + f.getippt);
        zaehler(f.stand);
        script.message("");
        // An empty getippt means that the proposal is kept, so the counter's own value is passed.
        const Bestellnummer n = bestellnummerZiehen(f.getippt.empty() ? f.stand : f.getippt, f.getippt.empty(), "AB", "");
        EXPECT_EQ(n.ok, f.ok);
        EXPECT_EQ(stand(), f.danach);
        if (!f.ok) {
            EXPECT_NE(script.transcript().find("keine Nummer mehr in 15 Stellen"), std::string::npos);
            EXPECT_TRUE(register_().empty()) << "no entry for a refused number";
        }
        // Takes the entry out again, since the refused cases that follow expect an empty register.
        if (f.ok) bestellnummerZurueckgeben(n);
    }
}

TEST_F(OrderNumbers, ACounterHeldElsewhereSpendsNoNumber) {
    zaehler("B00017");
    // The draw has to open the table again itself and then meets the lock of the other workstation
    // on record 1.
    dbf::workspace().area(area::FIKONST9).close();
    OtherWorkstation other(OtherWorkstation::locksRecord(fikonst9(), 1));
    ASSERT_TRUE(other.held());
    script.message("");
    EXPECT_FALSE(bestellnummerZiehen("B00017", true, "AB", "").ok);
    EXPECT_NE(script.transcript().find("an einem anderen Arbeitsplatz benutzt"), std::string::npos)
        << script.transcript();
    // The lock is let go before the counter is read back.
    other.release();
    EXPECT_EQ(stand(), "B00017");
    EXPECT_TRUE(register_().empty());
}

TEST_F(OrderNumbers, ADamagedCounterTableIsToldAndNoNumberSpent) {
    // No area may stay open on the table, so that the next call reads the changed header from
    // disk.
    dbf::workspace().closeAll();
    {
        std::fstream f(fikonst9(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(8);
        const char bad[2] = {'\x01', '\x00'};  // a header length shorter than the header
        f.write(bad, 2);
    }
    script.message("");
    EXPECT_FALSE(bestellnummerVorschlag().has_value());
    EXPECT_NE(script.transcript().find("nicht lesbar"), std::string::npos) << script.transcript();
    script.message("");
    EXPECT_FALSE(bestellnummerZiehen("1", true, "AB", "").ok);
    EXPECT_TRUE(register_().empty());
}

TEST_F(OrderNumbers, TwoWorkstationsDrawingAtOnceGetTwoNumbers) {
    zaehler("B00017");
    dbf::workspace().closeAll();  // each workstation opens the tables itself
    int fromChild[2][2];
    pid_t pids[2];
    // Both children ask for the same proposal, B00017. Whoever gets the counter's lock second
    // finds that number registered and takes B00018, and the counter ends on B00019.
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(::pipe(fromChild[k]), 0);
        pids[k] = ::fork();
        ASSERT_GE(pids[k], 0);
        // The child leaves through _exit, so it never returns into the test runner it was copied
        // with.
        if (pids[k] == 0) {
            ::close(fromChild[k][0]);
            std::string nummer;
            // An exception must not leave the child's branch. A refused draw is reported as a
            // minus and an exception as an exclamation mark; either makes the set below differ.
            try {
                const Bestellnummer n = bestellnummerZiehen("B00017", true, "AB", "");
                nummer = n.ok ? n.nummer : "-";
            } catch (...) {
                nummer = "!";
            }
            (void)!::write(fromChild[k][1], nummer.data(), nummer.size());
            ::_exit(0);
        }
        ::close(fromChild[k][1]);
    }
    // Equal numbers would fall together in the set, leaving one element instead of two.
    std::set<std::string> numbers;
    for (int k = 0; k < 2; ++k) {
        char buf[32] = {};
        // Waits until the child has written or ended; since the parent has closed its writing end,
        // a child that died yields 0 bytes and an empty string.
        const ssize_t n = ::read(fromChild[k][0], buf, sizeof buf - 1);
        ::close(fromChild[k][0]);
        int status = 0;
        ::waitpid(pids[k], &status, 0);
        numbers.insert(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0));
    }
    EXPECT_EQ(numbers, (std::set<std::string>{"B00017", "B00018"}));
    EXPECT_EQ(stand(), "B00019");
    const auto reg = register_();
    EXPECT_EQ(std::set<std::string>(reg.begin(), reg.end()), numbers) << "one register entry each";
    // Needed beside the set comparison, which would hide a number entered twice.
    EXPECT_EQ(reg.size(), 2u);
}

}  // namespace
}  // namespace veq::test
