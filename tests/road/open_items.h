#pragma once
// What customer 1 is asked for: each paper's amount due read from its PDF, each
// receivable's open amount in FORD, the account statement's "Summe offene Posten" and
// what "Einzelmahnung" of an invoice asks. `Base` is the road the journeys run on.
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "road/road.h"
#include "xb/date.h"

namespace veq::road {

template <class Base>
class OpenItems : public Base {
protected:
    // The dialog of a discount of `percent` % over the document's lines, which the
    // editor's key O opens (none when blank).
    void discountDialog(const std::string& percent) {
        if (percent.empty()) return;
        this->user.dialog("Eingabe Nachlass").type("nachsatz", percent).type("arttext1df", "Nachlass").press("OK");
    }
    // Customer 1's account statement with every open item: its PDF's text (the font's
    // ligature "ﬀ" read as "ff"); none printed where nothing is open (`open` false),
    // the message seen.
    std::string statement(bool open = true) {
        auto& user = this->user;
        const ui::headless::MessageExpectation* told = nullptr;
        this->drive([&] {
            user.dialog("H2970").type("persnrsuch", "1").key(ui::key::Tab).type("fallop", "N").press("OK");
            if (open) printedWithoutMail();
            else told = &user.message("H2970");
            user.dialog("H2971").type("antwort", "N").key(ui::key::Enter);
            this->choose({"~Ausdrucke", "~Hauptauswahl Formulare", "K~ontoauszug"});
        });
        if (!open) {
            if (told && user.done()) Base::expectIn(told->lines().back(), {"Keine offenen Posten für: 1"});
            return {};
        }
        std::string text = this->pdf("KA1");
        for (std::size_t at; (at = text.find("ﬀ")) != std::string::npos;) text.replace(at, std::string("ﬀ").size(), "ff");
        return text;
    }
    // "Einzelmahnung" of invoice `rnr` dated `on` (blank: as proposed): its letter's
    // text, or empty where the invoice is not open (the picker of the open invoices
    // left, the message seen).
    std::string dunning(const std::string& rnr, bool open, const std::string& on = "") {
        auto& user = this->user;
        const ui::headless::MessageExpectation* told = nullptr;
        this->drive([&] {
            auto& d = user.dialog("H2960").type("m_rnr", rnr).key(ui::key::Tab);
            if (!open) user.dialog("H2961").key(ui::key::Esc);
            if (!on.empty()) d.type("m_mahndat", on).type("m_zahlbis", xb::dtoc(xb::ctod(on) + 14, false));
            d.press("OK");
            if (open) printedWithoutMail();
            else told = &user.message("");
            this->choose({"~Ausdrucke", "~Hauptauswahl Formulare", "Einzel~mahnung"});
        });
        if (told && user.done()) {
            EXPECT_EQ(told->lines().back(), "Keine offene Rechnung mit der Nummer " + rnr);
        }
        return open ? this->pdf("Mahnung1") : std::string();
    }

    // The amount after `label` in a printout's text ("Gesamtbetrag 148,75 EUR"), in
    // cents; none when the label is not there.
    static std::optional<long long> amountAfter(const std::string& text, const std::string& label) {
        const std::string t = Base::flat(text);
        const std::size_t at = t.find(label + " ");
        if (at == std::string::npos) return std::nullopt;
        std::string digits;
        for (std::size_t i = at + label.size() + 1; i < t.size() && t[i] != ' '; ++i)
            if (t[i] != '.') digits += t[i] == ',' ? '.' : t[i];
        return std::llround(std::stod(digits) * 100);
    }
    // What a document's paper says is due: its total less the payments on account it
    // deducts.
    long long dueOnPaper(const std::string& name) {
        const std::string text = this->pdf(name);
        const auto gross = amountAfter(text, "Gesamtbetrag");
        EXPECT_TRUE(gross) << name << ": no total\n" << text;
        return gross.value_or(0) - amountAfter(text, "abzüglich Abschlagszahlungen").value_or(0);
    }
    static std::string euro(long long cents) {
        const long long a = std::llabs(cents);
        std::string units = std::to_string(a / 100);
        for (int at = static_cast<int>(units.size()) - 3; at > 0; at -= 3) units.insert(static_cast<std::size_t>(at), ".");
        const std::string c = std::to_string(a % 100);
        return (cents < 0 ? "-" : "") + units + "," + (c.size() < 2 ? "0" : "") + c;
    }
    // Each receivable's open amount in cents by its number, and whether it is settled.
    std::map<std::string, long long> openItems() {
        std::map<std::string, long long> out;
        for (const auto& f : this->rows("FORD")) {
            out[f.at("RNR")] = std::llround(std::stod(f.at("OPSUMME")) * 100);
            EXPECT_EQ(f.at("ERL") == "T", out[f.at("RNR")] == 0) << "receivable " << f.at("RNR") << " settled "
                                                                 << f.at("ERL") << " with " << f.at("OPSUMME") << " open";
        }
        return out;
    }

    // What the papers say is due (`onPaper`, by number) is each receivable's open
    // amount, the account statement sums it once, and "Einzelmahnung" of each of the
    // invoices `dunned` asks its amount with the fee, or names it not open where
    // nothing is due.
    void expectAskedOnce(const std::map<std::string, long long>& onPaper, const std::vector<std::string>& dunned) {
        EXPECT_EQ(openItems(), onPaper) << "each receivable open with what its paper says is due";
        long long owed = 0;
        bool open = false;
        for (const auto& [number, due] : onPaper) {
            owed += due;
            open = open || due != 0;
        }
        const std::string text = statement(open);
        if (open) Base::expectIn(text, {"Summe offene Posten " + euro(owed)});
        for (const std::string& number : dunned) {
            const long long due = onPaper.count(number) ? onPaper.at(number) : 0;
            const std::string letter = dunning(number, due > 0);
            if (due > 0)
                Base::expectIn(letter, {"Mahnung zur Rechnung " + number, euro(due), "Gesamtbetrag " + euro(due + 500)});
        }
    }

private:
    // A printout's preview closed (which writes the PDF), no mail.
    void printedWithoutMail() {
        this->user.message("H9001");
        this->user.preview().close();
        this->user.dialog("H9111").type("mailversand", "N").press("OK");
    }
};

}  // namespace veq::road
