#pragma once
// A document of an archived job as the job list of a live job: the menu item
// "~Übergabe an Neuauftrag ".
namespace veq {

void archivneu();

}  // namespace veq
