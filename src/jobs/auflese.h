#pragma once
// A job's invoice made from its job list with the measured quantities, then edited.
namespace veq {

// "Einlesen der Aufmasse aus der Aufmassdatei": the job, "Nur Sätze mit Aufmaß" and,
// with numbered measurements, the measurement number; the read-in, then the invoice in
// the editor. Answers true.
bool auflese();

}  // namespace veq
