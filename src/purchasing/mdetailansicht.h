#pragma once
// The key legend of the order capture windows.
namespace veq {

// "Kürzel für die Materialbestellung": the keys of the capture and the Alt numbers of
// four special characters; fixed texts only. True however it is closed.
bool mdetailansicht();

}  // namespace veq
