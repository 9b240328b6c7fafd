#pragma once
// The order parameters ("~Materialbestellung Formular"): the closing texts the order
// lists propose (four for orders without a job in FIKONST6, four general ones in
// FIKONST9) and the defaults of an order in FIKONST9. Both tables stay shared: the
// dialog edits copies, written on OK, so order functions elsewhere go on meanwhile.
namespace veq {

void bestfiko();

}  // namespace veq
